#include "platform/XmlDocument.h"

#include "platform/FileErrors.h"
#include "platform/ParserErrors.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ombrix::XmlDocument {

QString ParseError::errorCodeHex() const
{
    return QStringLiteral("%1").arg(errorCode, 8, 16, QLatin1Char('0')).toUpper();
}

namespace {

void fail(ParseError *error, const QString &url, const QString &reason, quint32 code, int line = 0, int col = 0)
{
    if (!error)
        return;
    error->url = url;
    error->reason = reason + QLatin1Char('\n');
    error->errorCode = code;
    error->line = line;
    error->column = col;
}

QString urlOf(const QString &path) { return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(); }

// ASCII characters written as they are, in element content and in attribute values.
struct PlainAscii {
    bool text[128] = {};
    bool attribute[128] = {};
    constexpr PlainAscii()
    {
        for (int c = 0x20; c < 0x80; ++c)
            text[c] = attribute[c] = c != '&' && c != '<' && c != '>' && c != '"';
        text[int('"')] = text[int('\n')] = text[int('\t')] = true;
    }
};
constexpr PlainAscii kPlain;

// The bytes of a saved document, appended to one buffer that grows by doubling, UTF-8 encoded as
// they are written. A UTF-16 unit never takes more than 3 bytes (a surrogate pair takes 4 for 2).
struct LeafCache;

class Writer {
public:
    explicit Writer(qsizetype initial = 1 << 16)
    {
        m_buf.resize(initial);
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }

    // Long texts already escaped in an earlier serialisation (none: every text is escaped here).
    LeafCache *leaves = nullptr;
    // Where the bytes go as pieces (none: they stay in this writer). A long text's kept bytes are
    // then handed on as a piece of their own rather than copied; `flushes` counts the hand-overs, so
    // that bytes written before one are known to be gone from this writer.
    QList<QByteArray> *sink = nullptr;
    int flushes = 0;

    // Appends `bytes`, shared when there is a sink.
    void appendShared(const QByteArray &bytes)
    {
        if (!sink) {
            append(bytes);
            return;
        }
        if (size() > 0)
            sink->append(takeCopy());
        sink->append(bytes);
        ++flushes;
    }

    void put(char c)
    {
        if (m_p == m_end)
            grow(1);
        *m_p++ = c;
    }
    template <size_t N>
    void put(const char (&s)[N])
    {
        room(qsizetype(N - 1));
        memcpy(m_p, s, N - 1);
        m_p += N - 1;
    }
    qsizetype size() const { return m_p - m_buf.constData(); }
    void append(const QByteArray &bytes)
    {
        room(bytes.size());
        memcpy(m_p, bytes.constData(), size_t(bytes.size()));
        m_p += bytes.size();
    }
    // Forgets the bytes written from `at` on.
    void truncate(qsizetype at) { m_p = m_buf.data() + at; }
    // A copy of the bytes written from `from` on.
    QByteArray copyFrom(qsizetype from) const { return QByteArray(m_buf.constData() + from, size() - from); }
    // Appends again the bytes [from, from + n) already written (an end tag repeats its start tag).
    void repeat(qsizetype from, qsizetype n)
    {
        room(n);
        memcpy(m_p, m_buf.constData() + from, size_t(n));
        m_p += n;
    }

