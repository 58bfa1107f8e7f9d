#include "platform/widgets/CheckCells.h"

#include "platform/widgets/KeyboardAccess.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>
#include <QTimer>

namespace ombrix::CheckCells {

namespace {

constexpr int kRefocusDelayMs = 150;

class SpaceToggles : public QObject {
public:
    SpaceToggles(QAbstractItemView *view, std::function<void(int)> toggle)
        : QObject(view), m_view(view), m_toggle(std::move(toggle))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QModelIndex current = m_view->currentIndex();
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid()) {
                m_toggle(current.row());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    std::function<void(int)> m_toggle;
};

void tellFocus(QAccessibleInterface *table, QAccessibleInterface *cell)
{
    const int child = cell ? table->indexOfChild(cell) : -1;
    if (child < 0)
        return;
    QAccessibleEvent focus(table->object(), QAccessible::Focus);
    focus.setChild(child);
    KeyboardAccess::tell(&focus);
}

} // namespace

void announce(QAbstractItemView *view, int row, int column)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface *cells = table ? table->tableInterface() : nullptr;
    QAccessibleInterface *cell = cells ? cells->cellAt(row, column) : nullptr;
    if (!cell)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    KeyboardAccess::tell(&event);
    // Orca says nothing of the new state of a focused table cell, nor of its new name: the focus is
    // told again, on the table and back on its current cell, as Qt tells the focus coming into the
    // table, so that the row is read again with the mark's state in words. The cell comes a moment
    // after the table: Orca passes over a focus followed at once by another.
    if (!view->hasFocus() || view->currentIndex().row() != row)
        return;
    QAccessibleEvent onTable(view, QAccessible::Focus);
    KeyboardAccess::tell(&onTable);
    QTimer::singleShot(kRefocusDelayMs, view, [view, row] {
        QAccessibleInterface *t = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface *c = t ? t->tableInterface() : nullptr;
        const QModelIndex current = view->currentIndex();
        if (c && view->hasFocus() && current.row() == row)
            tellFocus(t, c->cellAt(row, current.column()));
    });
}

void attach(QAbstractItemView *view, int column, std::function<void(int)> toggle)
{
    view->installEventFilter(new SpaceToggles(view, std::move(toggle)));
    // The mark that changed on the current row (Space, a click) is told; filling the list or
    // ticking every row at once is not told row by row.
    if (QAbstractItemModel *model = view->model())
        QObject::connect(model, &QAbstractItemModel::dataChanged, view,
                         [view, column](const QModelIndex &from, const QModelIndex &to) {
                             const int current = view->currentIndex().row();
                             if (!KeyboardAccess::heard() || !view->isVisible() || from.column() > column
                                 || to.column() < column || current < from.row() || current > to.row())
                                 return;
                             announce(view, current, column);
                         });
}

} // namespace ombrix::CheckCells
