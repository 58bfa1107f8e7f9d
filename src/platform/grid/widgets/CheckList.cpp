/*
 * Builds a two-column check list from three parts: a grid model holding texts and marks, a proxy
 * that leaves the title row out of the view's rows, and free functions that fill and toggle the
 * grid. A press, or a toggle coming from CheckCells, is turned from a view row into a grid row and
 * passed to onPress. The view changes no mark itself; the owner calls toggleMark or markAll on the
 * model.
 */
#include "platform/grid/widgets/CheckList.h"

#include "platform/grid/widgets/CheckMarkDelegate.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/FlexGrid.h"
#include "platform/access/CheckCells.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrix::outputtabs {

CheckListView::CheckListView(FlexGridModel *model, QWidget *parent)
    : QTableView(parent), m_rows(new FixedRowProxy(model, this))
{
    setObjectName(QStringLiteral("HfgdSelect"));
    setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    m_rows->setMarkColumn(1);
    setModel(m_rows);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setItemDelegateForColumn(1, new CheckMarkDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row given here is the view's, so it is converted as in mousePressEvent. onPress is
    // tested at each call, so the owner may set it after construction.
    CheckCells::attach(this, 1, [this](int row) {
        if (onPress)
            onPress(Qt::LeftButton, m_rows->gridRow(row), 1);
    });
}

QModelIndex CheckListView::cellIndex(int gridRow, int col) const
{
    const int row = m_rows->proxyRow(gridRow);
    return row < 0 ? QModelIndex() : m_rows->index(row, col);
}

// The base class is not called, so a press selects nothing. The cell becomes current before
// onPress runs, so the owner's handler already finds it there.
void CheckListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid()) {
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate); // Space goes on from here
        if (onPress)
            onPress(event->button(), m_rows->gridRow(idx.row()), idx.column());
    }
    event->accept();
}

void CheckListView::focusInEvent(QFocusEvent *event)
{
    // Before the view's own choice (its first cell, the entry's text).
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 1), QItemSelectionModel::NoUpdate);
    QTableView::focusInEvent(event);
}

// Entry k goes to grid row k + 1. A tick missing from the list counts as ticked: three texts with
// ticks {false} give one empty mark and two ticked ones.
void fillTickedList(FlexGridModel &g, QTableView &view, const QString &title0, const QString &title1,
                        const QStringList &texts, const QList<bool> &ticks)
{
    g.setCols(2);
    g.setRows(int(texts.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setBackColorBkg(Qt::white);
    g.setColWidth(0, 2500);
    g.setColWidth(1, 1500);
    g.setTextMatrix(0, 0, title0);
    g.setTextMatrix(0, 1, title1);
    g.setCellAlignment(0, 0, FlexGridModel::AlignCenter);
    g.setCellAlignment(0, 1, FlexGridModel::AlignCenter);
    for (int k = 0; k < texts.size(); ++k) {
        g.setTextMatrix(k + 1, 0, texts[k]);
        g.setCellAlignment(k + 1, 0, FlexGridModel::AlignLeft);
        g.setTextMatrix(k + 1, 1, ticks.value(k, true) ? kTickedMark : kEmptyMark);
        g.setCellAlignment(k + 1, 1, FlexGridModel::AlignCenter);
    }
    view.setColumnWidth(0, 2500 / 15);
    view.setColumnWidth(1, 1500 / 15);
    // The count includes the title row: 17 entries make 18 rows and no bar, 18 entries make 19 and
    // allow one.
    view.setVerticalScrollBarPolicy(g.Rows() > 18 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void markAll(FlexGridModel &g, bool ticked)
{
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 1, ticked ? kTickedMark : kEmptyMark);
}

void toggleMark(FlexGridModel &g, int row, int col)
{
    // Row 0 passes this check, so keeping the title out is up to the caller.
    if (row < 0 || row >= g.Rows() || col < 0 || col >= g.Cols())
        return;
    g.setTextMatrix(row, col, g.TextMatrix(row, col) == kEmptyMark ? kTickedMark : kEmptyMark);
}

} // namespace ombrix::outputtabs
