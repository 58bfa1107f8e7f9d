#pragma once
// The org chart as the editor holds it: ordered nodes, each with a text, a key and a picture number
// (1 group, 2 person), nested as the chart is.
#include <QString>
#include <functional>
#include <vector>

namespace ombrix::orgchart {

enum Picture { PictureGroup = 1, PicturePerson = 2 };

struct OrgNode {
    QString text;
    QString key;     // empty for a node that never got one
    int picture = PictureGroup;
    std::vector<OrgNode> children;
};

struct OrgTree {
    std::vector<OrgNode> roots; // the top-level nodes, in order

    bool empty() const { return roots.empty(); }
    // Every node, parents before their children, in tree order.
    void forEach(const std::function<void(const OrgNode &node, const OrgNode *parent)> &visit) const;
    int nodeCount() const;
    bool hasKey(const QString &key) const;
};

// A key "K<n>", n drawn from 1 to 10000000 by `draw` (defaults to the program's random source) until
// `taken` says no node has it.
QString newNodeKey(const std::function<bool(const QString &)> &taken,
                   const std::function<int()> &draw = {});

// The children of every node sorted by their text, letter case ignored (stable).
void sortAll(OrgTree &tree);

} // namespace ombrix::orgchart
