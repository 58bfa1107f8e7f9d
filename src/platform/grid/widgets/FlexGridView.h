#pragma once
// The view of a FlexGridModel, in the manner of the program's grids:
// - fixed rows and columns stay in place, drawn in BackColorFixed; the other rows scroll by whole
//   rows from TopRow (and columns from LeftCol), the rows scrolled past being hidden;
// - column widths and row heights come from the model in twips (15 twips per pixel); a width of 0
//   hides the column; the area outside the cells shows BackColorBkg;
// - the current cell (Row, Col) and the selection (to RowSel, ColSel) live in the model; the view
//   draws them and moves them on mouse and arrow keys, as the grid control did;
// - there is no built-in editing: the owner lays its own editor over a cell (cellRect) and learns of
//   the user's mouse and keys through the signals, which carry VB-style arguments: `button` 1 left,
//   2 right, 4 middle; `shift` 1 Shift, 2 Ctrl, 4 Alt; a KeyDown/KeyPress handler that sets its key
//   to 0 cancels the key's own effect.
#include <QPointer>
#include <QTableView>
#include <QWidget>

class QScrollBar;

namespace ombrix {

class FlexGridModel;
class FlexGridTable;

class FlexGridView : public QWidget {
    Q_OBJECT
public:
    enum SelectionMode { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2 };

    explicit FlexGridView(FlexGridModel *model, QWidget *parent = nullptr);
    ~FlexGridView() override;

    FlexGridModel *model() const { return m_model; }
    // The table that draws the cells; its viewport holds them (for overlays and event filters).
    QTableView *table() const;

    // The cell under the mouse at the last mouse event (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // A cell's rectangle in this widget's coordinates; empty when the cell is scrolled away or hidden.
    QRect cellRect(int row, int col) const;
    // The cell at a point of this widget, or -1, -1.
    void cellAt(const QPoint &pos, int *row, int *col) const;
    // Number of scrolling rows that fit entirely below the fixed rows, from TopRow on.
    int visibleRows() const;
    // Moves TopRow / LeftCol so that the cell is entirely visible.
    void ensureVisible(int row, int col);

    SelectionMode selectionMode() const { return m_selectionMode; }
    void setSelectionMode(SelectionMode mode);
    // Whether the selection is drawn highlighted (the current cell itself only gets the focus frame).
    bool highLight() const { return m_highLight; }
    void setHighLight(bool on);
    // Whether the user may widen or narrow a column by dragging its border in a fixed row.
    bool allowUserResizing() const { return m_allowResizing; }
    void setAllowUserResizing(bool on) { m_allowResizing = on; }
    // Whether the cell is inside the selection (Row..RowSel x Col..ColSel, by row or column as set).
    bool isSelected(int row, int col) const;

signals:
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void Click();
    void DblClick();
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, int shift);
    void RowColChange(); // the current cell moved
    void SelChange();    // the selection changed
    void Scroll();       // TopRow or LeftCol moved
    void ColumnResized(int col, int twips); // by the user's drag

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FlexGridTable;
    void rebuild();
    void applyRowVisibility();
    // The columns' widths from the grid, the columns of width 0 and those scrolled past LeftCol hidden.
    void applyColumns();
    void updateScrollBars();
    void onCurrentCellChanged(int row, int col);
    // From the table's input.
    void mousePressed(QMouseEvent *e);
    void mouseMoved(QMouseEvent *e);
    void mouseReleased(QMouseEvent *e);
    void mouseDoubleClicked(QMouseEvent *e);
    void keyPressed(QKeyEvent *e);
    void keyReleased(QKeyEvent *e);
    void wheelTurned(QWheelEvent *e);
    void moveCurrent(int row, int col, bool extend);
    int resizeBorderAt(const QPoint &viewportPos) const;

    FlexGridModel *m_model;
    FlexGridTable *m_table;
    QScrollBar *m_vbar;
    QScrollBar *m_hbar;
    SelectionMode m_selectionMode = SelectionFree;
    bool m_highLight = true;
    bool m_allowResizing = true;
    bool m_syncing = false;
    bool m_batching = false;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_resizingCol = -1, m_resizeStartX = 0, m_resizeStartWidth = 0;
    bool m_dragSelecting = false;
    int m_wheelPending = 0;
    int m_lastRow = -1, m_lastCol = -1, m_lastRowSel = -1, m_lastColSel = -1;
    int m_shownTop = -1, m_shownLeft = -1;
};

} // namespace ombrix
