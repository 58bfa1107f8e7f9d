/*
 * Turns keys and mouse presses on the table into moves of the grid's current cell and signals to
 * the owner. A key is offered first through KeyDown, then tried as a move, and only what remains
 * can become KeyPress. Mouse presses and double clicks first record the cell under the pointer,
 * then work from that record.
 */
#include "platform/grid/widgets/TitledGridView.h"

#include "platform/grid/FlexGrid.h"
#include "platform/windows/VbInput.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrix {

TitledGridView::TitledGridView(FlexGridModel *grid, QWidget *parent) : GridTableView(grid, parent)
{
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRowHeightFromGrid(true);
    setFollowScrolls(true);
    applyGridSizes();
    followGrid();
}

int TitledGridView::visibleRows() const
{
    // Counts whole rows, at least one: a 205 pixel viewport with 20 pixel rows gives 10. It sets
    // the length of a page move.
    const int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? qMax(1, viewport()->height() / h) : 1;
}

void TitledGridView::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the window: it closes it as its Annuler or Fermer button does.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    const int code = vbKeyCode(event);
    const int shift = vbShift(event->modifiers());
    int keyCode = code;
    // The code goes by reference, so a handler can zero it. `code` keeps the original to tell that
    // from a key without a code.
    if (keyCode)
        emit KeyDown(keyCode, shift);
    if (code && !keyCode) { // the owner took the key
        event->accept();
        return;
    }
    bool move = false;
    // Keys held with Alt (bit 4) never move the cell.
    if (keyCode && !(shift & 4)) {
        const FlexGridModel::CellPos to =
            grid().cellAfterMove(grid().Row(), grid().Col(), keyCode, shift & 2, visibleRows(), &move);
        if (move) {
            // With nothing but fixed rows or columns there is no cell to go to, yet the key still
            // counts as used.
            if (grid().Rows() > grid().FixedRows() && grid().Cols() > grid().FixedCols()) {
                grid().setRow(to.row);
                grid().setCol(to.col);
            }
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit KeyPress(text.at(0).unicode());
        event->accept();
        return;
    }
    event->ignore();
}

void TitledGridView::pointAt(const QPoint &pos)
{
    int row, col;
    gridCellAt(pos, &row, &col);
    setMouseCell(row, col);
}

void TitledGridView::mousePressEvent(QMouseEvent *event)
{
    pointAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    // Outside the cells the table takes the focus but sends no signal.
    if (MouseRow() < 0)
        return;
    // Other buttons leave the current cell where it is, though MouseDown still reports the cell
    // pressed.
    if (event->button() == Qt::LeftButton && MouseRow() >= grid().FixedRows() && MouseCol() >= grid().FixedCols()) {
        grid().setRow(MouseRow());
        grid().setCol(MouseCol());
    }
    emit MouseDown(vbButton(event->button()), MouseRow(), MouseCol());
    event->accept();
}

void TitledGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    pointAt(event->position().toPoint());
    if (MouseRow() >= 0 && event->button() == Qt::LeftButton)
        emit DblClick(MouseRow(), MouseCol());
    event->accept();
}

// No drag selection: the current cell is the only one selected.
void TitledGridView::mouseMoveEvent(QMouseEvent *event) { event->accept(); }
void TitledGridView::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

} // namespace ombrix