    // Text as it is. A lone surrogate cannot be encoded and is written "?", as QString::toUtf8 does.
    void utf8(QStringView s)
    {
        room(3 * s.size());
        const char16_t *u = s.utf16();
        const char16_t *const end = u + s.size();
        while (u < end) {
            const char16_t c = *u++;
            if (c < 0x80) {
                *m_p++ = char(c);
            } else if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u))
                    putCodePoint(QChar::surrogateToUcs4(c, *u++));
                else
                    *m_p++ = '?';
            } else {
                putCodePoint(c);
            }
        }
    }

    // Text escaped for an element's content or an attribute value. Characters that XML 1.0 cannot
    // carry (control characters, lone surrogates, U+FFFE, U+FFFF) could not be read back: they are
    // left out rather than making the whole board unreadable.
    void escaped(QStringView s, bool attribute)
    {
        // "&quot;" is the longest a unit can become.
        room(6 * s.size());
        const bool *const plain = attribute ? kPlain.attribute : kPlain.text;
        const char16_t *u = s.utf16();
        const char16_t *const end = u + s.size();
        while (u < end) {
            const char16_t c = *u++;
            if (c < 0x80) {
                if (plain[c]) {
                    *m_p++ = char(c);
                    continue;
                }
                switch (c) {
                case '&': copy("&amp;", 5); break;
                case '<': copy("&lt;", 4); break;
                case '>': copy("&gt;", 4); break;
                case '"':
                    if (attribute)
                        copy("&quot;", 6);
                    else
                        *m_p++ = '"';
                    break;
                // A parser normalises these in attributes (and CR everywhere): references keep them.
                case '\r': copy("&#13;", 5); break;
                case '\n':
                    if (attribute)
                        copy("&#10;", 5);
                    else
                        *m_p++ = '\n';
                    break;
                case '\t':
                    if (attribute)
                        copy("&#9;", 4);
                    else
                        *m_p++ = '\t';
                    break;
                default: break; // other control characters
                }
            } else if (QChar::isSurrogate(c)) {
                if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u))
                    putCodePoint(QChar::surrogateToUcs4(c, *u++));
                // a lone surrogate is left out
            } else if (c < 0xFFFE) {
                putCodePoint(c);
            }
        }
    }

    // The bytes written so far, as a new array of their exact size; the writer starts again empty.
    QByteArray takeCopy()
    {
        QByteArray out(m_buf.constData(), size());
        m_p = m_buf.data();
        return out;
    }

    QByteArray take()
    {
        m_buf.truncate(size());
        m_p = m_end = nullptr;
        return std::move(m_buf);
    }

private:
    void room(qsizetype n)
    {
        if (m_end - m_p < n)
            grow(n);
    }
    void grow(qsizetype n)
    {
        const qsizetype used = size();
        m_buf.resize(std::max(2 * m_buf.size(), used + n));
        m_p = m_buf.data() + used;
        m_end = m_buf.data() + m_buf.size();
    }
    void copy(const char *s, int n)
    {
        memcpy(m_p, s, size_t(n));
        m_p += n;
    }
    // One code point that is not a surrogate, after room() made space for it.
    void putCodePoint(char32_t c)
    {
        if (c < 0x80) {
            *m_p++ = char(c);
        } else if (c < 0x800) {
            *m_p++ = char(0xC0 | (c >> 6));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *m_p++ = char(0xE0 | (c >> 12));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else {
            *m_p++ = char(0xF0 | (c >> 18));
            *m_p++ = char(0x80 | ((c >> 12) & 0x3F));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        }
    }

    QByteArray m_buf;
    char *m_p = nullptr;
    char *m_end = nullptr;
};

// Long texts (a column's value list holds thousands of values) escaped once and taken again while
// the node holds the same string storage. The cache shares that storage, so nothing can change it
// in place: another text in the node is another storage. Static or borrowed storage (no reference
// count) is never kept.
//
// A long text met for the first time that shares most of its characters with one met in the last
// pass (a value list that gained or lost a value) is escaped only where it differs: escaping goes
// character by character, so the bytes of the common start and end are those of the old text. Marks
// every few hundred characters say where a character's bytes start, so finding the place to cut
// does not read the whole text again.
struct LeafCache {
    static constexpr qsizetype kMinLength = 2048;
    static constexpr qsizetype kMarkEvery = 512;
    struct Key {
        const QChar *data;
        qsizetype size;
        bool attribute;
        bool operator==(const Key &o) const { return data == o.data && size == o.size && attribute == o.attribute; }
    };
    struct Mark {
        qsizetype at;   // a character position, never inside a surrogate pair
        qsizetype byte; // where its bytes start
    };
    struct Leaf {
        QString text;
        QByteArray bytes;
        bool used = false;
        std::vector<Mark> marks; // increasing, the first at 0
    };
    struct KeyHash {
        size_t operator()(const Key &k) const noexcept
        {
            return std::hash<const void *>()(k.data) ^ (size_t(k.size) << 1) ^ size_t(k.attribute);
        }
    };
    std::unordered_map<Key, Leaf, KeyHash> leaves;

