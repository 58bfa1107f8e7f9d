/*
 * Turns a row and column of an item view into what a screen reader is told: a focus event, a state
 * change event, or words that join the column title and the value. The cell is looked up through
 * the view's own accessible table, so rows are counted as that table counts them, and a model
 * index goes through lineOf first. The telling functions return early when heard() is false,
 * before any accessible interface is queried. Nothing is kept between calls.
 */
#include "platform/widgets/TellFocus.h"

#include "platform/widgets/KeyboardAccess.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace ombrix::KeyboardAccess {

namespace {

// The header that shows the view's column titles, when it is shown.
QHeaderView *shownTitles(QAbstractItemView *view)
{
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    return header && !header->isHidden() ? header : nullptr;
}

} // namespace

int lineOf(QAbstractItemView *view, const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    auto *tree = qobject_cast<QTreeView *>(view);
    if (!tree)
        return index.row();
    int line = 0;
    // Climbs one shown line at a time to the top, so the cost grows with the distance from it: the
    // third line shown takes two steps and gives 2.
    for (QModelIndex above = tree->indexAbove(index); above.isValid(); above = tree->indexAbove(above))
        ++line;
    return line;
}

QAccessibleInterface *cellInterface(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *table = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    // Callers need only test for null: a view without an accessible table and a position outside
    // its counts both end here.
    if (!cells || row < 0 || column < 0 || row >= cells->rowCount() || column >= cells->columnCount())
        return nullptr;
    return cells->cellAt(row, column);
}

void tellFocusOnCell(QAbstractItemView *view, int row, int column)
{
    if (!heard())
        return;
    QAccessibleInterface *cell = cellInterface(view, row, column);
    QAccessibleInterface *table = cell ? QAccessible::queryAccessibleInterface(view) : nullptr;
    // The event names the cell by its child number in the view, not by row and column, so a cell
    // without a number (-1) is not told.
    const int child = table ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(child);
    tell(&focus);
}

QString cellInWords(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *cell = cellInterface(view, row, column);
    if (!cell)
        return QString();
    const QString value = cell->text(QAccessible::Name).simplified();
    QHeaderView *header = shownTitles(view);
    QString title;
    if (header && view->model()) {
        // A title given for assistive technologies wins over the displayed one, which the second
        // call reads through the default role.
        const QVariant whole = view->model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole);
        title = (whole.isValid() ? whole : view->model()->headerData(column, Qt::Horizontal)).toString().simplified();
    }
    return title.isEmpty() ? value : title + QStringLiteral(" : ") + value;
}

void tellCurrentCell(QAbstractItemView *view)
{
    const QModelIndex current = view ? view->currentIndex() : QModelIndex();
    // The focus is tested here because the delayed call may run after it has left the view.
    if (!heard() || !current.isValid() || !view->hasFocus())
        return;
    const int line = lineOf(view, current);
    tellFocusOnCell(view, line, current.column());
    if (shownTitles(view))
        announce(cellInWords(view, line, current.column()));
}

void tellCurrentCellSoon(QAbstractItemView *view)
{
    if (!heard() || !view)
        return;
    // The view is also the timer's context object, so Qt drops the call if the view is destroyed
    // first.
    QTimer::singleShot(kRefocusDelayMs, view, [view] { tellCurrentCell(view); });
}

void tellCellState(QAbstractItemView *view, int row, int column, QAccessible::State changed)
{
    if (!heard())
        return;
    if (QAccessibleInterface *cell = cellInterface(view, row, column)) {
        QAccessibleStateChangeEvent event(cell, changed);
        tell(&event);
    }
}

void tellFocusOn(QWidget *w)
{
    if (!heard() || !w || !w->hasFocus())
        return;
    QAccessibleEvent focus(w, QAccessible::Focus);
    tell(&focus);
}

} // namespace ombrix::KeyboardAccess
