#include "platform/grid/widgets/GridTableView.h"

#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/access/TellFocus.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace ombrix {

GridTableView::GridTableView(FlexGridModel *grid, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_rows(new FixedRowProxy(grid, this))
{
    setModel(m_rows);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // The user's selection is none: the grid's current cell and selection are shown.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the table, arrows move in it
    setWordWrap(false);
    connect(grid, &FlexGridModel::currentCellChanged, this, [this] { followGrid(); });
    connect(grid, &FlexGridModel::fixedChanged, this, [this] { followGrid(); });
    connect(grid, &FlexGridModel::columnWidthChanged, this, [this](int col, int twips) { applyColumnWidth(col, twips); });
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        applyGridSizes();
        followGrid();
    });
}

QModelIndex GridTableView::cellIndex(int gridRow, int col) const
{
    const int row = m_rows->proxyRow(gridRow);
    return row < 0 || col < 0 || col >= m_grid->Cols() ? QModelIndex() : m_rows->index(row, col);
}

void GridTableView::gridCellAt(const QPoint &pos, int *gridRow, int *col) const
{
    const QModelIndex i = indexAt(pos);
    *gridRow = i.isValid() ? m_rows->gridRow(i.row()) : -1;
    *col = i.isValid() ? i.column() : -1;
}

void GridTableView::applyColumnWidth(int col, int twips)
{
    // The grid's width in twips stays as given: the table only shows it.
    const bool was = m_following;
    m_following = true;
    showColumnWidth(*this, col, twips);
    m_following = was;
}

void GridTableView::applyColumnWidths()
{
    for (int c = 0; c < m_grid->Cols(); ++c)
        applyColumnWidth(c, m_grid->ColWidth(c));
}

void GridTableView::applyRowHeight()
{
    if (m_grid->Rows() > m_grid->FixedRows())
        verticalHeader()->setDefaultSectionSize(qMax(1, Units::twipsToPixels(m_grid->RowHeight(m_grid->FixedRows()))));
}

void GridTableView::applyGridSizes()
{
    applyColumnWidths();
    if (m_rowHeightFromGrid)
        applyRowHeight();
}

void GridTableView::followGrid()
{
    QItemSelectionModel *sm = selectionModel();
    if (m_following || !sm)
        return;
    m_following = true;
    const int fixed = m_grid->FixedRows();
    const int r0 = qMax(fixed, qMin(m_grid->Row(), m_grid->RowSel()));
    const int r1 = qMax(m_grid->Row(), m_grid->RowSel());
    const int c0 = qMin(m_grid->Col(), m_grid->ColSel());
    const int c1 = qMax(m_grid->Col(), m_grid->ColSel());
    QItemSelection selection;
    if (r1 >= fixed && m_grid->Cols() > 0)
        selection.select(cellIndex(r0, c0), cellIndex(r1, c1));
    const QModelIndex current = cellIndex(m_grid->Row(), m_grid->Col());
    sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    if (m_followScrolls && current.isValid())
        scrollTo(current);
    viewport()->update();
    m_following = false;
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The table's own telling of the new cell goes straight to the screen reader's bridge; it is told
    // here through KeyboardAccess instead, once, while the table has the focus.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        KeyboardAccess::tellFocusOnCell(this, current.row(), current.column());
}

void GridTableView::focusInEvent(QFocusEvent *event)
{
    followGrid();
    QTableView::focusInEvent(event);
}

void showColumnWidth(QTableView &table, int col, int twips, bool hidden)
{
    // Set while hidden, the width is the one the column shows with once it is shown again.
    table.setColumnWidth(col, qMax(table.horizontalHeader()->minimumSectionSize(), Units::twipsToPixels(twips)));
    table.setColumnHidden(col, hidden || twips == 0);
}

} // namespace ombrix