    // Drops what the last pass did not use, so that no replaced text stays alive here.
    void endPass()
    {
        for (auto it = leaves.begin(); it != leaves.end();) {
            if (!it->second.used) {
                it = leaves.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }
};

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
        Writer made(6 * s.size() + 16);
        escapedMarked(made, s, attribute, 0, 0, leaf.marks);
        leaf.text = s;
        leaf.bytes = made.takeCopy();
        leaf.used = true;
    }
    out.appendShared(leaf.bytes);
    cache->leaves.insert_or_assign(key, std::move(leaf));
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

void writeAttribute(Writer &out, const QString &name, const QString &value)
{
    out.put(' ');
    out.utf8(name);
    out.put("=\"");
    escapedText(out, value, true);
    out.put('"');
}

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

// An element whose children are being written: where its name stands in the output, for the end tag.
struct OpenElement {
    QDomNode node;
    qsizetype nameStart;
    qsizetype nameLength;
    int flushes; // the writer's hand-overs when the start tag was written
};

// Writes one node that is not an element (or an entity reference: those are walked by `write`).
void writeLeaf(Writer &out, const QDomNode &node);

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
            startTag(out, e, nameStart, nameLength);
            const QDomNode child = e.firstChild();
            if (child.isNull()) {
                out.put("/>");
            } else {
                out.put('>');
                open.append({node, nameStart, nameLength, out.flushes});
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

// A node's identity: the address of its private part, which QDomNode keeps for its subclasses. The
// cache holds a handle on every node it names, so no other node can take that address meanwhile.
class NodeRef : public QDomNode {
public:
    explicit NodeRef(const QDomNode &n) : QDomNode(n) {}
    const void *id() const { return impl; }
};

} // namespace

struct SaveCache::Private {
    struct Entry {
        QDomNode node;
        const void *id = nullptr;
        QByteArray bytes;
        bool changed = false;
        int block = -1; // the block holding it
    };
    // The root's children in blocks: one child that is not kept, or up to kBlock kept elements in a
    // row, whose bytes are handed on joined in one piece. A save touches a block's bytes only when
    // something in it changed, and writes a few hundred pieces rather than one a person.
    static constexpr int kBlock = 64;
    struct Block {
        size_t from, to;  // its children
        bool kept;        // kept elements (else one other child, written anew every time)
        QByteArray bytes; // of kept elements, while not dirty
        bool dirty = true;
    };
    std::vector<Block> blocks; // made by the pass that walks the children
    QString tag;
    QDomDocument doc;           // the document the entries belong to
    std::vector<Entry> entries; // the kept elements, in document order as last written
    struct Child {
        QDomNode node;
        int entry; // the kept element's entry, -1 for any other child (written anew every time)
    };
    std::vector<Child> children; // the root element's children as last walked
    bool childrenKnown = false;  // they are still those (nothing named added, removed or moved)
    std::unordered_map<const void *, size_t> index; // an entry's place by node
    LeafCache leaves;
    int written = 0;
    int reused = 0;

