#include "platform/access/HeldAccessible.h"

#include "platform/access/ButtonAccessible.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/access/PagesAccessible.h"
#include "platform/access/ProgressBarAccessible.h"
#include "platform/jobs/widgets/UserInput.h"
#include "platform/access/LineEditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace ombrix {

namespace {

// The widget whose own interface is being made under ours: our factory steps aside for it, so that
// the toolkit's (or the program's) factory makes it.
QObject *&beingMade()
{
    static QObject *object = nullptr;
    return object;
}

// The interface in front of another one (the inner interface), which it reaches by its id: a cell's
// interface is deleted by its table when the model changes, and an id found no more says so safely.
class HeldInterface : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // `control` is the widget whose window decides the hold: the interface's own widget, or the
    // widget of the interface that handed out this one. `ownsInner`: the inner interface goes with
    // this one (a widget's; a cell's or a menu entry's belongs to its table or to its action).
    HeldInterface(QAccessible::Id inner, QWidget *control, bool ownsInner)
        : m_inner(inner), m_control(control), m_ownsInner(ownsInner)
    {
    }
    ~HeldInterface() override
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        if (m_ownsInner && QAccessible::accessibleInterface(m_inner))
            QAccessible::deleteAccessibleInterface(m_inner);
    }

    QAccessibleInterface *inner() const { return QAccessible::accessibleInterface(m_inner); }
    // A hold refuses or keeps the input of the control's window, or a question (a modal box or dialog) waits in front of
    // it: nothing may change it now.
    bool held() const
    {
        return m_control && (InputHold::windowHeld(m_control) || InputHold::blockedByModal(m_control));
    }

    bool isValid() const override
    {
        QAccessibleInterface *i = inner();
        return i && i->isValid();
    }
    QObject *object() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->object() : nullptr;
    }
    QWindow *window() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->relations(match) : QList<QPair<QAccessibleInterface *, QAccessible::Relation>>();
    }
    QAccessibleInterface *focusChild() const override
    {
        QAccessibleInterface *i = inner();
        return i ? wrap(i->focusChild()) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *i = inner();
        return i ? wrap(i->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->parent() : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        QAccessibleInterface *i = inner();
        return i ? wrap(i->child(index)) : nullptr;
    }
    int childCount() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->childCount() : 0;
    }
    // The toolkit's interfaces read their children as their own kind (a menu its entries, a table its
    // cells): they are given the inner interface of a child handed out with ours in front.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QAccessibleInterface *i = inner();
        if (!i || !child)
            return -1;
        QAccessibleInterface *const own = unwrap(child);
        const int index = i->indexOfChild(own);
        if (index >= 0)
            return index;
        // Some of the toolkit's interfaces know a child only when the child's parent is themselves
        // (a tab bar and its tabs), where the child's parent is ours: the child is looked for among
        // the children, so that a screen reader does not take a tab for an object gone (no place in
        // its parent) and says nothing of it. Only a child whose parent stands behind ours is looked
        // for, and only in a short list.
        constexpr int kLookedThrough = 64;
        QAccessibleInterface *const parentOfChild = own->parent();
        if (!parentOfChild || behindHold(parentOfChild) != i || i->childCount() > kLookedThrough)
            return -1;
        for (int n = 0; n < i->childCount(); ++n)
            if (QAccessibleInterface *c = i->child(n); c && unwrap(c) == own)
                return n;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        QAccessibleInterface *i = inner();
        if (i && !held())
            i->setText(t, text);
    }
    QRect rect() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessibleInterface *i = inner();
        QAccessible::State s;
        if (i)
            s = i->state();
        else
            s.invalid = true;
        return s;
    }
    QColor foregroundColor() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override
    {
        QAccessibleInterface *i = inner();
        return i ? i->backgroundColor() : QColor();
    }
    void virtual_hook(int id, void *data) override
    {
        if (QAccessibleInterface *i = inner())
            i->virtual_hook(id, data);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        QAccessibleInterface *i = inner();
        void *theirs = i ? i->interface_cast(t) : nullptr;
        switch (t) {
        // The ways to change a control: none while its window is held. Asked anew for each call.
        case QAccessible::ActionInterface:
        case QAccessible::EditableTextInterface:
        case QAccessible::ValueInterface:
            return held() ? nullptr : theirs;
        // A table is read as usual; its rows and columns are selected only where its cells would be.
        case QAccessible::TableInterface:
            return theirs ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
        default:
            return theirs;
        }
    }

    // Table.
    QAccessibleInterface *caption() const override { return table() ? wrap(table()->caption()) : nullptr; }
    QAccessibleInterface *summary() const override { return table() ? wrap(table()->summary()) : nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return table() ? wrap(table()->cellAt(row, column)) : nullptr;
    }
    int selectedCellCount() const override { return table() ? table()->selectedCellCount() : 0; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        if (table())
            for (QAccessibleInterface *c : table()->selectedCells())
                cells << wrap(c);
        return cells;
    }
    QString columnDescription(int column) const override { return table() ? table()->columnDescription(column) : QString(); }
    QString rowDescription(int row) const override { return table() ? table()->rowDescription(row) : QString(); }
    int selectedColumnCount() const override { return table() ? table()->selectedColumnCount() : 0; }
    int selectedRowCount() const override { return table() ? table()->selectedRowCount() : 0; }
    int columnCount() const override { return table() ? table()->columnCount() : 0; }
    int rowCount() const override { return table() ? table()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return table() ? table()->selectedColumns() : QList<int>(); }
    QList<int> selectedRows() const override { return table() ? table()->selectedRows() : QList<int>(); }
    bool isColumnSelected(int column) const override { return table() && table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table() && table()->isRowSelected(row); }
    bool selectRow(int row) override { return table() && !held() && table()->selectRow(row); }
    bool selectColumn(int column) override { return table() && !held() && table()->selectColumn(column); }
    bool unselectRow(int row) override { return table() && !held() && table()->unselectRow(row); }
    bool unselectColumn(int column) override { return table() && !held() && table()->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent *event) override
    {
        if (table())
            table()->modelChange(event);
    }

