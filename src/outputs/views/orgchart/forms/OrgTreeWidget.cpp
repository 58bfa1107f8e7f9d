/*
 * Shows an OrgTree as editable items and gives it back: setTree turns nodes into items, and tree
 * reads them into nodes again. The text, key and picture live in the items themselves. Typed
 * labels reach acceptLabel through the delegate, and drops reach moveNode through dropKey; both
 * paths emit edited when they go through. A drag carries only a node's key, and sorting rebuilds
 * all the items, so a node is found again by key and not by pointer. While a drag is near the top
 * or bottom edge, a timer scrolls the view.
 */
#include "outputs/views/orgchart/forms/OrgTreeWidget.h"

#include "platform/boxes/MsgBox.h"
#include "platform/access/TellFocus.h"

#include <QAccessible>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace ombrix::orgchart {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The two pictures of the tree: a green box for a group, a head and shoulders for a person.
QIcon pictureIcon(int picture)
{
    // Drawn on first use and kept, since a QPixmap needs the application object to exist. Every
    // value other than PicturePerson gives the group's box.
    static QIcon icons[2];
    QIcon &icon = icons[picture == PicturePerson ? 1 : 0];
    if (icon.isNull()) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (picture == PicturePerson) {
            p.setBrush(QColor(115, 135, 160));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(5, 1, 6, 6));
            p.drawRoundedRect(QRectF(2, 8, 12, 8), 4, 4);
        } else {
            p.setBrush(QColor(0, 200, 0));
            p.setPen(QColor(0, 110, 0));
            p.drawRect(QRectF(1.5, 3.5, 13, 9));
        }
        icon = QIcon(pm);
    }
    return icon;
}

// Takes in the item itself and all that lies under it. In a set, the empty key shared by freshly
// inserted nodes counts once.
void collectKeys(const QTreeWidgetItem *item, QSet<QString> &keys)
{
    keys.insert(item->data(0, OrgTreeWidget::KeyRole).toString());
    for (int i = 0; i < item->childCount(); ++i)
        collectKeys(item->child(i), keys);
}

// The edits of the labels: a node whose text is empty when its edit begins is removed; the end of
// an edit goes through the tree's label rules.
class LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(OrgTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.data().toString().isEmpty()) {
            QTreeWidgetItem *item = m_tree->currentItem();
            // Put off until the event loop turns, because the view is still working with this
            // index and deleting its item now would pull it away. With m_tree as context, the call
            // is dropped if the tree goes first.
            QTimer::singleShot(0, m_tree, [t = m_tree, item] {
                if (item && t->indexOfTopLevelItem(item) >= 0)
                    delete t->takeTopLevelItem(t->indexOfTopLevelItem(item));
                else if (item && item->parent())
                    delete item;
            });
            return nullptr;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The model is left untouched: the text goes to acceptLabel, which alone decides whether the
    // node is kept, and under which key.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const override
    {
        // The standard editor for a string is a QLineEdit, whose text is readable as a property
        // without a cast.
        const QString text = editor->property("text").toString();
        QTreeWidgetItem *item = m_tree->currentItem();
        if (!item)
            return;
        // The item may be deleted by the rules: leave the editor's own handling first.
        QTimer::singleShot(0, m_tree, [t = m_tree, item, text] { t->acceptLabel(item, text); });
    }

private:
    OrgTreeWidget *m_tree;
};
} // namespace

OrgTreeWidget::OrgTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    // setItemDelegate does not take ownership; the delegate is freed because the tree is its
    // QObject parent.
    setItemDelegate(new LabelDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The view's own drag scrolling is off; dragOver and autoScrollTick do it instead, one step
    // each half second.
    setAutoScroll(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_scrollTimer.setInterval(500);
    connect(&m_scrollTimer, &QTimer::timeout, this, &OrgTreeWidget::autoScrollTick);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { tellExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) { tellExpanded(item, false); });
    // A node whose last child is deleted or dragged away has nothing under it again.
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &OrgTreeWidget::foldLeaves);
}

// The base call may mark childless nodes as expanded too, so these are folded again at once.
void OrgTreeWidget::expandAll()
{
    QTreeWidget::expandAll();
    foldLeaves();
}

void OrgTreeWidget::foldLeaves()
{
    // A node with nothing under it is never expanded: a screen reader would read a person "étendu".
    // Folded without a word: nothing the user sees changes.
    const QSignalBlocker quiet(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->isExpanded())
            (*it)->setExpanded(false);
}

void OrgTreeWidget::tellExpanded(QTreeWidgetItem *item, bool expanded)
{
    // Only the node the user stands on is spoken, and only while the tree has the focus; otherwise
    // changes made by code would be read out as well.
    if (!item || item != currentItem() || !hasFocus() || !KeyboardAccess::heard())
        return;
    QAccessible::State changed;
    // The bit names the state that changed, not its new value, so it is set for a fold as for an
    // unfold.
    changed.expanded = true;
    KeyboardAccess::tellCellState(this, KeyboardAccess::lineOf(this, indexFromItem(item)), 0, changed);
    // The toolkit's bridge does not pass a new expanded state on: the screen reader is told in words.
    KeyboardAccess::announce(item->text(0).trimmed() + (expanded ? u(" développé") : u(" réduit")));
}