    void reset()
    {
        entries.clear();
        children.clear();
        childrenKnown = false;
        blocks.clear();
        index.clear();
        leaves.leaves.clear();
        doc = QDomDocument();
    }
    void reindex()
    {
        index.clear();
        index.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            index.emplace(entries[i].id, i);
    }
};

const void *nodeIdentity(const QDomNode &node) { return NodeRef(node).id(); }

SaveCache::SaveCache(const QString &keptTag) : d(std::make_unique<Private>()) { d->tag = keptTag; }
SaveCache::~SaveCache() = default;
void SaveCache::clear() { d->reset(); }
int SaveCache::lastWritten() const { return d->written; }
int SaveCache::lastReused() const { return d->reused; }

void SaveCache::changed(const QDomNode &node)
{
    if (node.isNull())
        return;
    const QDomElement root = d->doc.documentElement();
    if (node == d->doc || node == root) {
        for (Private::Entry &e : d->entries)
            e.changed = true;
        d->blocks.clear();
        d->childrenKnown = false;
        return;
    }
    // Up to the child of the root element that holds the node.
    QDomNode top = node;
    for (QDomNode parent = top.parentNode(); !parent.isNull() && !(parent == root); parent = top.parentNode())
        top = parent;
    const auto it = d->index.find(NodeRef(top).id());
    if (it != d->index.end()) {
        Private::Entry &e = d->entries[it->second];
        e.changed = true;
        if (e.block >= 0 && size_t(e.block) < d->blocks.size())
            d->blocks[size_t(e.block)].dirty = true;
    } else
        d->childrenKnown = false; // a child the last pass did not see: a new one
}

void SaveCache::childrenChanged() { d->childrenKnown = false; }

Pieces serializePieces(const QDomDocument &doc, SaveCache &cache, bool trust)
{
    SaveCache::Private &c = *cache.d;
    if (!(c.doc == doc)) {
        c.reset();
        c.doc = doc;
        trust = false;
    }
    c.written = c.reused = 0;
    Pieces pieces;
    Writer out;
    out.leaves = &c.leaves;
    out.sink = &pieces;
    Writer element(4096);
    element.leaves = &c.leaves;
    const auto flush = [&] {
        if (out.size() > 0)
            pieces.append(out.takeCopy());
    };
    const QDomElement root = doc.documentElement();
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!(n == root) || c.tag.isEmpty()) {
            write(out, n);
            continue;
        }
        qsizetype nameStart = 0, nameLength = 0;
        const int flushes = out.flushes;
        startTag(out, root, nameStart, nameLength);
        const QByteArray name = flushes == out.flushes ? out.copyFrom(nameStart).left(nameLength) : root.tagName().toUtf8();
        if (root.firstChild().isNull()) {
            out.put("/>");
            continue;
        }
        out.put('>');
        // Trusted, with the root's children as the last pass left them: no walk through them. The
        // kept elements that were not named are taken again, the others written anew.
        if (trust && c.childrenKnown) {
            using Private = SaveCache::Private;
            for (Private::Block &block : c.blocks) {
                if (!block.kept) {
                    write(out, c.children[block.from].node);
                    continue;
                }
                const int count = int(block.to - block.from);
                if (!block.dirty) {
                    flush();
                    pieces.append(block.bytes);
                    c.reused += count;
                    continue;
                }
                qsizetype total = 0;
                for (size_t i = block.from; i < block.to; ++i) {
                    Private::Entry &e = c.entries[size_t(c.children[i].entry)];
                    if (e.changed) {
                        write(element, e.node);
                        e.bytes = element.takeCopy();
                        e.changed = false;
                        ++c.written;
                    } else {
                        ++c.reused;
                    }
                    total += e.bytes.size();
                }
                QByteArray joinedBlock;
                joinedBlock.reserve(total);
                for (size_t i = block.from; i < block.to; ++i)
                    joinedBlock.append(c.entries[size_t(c.children[i].entry)].bytes);
                block.bytes = joinedBlock;
                block.dirty = false;
                flush();
                pieces.append(block.bytes);
            }
            out.put("</");
            out.append(name);
            out.put('>');
            continue;
        }
        std::vector<SaveCache::Private::Child> children;
        children.reserve(c.children.size() + 16);
        std::vector<SaveCache::Private::Entry> kept;
        kept.reserve(c.entries.size() + 16);
        bool sameStart = true; // the kept elements so far are the first ones of the last pass, in order
        size_t hint = 0;
        for (NodeRef child(root.firstChild()); !child.isNull(); child = NodeRef(child.nextSibling())) {
            if (!child.isElement() || child.nodeName() != c.tag) {
                write(out, child);
                children.push_back({child, -1});
                continue;
            }
            const void *id = child.id();
            qsizetype at = -1;
            if (hint < c.entries.size() && c.entries[hint].id == id) {
                at = qsizetype(hint);
            } else {
                const auto found = c.index.find(id);
                if (found != c.index.end())
                    at = qsizetype(found->second);
            }
            if (sameStart && at != qsizetype(kept.size()))
                sameStart = false;
            QByteArray bytes;
            if (at >= 0 && trust && !c.entries[size_t(at)].changed) {
                bytes = c.entries[size_t(at)].bytes;
                ++c.reused;
            } else {
                write(element, child);
                bytes = element.takeCopy();
                ++c.written;
            }
            if (at >= 0)
                hint = size_t(at) + 1;
            flush();
            pieces.append(bytes);
            children.push_back({child, int(kept.size())});
            kept.push_back({child, id, bytes, false});
        }
        out.put("</");
        out.append(name);
        out.put('>');
        const size_t before = c.entries.size();
        c.entries = std::move(kept);
        c.children = std::move(children);
        c.childrenKnown = true;
        // The blocks, joined at the next trusted pass.
        c.blocks.clear();
        for (size_t i = 0; i < c.children.size(); ++i) {
            const int entry = c.children[i].entry;
            if (entry < 0) {
                c.blocks.push_back({i, i + 1, false, {}, true});
                continue;
            }
            SaveCache::Private::Block *last = c.blocks.empty() ? nullptr : &c.blocks.back();
            if (!last || !last->kept || last->to - last->from >= size_t(SaveCache::Private::kBlock))
                last = &c.blocks.emplace_back(SaveCache::Private::Block{i, i, true, {}, true});
            last->to = i + 1;
            c.entries[size_t(entry)].block = int(c.blocks.size() - 1);
        }
        if (!sameStart || c.entries.size() < before) {
            c.reindex();
        } else {
            for (size_t i = before; i < c.entries.size(); ++i)
                c.index.emplace(c.entries[i].id, i);
        }
    }
    flush();
    c.leaves.endPass();
    return pieces;
}

