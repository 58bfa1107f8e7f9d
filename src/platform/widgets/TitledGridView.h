#pragma once
// A table over a FlexGridModel whose title row (its last fixed row) is the table's header
// (FixedRowProxy): a screen reader hears the titles as column headers, never as a row of data, and a
// column of marks ("þ"/"q") as checkable cells that say their state in words.
// The current cell is the grid's own (Row, Col): the table follows it, draws it selected with the
// focus frame, and tells screen readers each move of it as the focus on that cell (through
// `KeyboardAccess::tell`). The arrows, Page Up and Page Down, Home and End (Ctrl: first and last row)
// move it as every grid of the program moves its current cell (FlexGridModel::cellAfterMove); a
// fixed column or a hidden one (width 0) is never reached. Tab leaves the table.
// There is no editing of its own: the owner hears the keys and the mouse through the signals (rows
// and columns given as the grid counts them) and lays its own editor over the current cell
// (TextInFlexGrid).
#include <QTableView>

namespace ombrix {

class FixedRowProxy;
class FlexGridModel;

class TitledGridView : public QTableView {
    Q_OBJECT
public:
    explicit TitledGridView(FlexGridModel *grid, QWidget *parent = nullptr);

    FlexGridModel &grid() const { return *m_grid; }
    FixedRowProxy *rows() const { return m_rows; }
    // The table's index of a cell of the grid (invalid for a fixed row).
    QModelIndex cellIndex(int gridRow, int col) const;
    // The grid cell under the mouse at the last press or double click (-1 outside the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    // Applies the grid's column widths (twips; 0 hides the column) and its row height.
    void applyGridSizes();

signals:
    // A key, before the table moves its current cell: `keyCode` is the desktop's key code
    // (TextInFlexGrid::vkFromQtKey), `shift` 1 Shift, 2 Ctrl, 4 Alt; set to 0, the key does nothing
    // more.
    void KeyDown(int &keyCode, int shift);
    // A typed character (without Ctrl or Alt), after KeyDown.
    void KeyPress(int keyAscii);
    // A press of a mouse button on a cell (button 1 left, 2 right, 4 middle), after the cell became
    // current (a cell of a fixed column does not).
    void MouseDown(int button, int gridRow, int col);
    void DblClick(int gridRow, int col);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Coming in, the grid's current cell is the table's (a screen reader hears it).
    void focusInEvent(QFocusEvent *event) override;
    // Tells the focus on the new current cell through KeyboardAccess (Qt's own telling is not used).
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followGrid();
    void pointAt(const QPoint &pos);
    int visibleRows() const;

    FlexGridModel *m_grid;
    FixedRowProxy *m_rows;
    int m_mouseRow = -1, m_mouseCol = -1;
    bool m_following = false;
};

} // namespace ombrix
