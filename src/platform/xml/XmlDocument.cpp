// The XML board document read: the parse with its French errors, the depth check made before
// anything is built, and the repair of the texts that the parser drops.
#include "platform/xml/XmlDocument.h"

#include "platform/files/FileErrors.h"
#include "platform/xml/ParserErrors.h"
#include "platform/xml/XmlLongValues.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <cstring>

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

// Whether the start tag whose bytes run from `tagStart` (after its "<") to `close` (its ">", or `end`
// when it has none) closes itself: its last byte outside quoted values, blanks aside, is "/".
bool closesItself(const char *tagStart, const char *close, const char *end)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (close < end) {
        // Whatever stands between the last quoted value and the ">" is outside quotes.
        const char *b = close;
        while (b > tagStart && blank(b[-1]))
            --b;
        return b > tagStart && b[-1] == '/';
    }
    // A tag cut short by the end of the bytes: read byte by byte, a quote left open to the end.
    char quote = 0;
    char last = 0;
    for (const char *p = tagStart; p < end; ++p) {
        if (quote) {
            if (*p == quote)
                quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        }
        if (!quote && !blank(*p))
            last = *p;
    }
    return last == '/';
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
            // Up to the ">" outside quoted values; the tag closes itself when its last byte before
            // it, blanks aside, is "/".
            const char *const tagStart = p;
            for (;;) {
                while (p < end && *p != '>' && *p != '"' && *p != '\'')
                    ++p;
                if (p == end || *p == '>')
                    break;
                const void *close = memchr(p + 1, *p, size_t(end - p - 1));
                p = close ? static_cast<const char *>(close) + 1 : end;
            }
            if (!closesItself(tagStart, p, end) && ++depth > deepest) {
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

namespace {

// The parse of `bytes`; with `setAside`, their long values are read beside the parser (see
// XmlLongValues.h), and a document the reduced bytes do not give whole is parsed again as it is.
bool parseBytes(QDomDocument &doc, const QByteArray &bytes, const QString &url, ParseError *error, bool setAside,
                QList<ReadLongText> *longTexts = nullptr)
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
    const detail::LongValues aside = setAside ? detail::setLongValuesAside(bytes) : detail::LongValues();
    const bool reduced = !aside.values.isEmpty();
    const QByteArray &read = reduced ? aside.reduced : bytes;
    // A board is a few levels deep. A document nested far deeper is refused before anything is built
    // from it: no reader, writer or destructor of the program ever walks such a tree. (The values
    // set aside hold no element.)
    if (nestingDepth(read, kMaxDepth) > kMaxDepth) {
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
    if (!parsed.setContent(read, &message, &line, &column)) {
        if (reduced)
            return parseBytes(doc, bytes, url, error, false); // the error where the whole bytes have it
        // The parser's own text is English: the message says its cause in French.
        fail(error, url, FileErrors::sentence(ParserErrors::xmlCause(message)), ErrNotWellFormed, line, column);
        return false;
    }
    if (parsed.documentElement().isNull()) {
        if (reduced)
            return parseBytes(doc, bytes, url, error, false);
        fail(error, url, QStringLiteral("Le document ne contient aucun élément racine."), ErrNoRootElement, line,
             column);
        return false;
    }
    if (mayHoldDroppedText(read))
        restoreDroppedText(parsed, read);
    if (reduced && !detail::putLongValuesBack(parsed, aside))
        return parseBytes(doc, bytes, url, error, false);
    doc = parsed;
    if (longTexts) {
        longTexts->clear();
        for (qsizetype k = 0; k < aside.values.size(); ++k)
            longTexts->append({aside.values[k], !aside.places[k].attribute.isEmpty()});
    }
    return true;
}

} // namespace

bool parse(QDomDocument &doc, const QByteArray &bytes, const QString &url, ParseError *error)
{
    return parseBytes(doc, bytes, url, error, true);
}

bool detail::parseWithoutSettingAside(QDomDocument &doc, const QByteArray &bytes, const QString &url,
                                      ParseError *error)
{
    return parseBytes(doc, bytes, url, error, false);
}

bool load(QDomDocument &doc, const QString &path, ParseError *error, QByteArray *bytesRead,
          QList<ReadLongText> *longTexts)
{
    if (longTexts)
        longTexts->clear();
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
    if (!parseBytes(doc, bytes, url, error, true, longTexts))
        return false;
    if (bytesRead)
        *bytesRead = bytes;
    return true;
}

} // namespace ombrix::XmlDocument