QByteArray joined(const Pieces &pieces)
{
    qsizetype total = 0;
    for (const QByteArray &p : pieces)
        total += p.size();
    QByteArray out;
    out.reserve(total);
    for (const QByteArray &p : pieces)
        out.append(p);
    return out;
}

bool sameBytes(const Pieces &a, const Pieces &b)
{
    qsizetype ai = 0, bi = 0, ao = 0, bo = 0; // piece and offset in it
    while (true) {
        while (ai < a.size() && ao == a[ai].size()) {
            ++ai;
            ao = 0;
        }
        while (bi < b.size() && bo == b[bi].size()) {
            ++bi;
            bo = 0;
        }
        if (ai == a.size() || bi == b.size())
            return ai == a.size() && bi == b.size();
        const qsizetype n = std::min(a[ai].size() - ao, b[bi].size() - bo);
        if (memcmp(a[ai].constData() + ao, b[bi].constData() + bo, size_t(n)) != 0)
            return false;
        ao += n;
        bo += n;
    }
}

namespace {

// Qt's DOM parser leaves out every text node that trims to nothing, Unicode spaces included, whereas
// a board drops only text made of XML white space (space, tab, CR, LF): a leaf holding a no-break
// space (chr(160), a separator of this program) or another Unicode space would lose its value.
//
// True when some text between a '>' and the next '<' is made of white space, Unicode spaces and
// references only, with at least one of the last two: the only text the parser can have dropped
// wrongly. A false alarm only costs the repair pass below.
bool mayHoldDroppedText(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while ((p = static_cast<const char *>(memchr(p, '>', size_t(end - p)))) != nullptr) {
        ++p;
        bool suspicious = false;
        while (p < end && *p != '<') {
            const auto c = static_cast<unsigned char>(*p);
            const auto at = [&](qsizetype i) { return p + i < end ? static_cast<unsigned char>(p[i]) : 0; };
            qsizetype n = 0; // length of a space or reference here, 0 for anything else
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++p;
                continue;
            } else if (c == '&') {
                const void *semi = memchr(p, ';', size_t(end - p));
                n = semi ? static_cast<const char *>(semi) - p + 1 : 0;
            } else if (c == 0xC2 && (at(1) == 0xA0 || at(1) == 0x85)) {
                n = 2; // U+00A0, U+0085
            } else if ((c == 0xE1 && at(1) == 0x9A && at(2) == 0x80)                          // U+1680
                       || (c == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A || at(2) == 0xA8 || at(2) == 0xA9
                                                          || at(2) == 0xAF) && at(2) >= 0x80) // U+2000..
                       || (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F)                       // U+205F
                       || (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80)) {                    // U+3000
                n = 3;
            } else if (c == 0xA0 || c == 0x85) {
                n = 1; // the same spaces in a file declared in a one-byte encoding
            }
            if (n == 0)
                break;
            suspicious = true;
            p += n;
        }
        if (suspicious && (p == end || *p == '<'))
            return true;
    }
    return false;
}

