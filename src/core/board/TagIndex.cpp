// One walk over a document, recording every element under its tag name in document order.
#include "core/board/TagIndex.h"

#include <algorithm>

namespace ombrix {

namespace {
// The node and its ancestors, the topmost first.
QList<QDomNode> pathFromTop(QDomNode n)
{
    QList<QDomNode> path;
    for (; !n.isNull(); n = n.parentNode())
        path.append(n);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

bool precedesInDocument(const QDomNode &a, const QDomNode &b)
{
    if (a == b)
        return false;
    const QList<QDomNode> pa = pathFromTop(a);
    const QList<QDomNode> pb = pathFromTop(b);
    qsizetype i = 0;
    while (i < pa.size() && i < pb.size() && pa.at(i) == pb.at(i))
        ++i;
    if (i == pa.size())
        return true; // a is an ancestor of b
    if (i == pb.size())
        return false; // b is an ancestor of a
    // pa[i] and pb[i] are siblings: look for pb[i] after pa[i] in both directions at once, so that the
    // search stays short when the two stand close together among many siblings.
    QDomNode forward = pa.at(i).nextSibling();
    QDomNode backward = pa.at(i).previousSibling();
    const QDomNode &target = pb.at(i);
    while (!forward.isNull() || !backward.isNull()) {
        if (!forward.isNull()) {
            if (forward == target)
                return true;
            forward = forward.nextSibling();
        }
        if (!backward.isNull()) {
            if (backward == target)
                return false;
            backward = backward.previousSibling();
        }
    }
    return false; // not in the same tree
}

void TagIndex::build()
{
    m_byTag.clear();
    m_built = true;
    if (m_doc.isNull())
        return;
    // The same pre-order walk as elementsByTagName: every child of every node, the document's own
    // children included.
    const QDomNode top = m_doc;
    QDomNode n = m_doc.firstChild();
    while (!n.isNull()) {
        if (n.isElement())
            m_byTag[n.nodeName()].append(n.toElement());
        QDomNode next = n.firstChild();
        if (next.isNull()) {
            next = n.nextSibling();
            while (next.isNull()) {
                n = n.parentNode();
                if (n.isNull() || n == top)
                    break;
                next = n.nextSibling();
            }
        }
        n = next;
    }
}

QDomElement TagIndex::element(const QString &tag, int position)
{
    if (!m_built)
        build();
    const auto it = m_byTag.constFind(tag);
    if (it == m_byTag.constEnd() || position < 0 || position >= it->size())
        return {};
    return it->at(position);
}

int TagIndex::count(const QString &tag)
{
    if (!m_built)
        build();
    const auto it = m_byTag.constFind(tag);
    return it == m_byTag.constEnd() ? 0 : int(it->size());
}

void TagIndex::appended(const QDomElement &e)
{
    if (!m_built || e.isNull())
        return; // the first lookup will find it
    QDomNode top = e;
    while (!top.parentNode().isNull())
        top = top.parentNode();
    if (top != m_doc)
        return;
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isElement() || c.hasChildNodes()) {
            invalidate(); // a whole subtree came in
            return;
        }
    }
    QList<QDomElement> &list = m_byTag[e.nodeName()];
    // Elements are usually appended after every other element of their name: test the end first.
    if (list.isEmpty() || precedesInDocument(list.constLast(), e)) {
        list.append(e);
        return;
    }
    const auto at = std::upper_bound(list.begin(), list.end(), e, [](const QDomElement &x, const QDomElement &y) {
        return precedesInDocument(x, y);
    });
    list.insert(at, e);
}

} // namespace ombrix