private:
    QAccessibleTableInterface *table() const
    {
        QAccessibleInterface *i = inner();
        return i ? i->tableInterface() : nullptr;
    }
    static QAccessibleInterface *unwrap(const QAccessibleInterface *iface)
    {
        if (auto *held = dynamic_cast<const HeldInterface *>(iface))
            return held->inner();
        return const_cast<QAccessibleInterface *>(iface);
    }
    // A child handed out by the inner interface, with ours in front. A widget's interface has ours
    // already (it comes from the factory); an entry or a cell gets one here, kept for as long as the
    // entry lives, so that it has one id for the screen reader. Made under the entry's own object
    // (a menu entry's action) too, so that the toolkit finds ours when it looks the entry up.
    QAccessibleInterface *wrap(QAccessibleInterface *child) const
    {
        if (!child || dynamic_cast<HeldInterface *>(child))
            return child;
        QObject *o = child->object();
        if (o && o->isWidgetType())
            return child;
        const QAccessible::Id childId = QAccessible::uniqueId(child);
        if (const QAccessible::Id known = m_children.value(childId))
            if (QAccessibleInterface *w = QAccessible::accessibleInterface(known))
                return w;
        forgetGoneChildren();
        auto *w = new HeldInterface(childId, m_control, false);
        m_children.insert(childId, QAccessible::registerAccessibleInterface(w));
        return w;
    }
    // The children whose entry or cell is gone (a model change, an action deleted), once their
    // count has doubled since the last look: each lookup stays cheap.
    void forgetGoneChildren() const
    {
        if (m_children.size() < 2 * m_childrenAtLastLook + 16)
            return;
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (!QAccessible::accessibleInterface(it.key()) || !QAccessible::accessibleInterface(it.value())) {
                if (QAccessible::accessibleInterface(it.value()))
                    QAccessible::deleteAccessibleInterface(it.value());
                it = m_children.erase(it);
            } else {
                ++it;
            }
        }
        m_childrenAtLastLook = int(m_children.size());
    }

    const QAccessible::Id m_inner;
    const QPointer<QWidget> m_control;
    const bool m_ownsInner;
    mutable QHash<QAccessible::Id, QAccessible::Id> m_children; // inner child's id -> ours
    mutable int m_childrenAtLastLook = 0;
};

// Every widget's interface is made with ours in front: the interface the other factories (the
// program's, then the toolkit's) make for it is asked for once more with ours stepping aside, and is
// kept by the toolkit's cache under the widget beside ours; the cache hands out the one made last,
// ours, and deletes both with the widget.
QAccessibleInterface *heldAccessible(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || beingMade() == object)
        return nullptr;
    QObject *const outer = beingMade();
    beingMade() = object;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(object);
    beingMade() = outer;
    if (!inner || dynamic_cast<HeldInterface *>(inner))
        return nullptr;
    return new HeldInterface(QAccessible::uniqueId(inner), static_cast<QWidget *>(object), true);
}

} // namespace

bool isHeldAccessible(const QAccessibleInterface *iface) { return dynamic_cast<const HeldInterface *>(iface) != nullptr; }

QAccessibleInterface *behindHold(QAccessibleInterface *iface)
{
    if (auto *held = dynamic_cast<HeldInterface *>(iface))
        return held->inner();
    return iface;
}

void installHeldAccessible()
{
    installLineEditAccessible();
    installButtonAccessible();
    installProgressBarAccessible();
    installPagesAccessible();
    // The factory asked first is the one installed last: ours goes (back) to the end of the list.
    QAccessible::removeFactory(heldAccessible);
    QAccessible::installFactory(heldAccessible);
}

} // namespace ombrix