// Puts back the text nodes the parser left out, reading the same bytes with the same reader and
// following the document node by node. Anything that does not line up (a document type, entity
// references, a node that differs) stops the repair where it stands; what was put back until then
// stands in its right place.
void restoreDroppedText(QDomDocument &doc, const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    QDomNode parent = doc;
    QDomNode last; // the last child of `parent` met so far
    const auto next = [&] { return last.isNull() ? parent.firstChild() : last.nextSibling(); };
    const auto xmlWhiteSpace = [](QStringView t) {
        for (const QChar c : t) {
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        }
        return true;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            const QDomNode n = next();
            if (n.isProcessingInstruction() && n.toProcessingInstruction().target() == QLatin1String("xml"))
                last = n;
            break;
        }
        case QXmlStreamReader::StartElement: {
            const QDomNode n = next();
            if (!n.isElement() || n.nodeName() != reader.qualifiedName())
                return;
            parent = n;
            last = QDomNode();
            break;
        }
        case QXmlStreamReader::EndElement:
            last = parent;
            parent = parent.parentNode();
            break;
        case QXmlStreamReader::Characters: {
            const QDomNode n = next();
            if (reader.isCDATA()) {
                if (!n.isCDATASection())
                    return;
                last = n;
            } else if (n.isText() && !n.isCDATASection() && n.nodeValue() == reader.text()) {
                last = n;
            } else if (xmlWhiteSpace(reader.text())) {
                // white space between elements is not kept
            } else if (reader.text().trimmed().isEmpty()) {
                const QDomText text = doc.createTextNode(reader.text().toString());
                last = last.isNull() ? parent.insertBefore(text, QDomNode()) : parent.insertAfter(text, last);
            } else {
                return;
            }
            break;
        }
        case QXmlStreamReader::Comment: {
            const QDomNode n = next();
            if (!n.isComment())
                return;
            last = n;
            break;
        }
        case QXmlStreamReader::ProcessingInstruction: {
            const QDomNode n = next();
            if (!n.isProcessingInstruction())
                return;
            last = n;
            break;
        }
        case QXmlStreamReader::EndDocument:
            return;
        default:
            return; // document type, entity reference, error
        }
    }
}

