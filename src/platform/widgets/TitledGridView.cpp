/*
 * Shows a grid model through a proxy that takes out the fixed rows, and keeps the table's current
 * cell equal to the grid's. Keys and left presses never move the table directly: they set the
 * grid's row and column, the grid's signal runs followGrid, and the selection change reaches
 * currentChanged, which tells the screen reader. Grid rows and table rows differ, so cellIndex
 * converts one way and pointAt the other.
 */
#include "platform/widgets/TitledGridView.h"

#include "platform/FixedRowProxy.h"
#include "platform/FlexGrid.h"
#include "platform/Units.h"
#include "platform/widgets/TellFocus.h"
#include "platform/widgets/VbInput.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrix {

TitledGridView::TitledGridView(FlexGridModel *grid, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_rows(new FixedRowProxy(grid, this))
{
    setModel(m_rows);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // Qt widens a section to the header's minimum size, so a low minimum lets narrow grid columns
    // keep their own width.
    horizontalHeader()->setMinimumSectionSize(1);
    // The user's selection is none: the current cell alone is selected, by the grid.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the table, arrows move in it
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyGridSizes();
    connect(grid, &FlexGridModel::currentCellChanged, this, [this] { followGrid(); });
    connect(grid, &FlexGridModel::columnWidthChanged, this, [this] { applyGridSizes(); });
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        applyGridSizes();
        followGrid();
    });
    connect(grid, &FlexGridModel::fixedChanged, this, [this] { followGrid(); });
    followGrid();
}

QModelIndex TitledGridView::cellIndex(int gridRow, int col) const
{
    const int row = m_rows->proxyRow(gridRow);
    // A negative proxy row means that the grid row has no line in the table; the invalid index
    // then makes followGrid clear the selection.
    return row < 0 || col < 0 || col >= m_grid->Cols() ? QModelIndex() : m_rows->index(row, col);
}

void TitledGridView::applyGridSizes()
{
    for (int c = 0; c < m_grid->Cols(); ++c) {
        const int w = m_grid->ColWidth(c);
        setColumnHidden(c, w == 0);
        if (w > 0)
            setColumnWidth(c, Units::twipsToPixels(w));
    }
    // The first row below the fixed ones gives its height to the whole table; with no such row the
    // height stays as it was.
    if (m_grid->Rows() > m_grid->FixedRows())
        verticalHeader()->setDefaultSectionSize(qMax(1, Units::twipsToPixels(m_grid->RowHeight(m_grid->FixedRows()))));
}

void TitledGridView::followGrid()
{
    // Setting the current index can set off further signals, so a call that arrives while one is
    // running is dropped.
    if (m_following || !selectionModel())
        return;
    m_following = true;
    const QModelIndex current = cellIndex(m_grid->Row(), m_grid->Col());
    if (current.isValid()) {
        // The selection model is driven directly, since the NoSelection mode only stops selection
        // by the user.
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        scrollTo(current);
    } else {
        selectionModel()->clear();
    }
    viewport()->update();
    m_following = false;
}

void TitledGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The table's own telling of the new cell goes straight to the screen reader's bridge; it is told
    // here through KeyboardAccess instead, once, while the table has the focus.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        KeyboardAccess::tellFocusOnCell(this, current.row(), current.column());
}

void TitledGridView::focusInEvent(QFocusEvent *event)
{
    // Done before Qt's own handler, which may pick a current cell itself when the table has none.
    followGrid();
    QTableView::focusInEvent(event);
}

int TitledGridView::visibleRows() const
{
    const int h = verticalHeader()->defaultSectionSize();
    // The division drops a row shown in part: 205 pixels at 20 a row give 10. The minimum of 1
    // keeps a page at one row in a very low window.
    return h > 0 ? qMax(1, viewport()->height() / h) : 1;
}

void TitledGridView::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the window: it closes it as its Annuler or Fermer button does.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // The code is kept apart from keyCode, which the owner may change through the signal: a zero
    // keyCode with a nonzero code means the key was taken, while a zero code is a key without a
    // code, which may still type a character.
    const int code = vbKeyCode(event);
    const int shift = vbShift(event->modifiers());
    int keyCode = code;
    if (keyCode)
        emit KeyDown(keyCode, shift);
    if (code && !keyCode) { // the owner took the key
        event->accept();
        return;
    }
    bool move = false;
    if (keyCode && !(shift & 4)) {
        const FlexGridModel::CellPos to =
            m_grid->cellAfterMove(m_grid->Row(), m_grid->Col(), keyCode, shift & 2, visibleRows(), &move);
        if (move) {
            // A grid with nothing but fixed rows or columns has no cell to move to; the key still
            // counts as used.
            if (m_grid->Rows() > m_grid->FixedRows() && m_grid->Cols() > m_grid->FixedCols()) {
                m_grid->setRow(to.row);
                m_grid->setCol(to.col);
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
    // A key that neither moved the cell nor typed a printable character goes on to the parent
    // widget.
    event->ignore();
}

void TitledGridView::pointAt(const QPoint &pos)
{
    const QModelIndex i = indexAt(pos);
    // Row and column become -1 together, so the handlers test the row alone.
    m_mouseRow = i.isValid() ? m_rows->gridRow(i.row()) : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
}

void TitledGridView::mousePressEvent(QMouseEvent *event)
{
    pointAt(event->position().toPoint());
    // The focus comes in while the old cell is still current; the press moves it afterwards.
    setFocus(Qt::MouseFocusReason);
    if (m_mouseRow < 0)
        return;
    // Only the left button moves the current cell; the other buttons report the cell under the
    // mouse and leave the current one in place.
    if (event->button() == Qt::LeftButton && m_mouseRow >= m_grid->FixedRows() && m_mouseCol >= m_grid->FixedCols()) {
        m_grid->setRow(m_mouseRow);
        m_grid->setCol(m_mouseCol);
    }
    emit MouseDown(vbButton(event->button()), m_mouseRow, m_mouseCol);
    event->accept();
}

void TitledGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click here instead of to mousePressEvent, so the first
    // press has already dealt with the current cell.
    pointAt(event->position().toPoint());
    if (m_mouseRow >= 0 && event->button() == Qt::LeftButton)
        emit DblClick(m_mouseRow, m_mouseCol);
    event->accept();
}

// No drag selection: the current cell is the only one selected.
void TitledGridView::mouseMoveEvent(QMouseEvent *event) { event->accept(); }
void TitledGridView::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

} // namespace ombrix
