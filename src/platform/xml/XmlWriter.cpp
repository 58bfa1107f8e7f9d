// The exact writer of the XML board document: text escaped as a parser reads it back, the
// attributes of some elements in a fixed order, long texts escaped once, and any depth written
// without recursion.
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlWriter.h"

namespace ombrix::XmlDocument::detail {

namespace {

// Escapes `s` (which starts at character `base` of its text) into `out`, marking every
// kMarkEvery characters where the bytes of that character start; a mark never splits a surrogate pair.
void escapedMarked(Writer &out, QStringView s, bool attribute, qsizetype base, qsizetype byteBase,
                   std::vector<LeafCache::Mark> &marks)
{
    const qsizetype start = out.size();
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype end = std::min(s.size(), i + LeafCache::kMarkEvery);
        if (end < s.size() && QChar::isLowSurrogate(s[end].unicode()))
            ++end;
        if (marks.empty() || marks.back().at < base + i)
            marks.push_back({base + i, byteBase + out.size() - start});
        out.escaped(s.mid(i, end - i), attribute);
        i = end;
    }
}

// Where the bytes of character `at` of a kept leaf start.
qsizetype byteOffset(const LeafCache::Leaf &leaf, qsizetype at, bool attribute)
{
    auto m = std::upper_bound(leaf.marks.begin(), leaf.marks.end(), at,
                              [](qsizetype a, const LeafCache::Mark &mark) { return a < mark.at; });
    --m; // the first mark is at 0
    Writer scratch(1024);
    scratch.escaped(QStringView(leaf.text).mid(m->at, at - m->at), attribute);
    return m->byte + scratch.size();
}

// How a new long text is made from an old one: runs of characters copied from the old text (their
// bytes taken again) and runs of the new text escaped anew, in the order of the new text.
struct SpliceOp {
    bool copy;
    qsizetype from, to; // the old text's range to copy, or the new text's range to escape
    qsizetype at;       // where the run starts in the new text
};

qsizetype commonStart(QStringView a, QStringView b)
{
    const qsizetype most = std::min(a.size(), b.size());
    constexpr qsizetype kBlock = 256;
    qsizetype p = 0;
    while (p + kBlock <= most && memcmp(a.data() + p, b.data() + p, kBlock * sizeof(QChar)) == 0)
        p += kBlock;
    while (p < most && a[p] == b[p])
        ++p;
    return p;
}

qsizetype commonEnd(QStringView a, QStringView b)
{
    const qsizetype most = std::min(a.size(), b.size());
    constexpr qsizetype kBlock = 256;
    qsizetype q = 0;
    while (q + kBlock <= most
           && memcmp(a.data() + a.size() - q - kBlock, b.data() + b.size() - q - kBlock, kBlock * sizeof(QChar)) == 0)
        q += kBlock;
    while (q < most && a[a.size() - 1 - q] == b[b.size() - 1 - q])
        ++q;
    return q;
}

// The runs that make b[b0, b1) from a[a0, a1): the common start and end copied, and in between, when
// a stretch of one side is found again in the other (a value added here and another taken out
// there), the same split once more.
void spliceOps(QStringView a, qsizetype a0, qsizetype a1, QStringView b, qsizetype b0, qsizetype b1, int depth,
               std::vector<SpliceOp> &ops)
{
    constexpr qsizetype kAnchor = 48;
    const qsizetype p = commonStart(a.mid(a0, a1 - a0), b.mid(b0, b1 - b0));
    const qsizetype q = commonEnd(a.mid(a0 + p, a1 - a0 - p), b.mid(b0 + p, b1 - b0 - p));
    if (p > 0)
        ops.push_back({true, a0, a0 + p, b0});
    const qsizetype ma0 = a0 + p, ma1 = a1 - q, mb0 = b0 + p, mb1 = b1 - q;
    bool done = mb1 == mb0;
    if (!done && depth < 8 && ma1 - ma0 >= kAnchor && mb1 - mb0 >= kAnchor) {
        // Something inserted before a stretch the old text has here, or the old text's stretch here
        // taken out before what the new one has.
        const qsizetype added = b.mid(mb0, mb1 - mb0).indexOf(a.mid(ma0, kAnchor));
        if (added > 0) {
            ops.push_back({false, mb0, mb0 + added, mb0});
            spliceOps(a, ma0, ma1, b, mb0 + added, mb1, depth + 1, ops);
            done = true;
        } else {
            const qsizetype removed = a.mid(ma0, ma1 - ma0).indexOf(b.mid(mb0, kAnchor));
            if (removed > 0) {
                spliceOps(a, ma0 + removed, ma1, b, mb0, mb1, depth + 1, ops);
                done = true;
            }
        }
    }
    if (!done)
        ops.push_back({false, mb0, mb1, mb0});
    if (q > 0)
        ops.push_back({true, a1 - q, a1, b1 - q});
}

// True when a cut at `at` separates the two halves of a surrogate pair.
bool splitsPair(QStringView s, qsizetype at)
{
    return at > 0 && at < s.size() && QChar::isHighSurrogate(s[at - 1].unicode()) && QChar::isLowSurrogate(s[at].unicode());
}

// The bytes of `s` made from `old` when they share most of their characters; false otherwise.
bool splicedLeaf(const LeafCache::Leaf &old, const QString &s, bool attribute, LeafCache::Leaf &made)
{
    const QStringView a(old.text), b(s);
    std::vector<SpliceOp> ops;
    spliceOps(a, 0, a.size(), b, 0, b.size(), 0, ops);
    qsizetype fresh = 0;
    for (const SpliceOp &op : ops) {
        if (!op.copy) {
            fresh += op.to - op.from;
            continue;
        }
        // A copied run is escaped the same in both texts only when neither cuts a surrogate pair.
        const qsizetype end = op.at + op.to - op.from;
        if (splitsPair(a, op.from) || splitsPair(a, op.to) || splitsPair(b, op.at) || splitsPair(b, end))
            return false;
    }
    if (fresh > b.size() / 2)
        return false;
    Writer out(qsizetype(old.bytes.size()) + 6 * fresh + 16);
    for (const SpliceOp &op : ops) {
        if (!op.copy) {
            escapedMarked(out, b.mid(op.from, op.to - op.from), attribute, op.from, out.size(), made.marks);
            continue;
        }
        const qsizetype from = byteOffset(old, op.from, attribute);
        const qsizetype to = byteOffset(old, op.to, attribute);
        const qsizetype shiftAt = op.at - op.from;
        const qsizetype shiftByte = out.size() - from;
        if (made.marks.empty() || made.marks.back().at < op.at)
            made.marks.push_back({op.at, out.size()});
        auto m = std::upper_bound(old.marks.begin(), old.marks.end(), op.from,
                                  [](qsizetype x, const LeafCache::Mark &mark) { return x < mark.at; });
        for (; m != old.marks.end() && m->at < op.to; ++m)
            made.marks.push_back({m->at + shiftAt, m->byte + shiftByte});
        out.append(QByteArray::fromRawData(old.bytes.constData() + from, to - from));
    }
    if (made.marks.empty())
        made.marks.push_back({0, 0});
    made.text = s;
    made.bytes = out.takeCopy();
    made.used = true;
    return true;
}

// A long text escaped whole, with its marks.
LeafCache::Leaf escapedLeaf(const QString &s, bool attribute)
{
    LeafCache::Leaf leaf;
    Writer made(6 * s.size() + 16);
    escapedMarked(made, s, attribute, 0, 0, leaf.marks);
    leaf.text = s;
    leaf.bytes = made.takeCopy();
    return leaf;
}

// A text escaped for content or an attribute, from the cache when it is a long one met before.
void escapedText(Writer &out, const QString &s, bool attribute)
{
    LeafCache *cache = out.leaves;
    if (!cache || s.size() < LeafCache::kMinLength || !s.isSharedWith(s)) {
        out.escaped(s, attribute);
        return;
    }
    const LeafCache::Key key{s.constData(), s.size(), attribute};
    auto it = cache->leaves.find(key);
    if (it != cache->leaves.end() && it->second.text.isSharedWith(s)) {
        it->second.used = true;
        out.appendShared(it->second.bytes);
        return;
    }
    // The text this one replaces, likely: a leaf of the last pass not taken yet, of a close length.
    auto from = cache->leaves.end();
    for (auto l = cache->leaves.begin(); l != cache->leaves.end(); ++l) {
        if (l->second.used || l->first.attribute != attribute)
            continue;
        const qsizetype gap = std::abs(l->second.text.size() - s.size());
        if (gap <= s.size() / 4 && (from == cache->leaves.end() || gap < std::abs(from->second.text.size() - s.size())))
            from = l;
    }
    LeafCache::Leaf leaf;
    if (from != cache->leaves.end() && splicedLeaf(from->second, s, attribute, leaf)) {
        cache->leaves.erase(from);
    } else {
        leaf = escapedLeaf(s, attribute);
        leaf.used = true;
    }
    out.appendShared(leaf.bytes);
    cache->leaves.insert_or_assign(key, std::move(leaf));
}

} // namespace

