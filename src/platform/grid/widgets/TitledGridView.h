#pragma once
// The table of a dialog's grid (the person card, the import mapping): a GridTableView, its title row
// the header, a column of marks ("þ"/"q") heard as checkable cells that say their state in words.
// The current cell is the grid's own (Row, Col), kept in view. The arrows, Page Up and Page Down,
// Home and End (Ctrl: first and last row) move it as every grid of the program moves its current cell
// (FlexGridModel::cellAfterMove); a fixed column or a hidden one (width 0) is never reached. Tab
// leaves the table.
// There is no editing of its own: the owner hears the keys and the mouse through the signals (rows
// and columns given as the grid counts them) and lays its own editor over the current cell
// (TextInFlexGrid).
#include "platform/grid/widgets/GridTableView.h"

namespace ombrix {

class TitledGridView : public GridTableView {
    Q_OBJECT
public:
    explicit TitledGridView(FlexGridModel *grid, QWidget *parent = nullptr);

    // MouseRow/MouseCol name the grid cell under the mouse at the last press or double click (-1
    // outside the cells).

signals:
    // A key, before the table moves its current cell: `keyCode` is the desktop's key code
    // (vbKeyCode), `shift` 1 Shift, 2 Ctrl, 4 Alt; set to 0, the key does nothing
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

private:
    void pointAt(const QPoint &pos);
    int visibleRows() const;
};

} // namespace ombrix
