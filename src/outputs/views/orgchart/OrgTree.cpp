/*
 * Walks, counts, searches and sorts the editor's nested nodes by recursion, and draws new node
 * keys. Counting and key lookup share one walk that visits a parent before its children, so both
 * see the same nodes; sorting recurses by itself because it reorders the lists.
 */
#include "outputs/views/orgchart/OrgTree.h"

#include <QRandomGenerator>
#include <algorithm>

namespace ombrix::orgchart {

namespace {
void walk(const OrgNode &node, const OrgNode *parent,
          const std::function<void(const OrgNode &, const OrgNode *)> &visit)
{
    visit(node, parent);
    for (const OrgNode &c : node.children)
        walk(c, &node, visit);
}

void sortChildren(std::vector<OrgNode> &nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const OrgNode &a, const OrgNode &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    for (OrgNode &n : nodes)
        sortChildren(n.children);
}
} // namespace

void OrgTree::forEach(const std::function<void(const OrgNode &, const OrgNode *)> &visit) const
{
    for (const OrgNode &r : roots)
        walk(r, nullptr, visit);
}

int OrgTree::nodeCount() const
{
    int n = 0;
    forEach([&n](const OrgNode &, const OrgNode *) { ++n; });
    return n;
}

bool OrgTree::hasKey(const QString &key) const
{
    bool found = false;
    // The walk cannot be stopped, so a match is held in `found` while the remaining nodes are
    // still visited.
    forEach([&](const OrgNode &n, const OrgNode *) { found = found || n.key == key; });
    return found;
}

QString newNodeKey(const std::function<bool(const QString &)> &taken, const std::function<int()> &draw)
{
    // Ends only when `taken` refuses a key no longer: a `draw` that keeps giving one taken number
    // loops forever.
    for (;;) {
        // The upper bound is exclusive, so the highest number is 10000000.
        const int n = draw ? draw() : int(QRandomGenerator::global()->bounded(1, 10000001));
        const QString key = QStringLiteral("K") + QString::number(n);
        if (!taken(key))
            return key;
    }
}

void sortAll(OrgTree &tree)
{
    // The top level keeps its order (the tree's own sort orders the children of every node).
    for (OrgNode &r : tree.roots)
        sortChildren(r.children);
}

} // namespace ombrix::orgchart