void keepEscaped(LeafCache &cache, const QString &s, bool attribute)
{
    if (s.size() < LeafCache::kMinLength || !s.isSharedWith(s))
        return;
    cache.leaves.insert_or_assign(LeafCache::Key{s.constData(), s.size(), attribute}, escapedLeaf(s, attribute));
}

// The attribute orders registered by setAttributeOrder, by element name. A board's org chart nodes
// (NODE) keep theirs from the start, whatever part of the program saves the board.
QHash<QString, QStringList> &attributeOrders()
{
    static QHash<QString, QStringList> orders{
        {QStringLiteral("NODE"),
         {QStringLiteral("Caption"), QStringLiteral("Key"), QStringLiteral("Tag"), QStringLiteral("ParentKey"),
          QStringLiteral("Level")}}};
    return orders;
}

namespace {

void writeAttribute(Writer &out, const QString &name, const QString &value)
{
    out.put(' ');
    out.utf8(name);
    out.put("=\"");
    escapedText(out, value, true);
    out.put('"');
}

} // namespace

// Writes "<name" and the attributes of `e`; `nameStart` and `nameLength` say where the name stands
// in the output, for the end tag.
void startTag(Writer &out, const QDomElement &e, qsizetype &nameStart, qsizetype &nameLength)
{
    out.put('<');
    nameStart = out.size();
    const QString tag = e.tagName();
    out.utf8(tag);
    nameLength = out.size() - nameStart;
    if (!e.hasAttributes())
        return;
    const QDomNamedNodeMap attrs = e.attributes();
    const auto &orders = attributeOrders();
    const auto ordered = orders.isEmpty() ? orders.cend() : orders.constFind(tag);
    if (ordered == orders.cend()) {
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            writeAttribute(out, a.name(), a.value());
        }
    } else {
        for (const QString &name : *ordered)
            if (e.hasAttribute(name))
                writeAttribute(out, name, e.attribute(name));
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            if (!ordered->contains(a.name()))
                writeAttribute(out, a.name(), a.value());
        }
    }
}

