#pragma once
#include <functional>
// XML documents as the program keeps its board files: loaded with the cause (in French), error code,
// line and column when they cannot be read; saved with the declaration `<?xml version="1.0"?>`
// (no encoding named, so UTF-8), no whitespace between elements, through a temporary file that is
// renamed into place, so that a failed or interrupted save leaves the previous file whole.
#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/files/FileIdentity.h"

namespace ombrix::XmlDocument {

// Error codes reported for a document that cannot be loaded (shown in hexadecimal by the callers).
enum ErrorCode : quint32 {
    ErrFileNotFound = 0x800C0005u,   // the file does not exist
    ErrAccessDenied = 0x80070005u,   // the file exists but cannot be read (or is a folder)
    ErrNoRootElement = 0xC00CE558u,  // the file is empty or holds no element
    ErrNotWellFormed = 0xC00CE500u,  // any other well-formedness error of the parser
};

// The deepest nesting of elements a document may have; a deeper one is refused as not well-formed.
constexpr int kMaxDepth = 256;

struct ParseError {
    QString url;           // the address of the document as the parser names it (file:// URL)
    QString reason;        // the cause in French ("Fichier tronqué."), one line, ending with a line break
    quint32 errorCode = 0; // one of ErrorCode
    int line = 0;          // 1-based position of the error in the file; 0 when not a parse error
    int column = 0;
    // The code as 8 upper-case hexadecimal digits.
    QString errorCodeHex() const;
};

// A long text of a document as it was read (a value of megabytes, a column's value list), the very
// string the document holds, and whether it is an attribute's value.
struct ReadLongText {
    QString text;
    bool attribute = false;
};

// Reads `path` into `doc`. On failure returns false, fills `error` (when given) and leaves `doc`
// exactly as it was. Text made only of XML white space (space, tab, CR, LF) is not kept; text made of
// other spaces (a no-break space) is. With `bytes`, the file's bytes as read are given there too; with
// `longTexts`, the document's long texts (none when the file was read without setting them aside).
bool load(QDomDocument &doc, const QString &path, ParseError *error = nullptr, QByteArray *bytes = nullptr,
          QList<ReadLongText> *longTexts = nullptr);
// Parses bytes (same rules as load; `url` only names the source in the error).
bool parse(QDomDocument &doc, const QByteArray &bytes, const QString &url, ParseError *error = nullptr);

// The bytes of a saved document: an `xml` processing instruction as it stands in the document,
// every node with no indentation and no line break added, UTF-8.
QByteArray serialize(const QDomDocument &doc);
// `text` as a saved document holds it, so that what is shown is what a reopened board shows: the
// characters that XML cannot carry (control characters other than tab, line feed and carriage
// return, lone surrogates, U+FFFE and U+FFFF), which the saved document leaves out, left out.
QString storable(const QString &text);

// A saved document in pieces, written one after the other: their concatenation is serialize(doc).
using Pieces = QList<QByteArray>;
// The bytes of pieces joined (tests and comparisons), and whether two lists hold the same bytes
// wherever their pieces are cut.
QByteArray joined(const Pieces &pieces);
bool sameBytes(const Pieces &a, const Pieces &b);

// What a document's last serialisation made, kept so that the next one writes again only what
// changed: the bytes of each child of the root element named `keptTag` (a board's persons), by
// node, and the escaped form of long texts (a column's value list) by the text's own storage.
//
// A long text is taken from the cache only while the node still holds the very same string storage
// (the cache shares it, so it cannot have been changed in place): that part needs no care from the
// callers. A kept element's bytes are taken again only when serializePieces is told it may trust
// the cache and the element was not named to changed() since: whoever changes anything inside such
// an element, or adds, removes or moves a child of the root element, must say so, or serialise
// without trusting the cache. A trusted pass does not walk the root's children again.
class SaveCache {
public:
    explicit SaveCache(const QString &keptTag);
    ~SaveCache();
    SaveCache(const SaveCache &) = delete;
    SaveCache &operator=(const SaveCache &) = delete;

    // Forgets everything kept.
    void clear();
    // Escapes the texts of a megabyte or more among the long texts of `doc`, just read, so that its
    // first save takes them from here: a value of megabytes is escaped as the board is read rather
    // than at the first output's save.
    void keepLongTexts(const QDomDocument &doc, const QList<ReadLongText> &texts);
    // `node` or something inside it changed (or is about to): the kept element holding it is written
    // anew. The document element or the document itself: every element is.
    void changed(const QDomNode &node);
    // A child of the root element was added, removed or moved: the next pass walks them again. A
    // child named to changed() that the last pass did not see counts as added.
    void childrenChanged();

    // Of the last serialisation: kept elements written anew and taken from the cache.
    int lastWritten() const;
    int lastReused() const;

    struct Private;

private:
    friend Pieces serializePieces(const QDomDocument &doc, SaveCache &cache, bool trust);
    std::unique_ptr<Private> d;
};

// A node's identity for indexes: the same for every handle on one node, and not taken by another
// node while a handle on this one lives.
const void *nodeIdentity(const QDomNode &node);

// serialize(doc) in pieces, keeping in `cache` what the next call may take again. With `trust`
// false every kept element is written anew (and kept); with `trust` true the elements that were
// not named to changed() since the last call are taken from the cache.
Pieces serializePieces(const QDomDocument &doc, SaveCache &cache, bool trust);

// Elements named `tag` are written with the attributes named in `order` first, in that order (those
// the element has), then their other attributes as the DOM lists them. The DOM keeps no attribute
// order, so a file format that fixes one registers it here once.
void setAttributeOrder(const QString &tag, const QStringList &order);

// Writes serialize(doc) to `path` through a temporary file in the same folder and a rename.
// Returns false (and a reason in `errorText`) when the file cannot be written; the previous file,
// if any, is then unchanged.
bool save(const QDomDocument &doc, const QString &path, QString *errorText = nullptr);
// The same with the bytes of serialize() already made.
bool saveBytes(const QByteArray &bytes, const QString &path, QString *errorText = nullptr);
// Writes pieces to `path` in the same way (a temporary file, fsync, a rename). `placed`, when
// given, receives what the new file was as it took its name (device, inode, size, times).
bool savePieces(const Pieces &pieces, const QString &path, QString *errorText = nullptr,
                FileIdentity *placed = nullptr);
// As savePieces, asking `mayPlace` once the new file is written and flushed, just before it takes
// the name: when it answers false nothing is placed, the previous file stays as it is, and false is
// returned with `*stopped` set (and no `errorText`).
bool savePiecesChecked(const Pieces &pieces, const QString &path, const std::function<bool()> &mayPlace, bool *stopped,
                       QString *errorText = nullptr, FileIdentity *placed = nullptr);
// The number of documents written by save(), saveBytes() and savePieces() so far in this run (the benchmarks
// report it).
int savesWritten();

} // namespace ombrix::XmlDocument
