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
class Writer {
public:
    Writer() { m_buf.resize(1 << 16); m_p = m_buf.data(); m_end = m_p + m_buf.size(); }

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
    out.escaped(value, true);
    out.put('"');
}

// An element whose children are being written: where its name stands in the output, for the end tag.
struct OpenElement {
    QDomNode node;
    qsizetype nameStart;
    qsizetype nameLength;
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
            out.put('<');
            const qsizetype nameStart = out.size();
            out.utf8(e.tagName());
            const qsizetype nameLength = out.size() - nameStart;
            if (e.hasAttributes()) {
                const QDomNamedNodeMap attrs = e.attributes();
                const auto &orders = attributeOrders();
                const auto ordered = orders.isEmpty() ? orders.cend() : orders.constFind(e.tagName());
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
            const QDomNode child = e.firstChild();
            if (child.isNull()) {
                out.put("/>");
            } else {
                out.put('>');
                open.append({node, nameStart, nameLength});
                node = child;
                descended = true;
            }
        } else if (node.isEntityReference() && !node.firstChild().isNull()) {
            open.append({node, -1, 0});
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
                out.repeat(done.nameStart, done.nameLength);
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
        out.escaped(node.nodeValue(), false);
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