// A null parent makes a top-level node. The item is filled before it joins the tree, which then
// owns it. Nodes inserted by the user come with an empty key and get a real one in acceptLabel.
QTreeWidgetItem *OrgTreeWidget::addNode(QTreeWidgetItem *parent, const QString &text, const QString &key, int picture)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    setPicture(item, picture);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void OrgTreeWidget::setPicture(QTreeWidgetItem *item, int picture)
{
    item->setData(0, PictureRole, picture);
    item->setIcon(0, pictureIcon(picture));
}

void OrgTreeWidget::setTree(const OrgTree &tree)
{
    // Deletes all the items, so pointers taken before this call are dead. edited is not emitted,
    // which lets a chart be loaded without counting as a change.
    clear();
    std::function<void(QTreeWidgetItem *, const OrgNode &)> add = [&](QTreeWidgetItem *parent, const OrgNode &n) {
        QTreeWidgetItem *item = addNode(parent, n.text, n.key, n.picture);
        for (const OrgNode &c : n.children)
            add(item, c);
    };
    for (const OrgNode &r : tree.roots)
        add(nullptr, r);
}

OrgTree OrgTreeWidget::tree() const
{
    // A std::function, because a plain lambda has no name by which to call itself. Children are
    // taken in order, so setTree followed by tree gives back the same nodes.
    std::function<OrgNode(const QTreeWidgetItem *)> take = [&](const QTreeWidgetItem *item) {
        OrgNode n{item->text(0), item->data(0, KeyRole).toString(), item->data(0, PictureRole).toInt(), {}};
        for (int i = 0; i < item->childCount(); ++i)
            n.children.push_back(take(item->child(i)));
        return n;
    };
    OrgTree t;
    for (int i = 0; i < topLevelItemCount(); ++i)
        t.roots.push_back(take(topLevelItem(i)));
    return t;
}

QTreeWidgetItem *OrgTreeWidget::findKey(const QString &key) const
{
    // Nodes not yet labelled all have the empty key, so searching for it would return an arbitrary
    // one of them.
    if (key.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<OrgTreeWidget *>(this)); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

// Moves the node with all that is under it and makes it the target's last child. Dropping X on its
// own parent, whose children are X, Y, Z, gives Y, Z, X. A null target is refused, so a move
// cannot make a new root.
bool OrgTreeWidget::moveNode(const QString &key, QTreeWidgetItem *target)
{
    QTreeWidgetItem *item = findKey(key);
    if (!item || !target)
        return false;
    // Refuses to put a node under itself. With A over B over C, moving A onto C climbs C, B, A,
    // meets A and stops; otherwise the branch would be cut off in a loop of its own.
    for (QTreeWidgetItem *p = target; p; p = p->parent())
        if (p == item)
            return false;
    // The item must be detached first, as addChild ignores one that still has a parent. Neither
    // removeChild nor takeTopLevelItem deletes it.
    QTreeWidgetItem *from = item->parent();
    if (from)
        from->removeChild(item);
    else
        takeTopLevelItem(indexOfTopLevelItem(item));
    target->addChild(item);
    return true;
}

// Ends an edit. A blank label deletes the node with its branch and returns false, after which the
// item must not be used. Any other text, even unchanged, gives the node a new key and makes it a
// group, so a person's node that is relabelled stops being one.
bool OrgTreeWidget::acceptLabel(QTreeWidgetItem *item, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        if (item->parent())
            delete item;
        else
            delete takeTopLevelItem(indexOfTopLevelItem(item));
        return false;
    }
    // The item's own old key is in the set too, so the new key differs from it as well.
    QSet<QString> keys;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectKeys(topLevelItem(i), keys);
    item->setData(0, KeyRole, newNodeKey([&keys](const QString &k) { return keys.contains(k); }));
    setPicture(item, PictureGroup);
    // Emitted before the text is set: a slot that calls tree() at this point still reads the old
    // label.
    emit edited();
    if (item->parent())
        setCurrentItem(item->parent());
    item->setText(0, text);
    return true;
}

void OrgTreeWidget::sortAllNodes()
{
    OrgTree t = tree();
    sortAll(t);
    // Remembered as a key because setTree deletes the current item. A node without a key is not
    // found again, and then no node is made current here.
    const QString current = currentItem() ? currentItem()->data(0, KeyRole).toString() : QString();
    setTree(t);
    expandAll();
    if (QTreeWidgetItem *c = findKey(current))
        setCurrentItem(c);
}

void OrgTreeWidget::startEdit(QTreeWidgetItem *item)
{
    // Must come before editItem: the delegate takes currentItem() as the node being edited.
    setCurrentItem(item);
    scrollToItem(item);
    editItem(item, 0);
}

