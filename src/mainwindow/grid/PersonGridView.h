#pragma once
// The view of the person grid `HfgdOmbrix`: a GridTableView whose fixed row 0 (the column titles)
// stands in the table's header, so it stays in place while the persons scroll. The current cell and
// the selection live in the model (Row, Col, RowSel, ColSel); the view follows them and reports the
// user's mouse and keys as the grid's events, with MouseRow/MouseCol naming the cell under the
// pointer (row 0 for the titles). The user widens a column by its title's border (written back to
// the grid in twips); the titles take the grid's fixed-row colour.
#include "platform/grid/widgets/GridTableView.h"

namespace ombrix {

class PersonGridView : public GridTableView {
    Q_OBJECT
public:
    explicit PersonGridView(FlexGridModel *grid, QWidget *parent = nullptr);

    // Rectangle of a grid cell (row 0: its header section) in the coordinates of `widget`.
    QRect cellRect(int row, int col, QWidget *widget) const;
    // The grid cell under a point of the viewport (row 0 never: that is the header).
    void cellAt(const QPoint &viewportPos, int *row, int *col) const;

    // Applies the model's fixed-row colour to the view (its column widths: applyColumnWidths).
    void applyHeaderColour();
    // Makes the model's current row visible.
    void showCurrentRow();

signals:
    // The grid's events. `button` 1 left, 2 right; `shift` 1 Shift, 2 Ctrl, 4 Alt.
    void gridMouseDown(int button, int shift, const QPoint &pos);
    void gridMouseMove(int buttons, int shift, const QPoint &pos);
    void gridClick();
    void gridDblClick();
    void gridKeyDown(int vk, int shift);
    void gridKeyPress(int charCode);
    void gridEnterCell();
    void gridGotFocus();
    // The context-menu key or Shift+F10: the menu opens at the current cell.
    void gridContextKey();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void handlePress(int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint &pos);

    bool m_pressed = false;
    bool m_suppressClick = false;
};

} // namespace ombrix
