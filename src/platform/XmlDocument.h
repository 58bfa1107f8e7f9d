#pragma once
// XML documents as the program keeps its board files: loaded with the cause (in French), error code,
// line and column when they cannot be read; saved with the declaration `<?xml version="1.0"?>`
// (no encoding named, so UTF-8), no whitespace between elements, through a temporary file that is
// renamed into place, so that a failed or interrupted save leaves the previous file whole.
#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>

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

// Reads `path` into `doc`. On failure returns false, fills `error` (when given) and leaves `doc`
// exactly as it was. Text made only of XML white space (space, tab, CR, LF) is not kept; text made of
// other spaces (a no-break space) is.
bool load(QDomDocument &doc, const QString &path, ParseError *error = nullptr);
// Parses bytes (same rules as load; `url` only names the source in the error).
bool parse(QDomDocument &doc, const QByteArray &bytes, const QString &url, ParseError *error = nullptr);

// The bytes of a saved document: an `xml` processing instruction as it stands in the document,
// every node with no indentation and no line break added, UTF-8.
QByteArray serialize(const QDomDocument &doc);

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
// The number of documents written by save() and saveBytes() so far in this run (the benchmarks
// report it).
int savesWritten();

} // namespace ombrix::XmlDocument