namespace {

// An element whose children are being written: where its name stands in the output, for the end tag.
struct OpenElement {
    QDomNode node;
    qsizetype nameStart;
    qsizetype nameLength;
    int flushes; // the writer's hand-overs when the start tag was written
};

// Writes one node that is not an element (or an entity reference: those are walked by `write`).
void writeLeaf(Writer &out, const QDomNode &node);

} // namespace

// Writes `top` and everything below it without recursion: a document of any depth is written with
// a stack of its open elements, never with the call stack.
void write(Writer &out, const QDomNode &top)
{
    QList<OpenElement> open;
    QDomNode node = top;
    while (true) {
        bool descended = false;
        if (node.isElement()) {
            const QDomElement e = node.toElement();
            qsizetype nameStart = 0, nameLength = 0;
            // Counted before the start tag: a long attribute value hands the name on with a piece.
            const int flushes = out.flushes;
            startTag(out, e, nameStart, nameLength);
            const QDomNode child = e.firstChild();
            if (child.isNull()) {
                out.put("/>");
            } else {
                out.put('>');
                open.append({node, nameStart, nameLength, flushes});
                node = child;
                descended = true;
            }
        } else if (node.isEntityReference() && !node.firstChild().isNull()) {
            open.append({node, -1, 0, out.flushes});
            node = node.firstChild();
            descended = true;
        } else {
            writeLeaf(out, node);
        }
        if (descended)
            continue;
        // Next sibling, closing the elements whose last child was just written.
        while (true) {
            if (open.isEmpty())
                return;
            const QDomNode next = node.nextSibling();
            if (!next.isNull()) {
                node = next;
                break;
            }
            const OpenElement done = open.takeLast();
            if (done.nameStart >= 0) {
                out.put("</");
                if (done.flushes == out.flushes)
                    out.repeat(done.nameStart, done.nameLength);
                else // the start tag was handed on with a piece
                    out.utf8(done.node.toElement().tagName());
                out.put('>');
            }
            node = done.node;
            if (open.isEmpty())
                return; // back at `top`: its siblings are the caller's
        }
    }
}

