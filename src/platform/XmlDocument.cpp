#include "platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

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

void write(Writer &out, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement e = node.toElement();
        out.put('<');
        const qsizetype nameStart = out.size();
        out.utf8(e.tagName());
        const qsizetype nameLength = out.size() - nameStart;
        if (e.hasAttributes()) {
            const QDomNamedNodeMap attrs = e.attributes();
            for (int i = 0; i < attrs.count(); ++i) {
                const QDomAttr a = attrs.item(i).toAttr();
                out.put(' ');
                out.utf8(a.name());
                out.put("=\"");
                out.escaped(a.value(), true);
                out.put('"');
            }
        }
        QDomNode c = e.firstChild();
        if (c.isNull()) {
            out.put("/>");
            return;
        }
        out.put('>');
        for (; !c.isNull(); c = c.nextSibling())
            write(out, c);
        out.put("</");
        out.repeat(nameStart, nameLength);
        out.put('>');
        return;
    }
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
    case QDomNode::EntityReferenceNode:
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
            write(out, c);
        return;
    default:
        return; // document type and the like: a board file has none
    }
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
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    if (!parsed.setContent(bytes, &message, &line, &column)) {
        fail(error, url, message.isEmpty() ? QStringLiteral("Document XML mal formé.") : message, ErrNotWellFormed,
             line, column);
        return false;
    }
    if (parsed.documentElement().isNull()) {
        fail(error, url, QStringLiteral("Le document ne contient aucun élément racine."), ErrNoRootElement, line,
             column);
        return false;
    }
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
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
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

bool save(const QDomDocument &doc, const QString &path, QString *errorText)
{
    const QByteArray bytes = serialize(doc);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        if (errorText)
            *errorText = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (errorText)
            *errorText = f.errorString();
        return false;
    }
    return true;
}

} // namespace ombrix::XmlDocument
