#pragma once
// The editor's tree `tvwOrga`: nodes with a key and a picture number, the keys Space, Suppr, Ins and
// Ctrl+Ins, the label rules, and drag and drop by key that refuses a drop on the node itself or one
// of its descendants, with a 500 ms auto-scroll near the top and bottom edges. Right expands the
// current node (on an expanded one, goes to its first child), Left collapses it (on a collapsed one,
// goes to its parent), as tree views do; Enter expands or collapses it. A node the user expands or
// collapses is told to screen readers ("Service développé", "Service réduit").
#include "outputs/views/orgchart/OrgTree.h"

#include <QTimer>
#include <QTreeWidget>

namespace ombrix::orgchart {

class OrgTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int kEdgeBand = 7; // 100 twips: the auto-scroll band at each edge

    explicit OrgTreeWidget(QWidget *parent = nullptr);

    void setTree(const OrgTree &tree);
    OrgTree tree() const;

    QTreeWidgetItem *findKey(const QString &key) const;
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &text, const QString &key, int picture);
    static void setPicture(QTreeWidgetItem *item, int picture);
    // Moves the node of `key` under `target` (after its last child). False when refused: no such
    // node, no target, or the target is the node or one of its descendants.
    bool moveNode(const QString &key, QTreeWidgetItem *target);
    // The label rules when an edit ends with `text`: false when the node was removed.
    bool acceptLabel(QTreeWidgetItem *item, const QString &text);
    void sortAllNodes();
    // Every node with something under it expanded; a node without is left folded.
    void expandAll();

    // A drop of `key` at a point of the viewport; a drag passing over `pos` (auto-scroll band).
    void dropKey(const QString &key, QPoint pos);
    void dragOver(QPoint pos);

    bool autoScrolling() const { return m_scrollTimer.isActive(); }
    int scrollDirection() const { return m_scrollDirection; }

signals:
    void edited(); // an edit that enables "Enregistrer"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void startEdit(QTreeWidgetItem *item);
    // Tells screen readers that the current node was expanded or collapsed (nothing for another node,
    // or while the tree has not the focus: a node opened by the program is not told).
    void tellExpanded(QTreeWidgetItem *item, bool expanded);
    void foldLeaves();
    void autoScrollTick();
    QPoint m_dragPos;
    int m_scrollDirection = 1;
    QTimer m_scrollTimer;
};

} // namespace ombrix::orgchart