namespace {

void writeLeaf(Writer &out, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::TextNode:
        escapedText(out, node.nodeValue(), false);
        return;
    case QDomNode::CDATASectionNode: {
        QString data = node.nodeValue();
        data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        out.put("<![CDATA[");
        out.utf8(data);
        out.put("]]>");
        return;
    }
    case QDomNode::CommentNode:
        out.put("<!--");
        out.utf8(node.nodeValue());
        out.put("-->");
        return;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        if (pi.target() == QLatin1String("xml")) {
            // The file is always written in UTF-8, so the declaration names the version only
            // (whatever quotes or encoding the loaded file's declaration had).
            out.put("<?xml version=\"1.0\"?>");
            return;
        }
        out.put("<?");
        out.utf8(pi.target());
        if (!pi.data().isEmpty()) {
            out.put(' ');
            out.utf8(pi.data());
        }
        out.put("?>");
        return;
    }
    default:
        return; // document type and the like: a board file has none
    }
}

} // namespace

} // namespace ombrix::XmlDocument::detail

namespace ombrix::XmlDocument {

using namespace detail;

QByteArray serialize(const QDomDocument &doc)
{
    Writer out;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        write(out, n);
    return out.take();
}

void setAttributeOrder(const QString &tag, const QStringList &order) { attributeOrders().insert(tag, order); }

QString storable(const QString &text)
{
    const auto kept = [](const char16_t *u, const char16_t *end) {
        const char16_t c = *u;
        if (c < 0x20)
            return c == '\t' || c == '\n' || c == '\r';
        if (QChar::isHighSurrogate(c))
            return u + 1 < end && QChar::isLowSurrogate(u[1]);
        if (QChar::isLowSurrogate(c))
            return false; // a pair is kept whole from its high half
        return c < 0xFFFE;
    };
    const char16_t *const begin = QStringView(text).utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *u = begin;
    // Blocks of ordinary characters (from the space to the surrogates) are passed at once: a text of
    // megabytes is checked at the speed of memory.
    constexpr qsizetype kBlock = 64;
    while (u < end) {
        if (end - u >= kBlock) {
            char16_t least = 0xFFFF, largest = 0;
            for (qsizetype k = 0; k < kBlock; ++k) {
                least = std::min(least, u[k]);
                largest = std::max(largest, u[k]);
            }
            if (least >= 0x20 && largest < 0xD800) {
                u += kBlock;
                continue;
            }
        }
        if (!kept(u, end))
            break;
        u += QChar::isHighSurrogate(*u) ? 2 : 1;
    }
    if (u == end)
        return text; // the usual case: nothing to leave out, the same storage
    QString out;
    out.reserve(text.size());
    out.append(QStringView(begin, u - begin));
    while (u < end) {
        if (kept(u, end)) {
            const qsizetype n = QChar::isHighSurrogate(*u) ? 2 : 1;
            out.append(QStringView(u, n));
            u += n;
        } else {
            ++u;
        }
    }
    return out;
}

} // namespace ombrix::XmlDocument
