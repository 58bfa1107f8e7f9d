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

void TagIndex::walkUntil(const QString &tag, int position)
{
    if (!m_started) {
        m_byTag.clear();
        m_started = true;
        m_next = m_doc.isNull() ? QDomElement() : m_doc.firstChildElement();
    }
    // The same pre-order as elementsByTagName: every element, the document element included.
    const auto known = m_byTag.constFind(tag);
    qsizetype found = known == m_byTag.constEnd() ? 0 : known->size();
    while (!m_next.isNull() && (tag.isEmpty() || found <= position)) {
        const QDomElement e = m_next;
        const QString name = e.tagName();
        m_byTag[name].append(e);
        if (name == tag)
            ++found;
        // The next element in document order: the first below `e`, else after it.
        QDomNode n = e;
        for (;;) {
            QDomNode next = n.firstChild();
            while (next.isNull() && !n.isNull()) {
                next = n.nextSibling();
                if (next.isNull())
                    n = n.parentNode();
            }
            if (next.isNull() || next.isElement()) {
                m_next = next.toElement();
                break;
            }
            n = next;
        }
    }
}

QDomElement TagIndex::element(const QString &tag, int position)
{
    if (position < 0)
        return {};
    walkUntil(tag, position);
    const auto it = m_byTag.constFind(tag);
    if (it == m_byTag.constEnd() || position >= it->size())
        return {};
    return it->at(position);
}

int TagIndex::count(const QString &tag)
{
    walkUntil(QString(), 0);
    const auto it = m_byTag.constFind(tag);
    return it == m_byTag.constEnd() ? 0 : int(it->size());
}

void TagIndex::appended(const QDomElement &e)
{
    if (!m_started || e.isNull())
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
    if (!m_next.isNull() && !precedesInDocument(e, m_next))
        return; // where the walk has not been yet: it will record it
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