void OrgTreeWidget::keyPressEvent(QKeyEvent *event)
{
    QTreeWidgetItem *sel = currentItem();
    // Leaves out the keypad modifier, so the arrows and Ins of the keypad count as plain keys.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Space:
        if (sel)
            editItem(sel, 0);
        // Handled keys return without the base class, whose own use of them (selecting, searching
        // by letter) would come on top.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (sel && sel->childCount() > 0)
            sel->setExpanded(!sel->isExpanded());
        return;
    case Qt::Key_Right:
        if (sel && mods == Qt::NoModifier) {
            // The first press opens the node, the next goes to its first child. Left mirrors this:
            // it folds, then goes up to the parent. On a leaf, Right does nothing.
            if (sel->childCount() > 0 && !sel->isExpanded())
                sel->setExpanded(true);
            else if (sel->childCount() > 0)
                setCurrentItem(sel->child(0));
            return;
        }
        break;
    case Qt::Key_Left:
        if (sel && mods == Qt::NoModifier) {
            if (sel->childCount() > 0 && sel->isExpanded())
                sel->setExpanded(false);
            else if (sel->parent())
                setCurrentItem(sel->parent());
            return;
        }
        break;
    case Qt::Key_Delete:
        if (sel) {
            // Deleting an item deletes its whole branch, and a child takes itself out of its
            // parent.
            if (sel->parent())
                delete sel;
            else
                delete takeTopLevelItem(indexOfTopLevelItem(sel));
        }
        return;
    case Qt::Key_Insert:
        if (mods & Qt::ControlModifier) {
            // The label starts as one space because LabelDelegate removes a node whose text is
            // empty instead of opening an editor. If the user confirms it still blank, acceptLabel
            // trims it to nothing and deletes the node.
            startEdit(addNode(nullptr, u(" "), QString(), PictureGroup));
        } else if (mods == Qt::NoModifier) {
            if (!sel) {
                MsgBox(u("Sélectionnez le parent du noeud-enfant, puis pressez le bouton Inser pour insérer un "
                         "noeud-enfant"),
                       vbOKOnly);
                return;
            }
            QTreeWidgetItem *item = addNode(sel, u(" "), QString(), PictureGroup);
            // The new child must be visible for its editor to open in view; the parent can only be
            // unfolded now that it has a child.
            sel->setExpanded(true);
            startEdit(item);
        }
        return;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

// Matches what mimeData writes; the base class checks this list when a drag enters.
QStringList OrgTreeWidget::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData *OrgTreeWidget::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    auto *data = new QMimeData;
    // Selection is single, so the first item is the one dragged.
    if (!items.isEmpty())
        data->setText(items.first()->data(0, KeyRole).toString());
    return data;
}

void OrgTreeWidget::dragOver(QPoint pos)
{
    m_dragPos = pos;
    const int y = m_dragPos.y();
    const int h = viewport()->height();
    // Both bounds are strict, so a pointer exactly on the viewport's border stops the scrolling.
    // If the view is so low that the bands overlap, the upper one wins.
    if (y > 0 && y < kEdgeBand) {
        m_scrollDirection = -1;
        m_scrollTimer.start();
    } else if (y > h - kEdgeBand && y < h) {
        m_scrollDirection = 1;
        m_scrollTimer.start();
    } else {
        m_scrollTimer.stop();
    }
}

void OrgTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    dragOver(event->position().toPoint());
    QTreeWidget::dragMoveEvent(event);
    // Comes after the base handler, which may refuse the spot. Any drag with text is accepted
    // here, and whether it can be moved is settled at the drop.
    if (event->mimeData()->hasText()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void OrgTreeWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTreeWidget::dragLeaveEvent(event);
}

void OrgTreeWidget::dropEvent(QDropEvent *event)
{
    // The move is made here by key; the view's own move (which would remove the source) is not used.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    dropKey(event->mimeData()->hasText() ? event->mimeData()->text() : QString(), event->position().toPoint());
}

void OrgTreeWidget::dropKey(const QString &key, QPoint pos)
{
    m_scrollTimer.stop();
    // Text dragged in from elsewhere is usually no key of this tree and ends here.
    if (key.isEmpty() || !findKey(key))
        return;
    moveNode(key, itemAt(pos)); // a refused move is ignored
    // Taking the item out of the tree may have made a neighbour current, so the moved node is
    // selected again.
    if (QTreeWidgetItem *moved = findKey(key))
        setCurrentItem(moved);
    emit edited();
}

void OrgTreeWidget::autoScrollTick()
{
    // The scroll bar keeps the value within its range, so ticks at either end change nothing.
    if (QScrollBar *bar = verticalScrollBar())
        bar->setValue(bar->value() + (m_scrollDirection < 0 ? -1 : 1) * bar->singleStep());
}

} // namespace ombrix::orgchart
