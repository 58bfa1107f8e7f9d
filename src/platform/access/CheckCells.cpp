#include "platform/access/CheckCells.h"

#include "platform/access/TellFocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QKeyEvent>

namespace ombrix::CheckCells {

namespace {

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

} // namespace

void tellMark(QAbstractItemView *view, int row, int column)
{
    QAccessible::State changed;
    changed.checked = true;
    KeyboardAccess::tellCellState(view, row, column, changed);
    // Orca says nothing of that change: it reads a table cell's checked state only when the cell
    // offers an action named "toggle" (Qt's cells name theirs "Toggle"), and neither the new name nor
    // the new description of a cell of this toolkit. The mark the user is on is announced in words
    // (its name: "coché", "non coché").
    QAccessibleInterface *cell = KeyboardAccess::cellInterface(view, row, column);
    if (cell && view->hasFocus() && view->currentIndex().row() == row)
        KeyboardAccess::announce(cell->text(QAccessible::Name));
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
                             tellMark(view, current, column);
                         });
}

} // namespace ombrix::CheckCells
