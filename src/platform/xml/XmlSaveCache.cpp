// The save cache of the XML board document (the persons' bytes taken again when they did not
// change, handed on in pieces) and the saves of a document to its file.
#include "platform/files/FileErrors.h"
#include "platform/files/SafeFile.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlWriter.h"

#include <utility>

namespace ombrix::XmlDocument {

using namespace detail;

namespace {

// A node's identity: the address of its private part, which QDomNode keeps for its subclasses. The
// cache holds a handle on every node it names, so no other node can take that address meanwhile.
class NodeRef : public QDomNode {
public:
    explicit NodeRef(const QDomNode &n) : QDomNode(n) {}
    const void *id() const { return impl; }
};

// Pieces gathered into a list: short ones joined, so that a board of thousands of persons is not
// written in thousands of pieces, and long ones (a long text's kept bytes) handed on shared, never
// copied.
class PieceJoin {
public:
    explicit PieceJoin(Pieces &into) : m_into(into) {}
    ~PieceJoin() { flush(); }
    PieceJoin(const PieceJoin &) = delete;
    PieceJoin &operator=(const PieceJoin &) = delete;

    void add(const QByteArray &piece)
    {
        if (piece.size() < kShared) {
            m_joined.append(piece);
            return;
        }
        flush();
        m_into.append(piece);
    }
    void add(const Pieces &pieces)
    {
        for (const QByteArray &p : pieces)
            add(p);
    }
    void flush()
    {
        if (!m_joined.isEmpty())
            m_into.append(std::exchange(m_joined, QByteArray()));
    }

private:
    static constexpr qsizetype kShared = 1 << 16;
    Pieces &m_into;
    QByteArray m_joined;
};

// What `element` holds of the element just written into it: the pieces it handed to its sink, then
// its own bytes; the writer starts again empty.
Pieces takeElement(Writer &element)
{
    Pieces made = std::exchange(*element.sink, Pieces());
    if (element.size() > 0)
        made.append(element.takeCopy());
    return made;
}

} // namespace

struct SaveCache::Private {
    struct Entry {
        QDomNode node;
        const void *id = nullptr;
        Pieces bytes; // a long text inside shared with the leaf cache, not copied
        bool changed = false;
        int block = -1; // the block holding it
    };
    // The root's children in blocks: one child that is not kept, or up to kBlock kept elements in a
    // row, whose bytes are handed on joined (a long text's bytes stay a piece of their own). A save touches a block's bytes only when
    // something in it changed, and writes a few hundred pieces rather than one a person.
    static constexpr int kBlock = 64;
    struct Block {
        size_t from, to;  // its children
        bool kept;        // kept elements (else one other child, written anew every time)
        Pieces bytes; // of kept elements, while not dirty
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

void SaveCache::keepLongTexts(const QDomDocument &doc, const QList<ReadLongText> &texts)
{
    if (!(d->doc == doc)) {
        d->reset();
        d->doc = doc;
    }
    // A text below a megabyte is escaped at the save in milliseconds: only larger ones are worth
    // the time of the read.
    constexpr qsizetype kWorthKeeping = qsizetype(1) << 20;
    for (const ReadLongText &t : texts)
        if (t.text.size() >= kWorthKeeping)
            detail::keepEscaped(d->leaves, t.text, t.attribute);
}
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
    Pieces elementSink;
    element.sink = &elementSink;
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
                    pieces += block.bytes;
                    c.reused += count;
                    continue;
                }
                for (size_t i = block.from; i < block.to; ++i) {
                    Private::Entry &e = c.entries[size_t(c.children[i].entry)];
                    if (e.changed) {
                        write(element, e.node);
                        e.bytes = takeElement(element);
                        e.changed = false;
                        ++c.written;
                    } else {
                        ++c.reused;
                    }
                }
                Pieces joinedBlock;
                {
                    PieceJoin join(joinedBlock);
                    for (size_t i = block.from; i < block.to; ++i)
                        join.add(c.entries[size_t(c.children[i].entry)].bytes);
                }
                block.bytes = joinedBlock;
                block.dirty = false;
                flush();
                pieces += block.bytes;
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
            Pieces bytes;
            if (at >= 0 && trust && !c.entries[size_t(at)].changed) {
                bytes = c.entries[size_t(at)].bytes;
                ++c.reused;
            } else {
                write(element, child);
                bytes = takeElement(element);
                ++c.written;
            }
            if (at >= 0)
                hint = size_t(at) + 1;
            flush();
            pieces += bytes;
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
int g_savesWritten = 0;
}

bool save(const QDomDocument &doc, const QString &path, QString *errorText)
{
    return saveBytes(serialize(doc), path, errorText);
}

bool savePieces(const Pieces &pieces, const QString &path, QString *errorText, FileIdentity *placed)
{
    if (!FileErrors::writeWhole(path, pieces, errorText, false, AtLink::Follow, placed))
        return false;
    ++g_savesWritten;
    return true;
}

bool savePiecesChecked(const Pieces &pieces, const QString &path, const std::function<bool()> &mayPlace, bool *stopped,
                       QString *errorText, FileIdentity *placed)
{
    if (stopped)
        *stopped = false;
    SafeFile file(path, AtLink::Follow);
    if (file.open() && file.write(pieces) && file.flush()) {
        if (mayPlace && !mayPlace()) {
            if (stopped)
                *stopped = true;
            file.discard();
            return false;
        }
        if (file.putInPlace()) {
            if (placed)
                *placed = file.placedAs();
            ++g_savesWritten;
            return true;
        }
    }
    if (errorText)
        *errorText = FileErrors::sentence(FileErrors::causeAt(file.path(), file.error()));
    return false;
}

bool saveBytes(const QByteArray &bytes, const QString &path, QString *errorText)
{
    if (!FileErrors::writeWhole(path, bytes, errorText))
        return false;
    ++g_savesWritten;
    return true;
}

int savesWritten() { return g_savesWritten; }

} // namespace ombrix::XmlDocument