// The depth of element nesting, read from the bytes without building anything; stops counting as
// soon as it passes `limit`. Comments, CDATA sections, processing instructions, declarations and
// quoted attribute values are skipped; text that is not well-formed is left to the parser.
int nestingDepth(const QByteArray &bytes, int limit)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    const auto skipPast = [&](const char *from, const char *marker, size_t n) -> const char * {
        for (const char *q = from; q + n <= end; ++q) {
            q = static_cast<const char *>(memchr(q, marker[0], size_t(end - q)));
            if (!q || q + n > end)
                return end;
            if (memcmp(q, marker, n) == 0)
                return q + n;
        }
        return end;
    };
    int depth = 0;
    int deepest = 0;
    while ((p = static_cast<const char *>(memchr(p, '<', size_t(end - p)))) != nullptr) {
        ++p;
        if (p == end)
            break;
        if (*p == '/') {
            --depth;
            p = skipPast(p, ">", 1);
        } else if (*p == '?') {
            p = skipPast(p, "?>", 2);
        } else if (end - p >= 3 && memcmp(p, "!--", 3) == 0) {
            p = skipPast(p + 3, "-->", 3);
        } else if (end - p >= 8 && memcmp(p, "![CDATA[", 8) == 0) {
            p = skipPast(p + 8, "]]>", 3);
        } else if (*p == '!') {
            p = skipPast(p, ">", 1); // a declaration; one with an internal subset is refused by the parser
        } else {
            char quote = 0;
            char last = 0;
            for (; p < end; ++p) {
                if (quote) {
                    if (*p == quote)
                        quote = 0;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '>') {
                    break;
                }
                if (!quote && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                    last = *p;
            }
            if (last != '/' && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        }
        if (p == end)
            break;
    }
    return deepest;
}

} // namespace

bool parse(QDomDocument &doc, const QByteArray &bytes, const QString &url, ParseError *error)
{
    bool onlySpace = true;
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            onlySpace = false;
            break;
        }
    }
    if (onlySpace) {
        fail(error, url, QStringLiteral("Le document ne contient aucun élément racine."), ErrNoRootElement, 1, 1);
        return false;
    }
    // A board is a few levels deep. A document nested far deeper is refused before anything is built
    // from it: no reader, writer or destructor of the program ever walks such a tree.
    if (nestingDepth(bytes, kMaxDepth) > kMaxDepth) {
        fail(error, url,
             QStringLiteral("Le document est imbriqué sur plus de %1 niveaux : ce n'est pas un document valide.")
                 .arg(kMaxDepth),
             ErrNotWellFormed);
        return false;
    }
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(bytes, &message, &line, &column)) {
        // The parser's own text is English: the message says its cause in French.
        fail(error, url, FileErrors::sentence(ParserErrors::xmlCause(message)), ErrNotWellFormed, line, column);
        return false;
    }
    if (parsed.documentElement().isNull()) {
        fail(error, url, QStringLiteral("Le document ne contient aucun élément racine."), ErrNoRootElement, line,
             column);
        return false;
    }
    if (mayHoldDroppedText(bytes))
        restoreDroppedText(parsed, bytes);
    doc = parsed;
    return true;
}

bool load(QDomDocument &doc, const QString &path, ParseError *error)
{
    const QString url = urlOf(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        fail(error, url, QStringLiteral("Le fichier spécifié est introuvable."), ErrFileNotFound);
        return false;
    }
    QFile f(path);
    // Regular files only: reading a FIFO or a device would block or never end.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        fail(error, url, QStringLiteral("Accès refusé."), ErrAccessDenied);
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        fail(error, url, QStringLiteral("Accès refusé."), ErrAccessDenied);
        return false;
    }
    return parse(doc, bytes, url, error);
}

QByteArray serialize(const QDomDocument &doc)
{
    Writer out;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        write(out, n);
    return out.take();
}

namespace {
int g_savesWritten = 0;
}

bool save(const QDomDocument &doc, const QString &path, QString *errorText)
{
    return saveBytes(serialize(doc), path, errorText);
}

bool savePieces(const Pieces &pieces, const QString &path, QString *errorText)
{
    if (!FileErrors::writeWhole(path, pieces, errorText))
        return false;
    ++g_savesWritten;
    return true;
}

bool saveBytes(const QByteArray &bytes, const QString &path, QString *errorText)
{
    if (!FileErrors::writeWhole(path, bytes, errorText))
        return false;
    ++g_savesWritten;
    return true;
}

int savesWritten() { return g_savesWritten; }

void setAttributeOrder(const QString &tag, const QStringList &order) { attributeOrders().insert(tag, order); }

} // namespace ombrix::XmlDocument
