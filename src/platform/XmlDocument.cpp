#include "platform/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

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

// Characters that XML 1.0 can carry. Anything else (control characters, lone surrogates) could not
// be read back, so it is left out of the file rather than making the whole board unreadable.
bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void escape(QString &out, const QString &text, bool attribute)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += text.at(++i);
            continue;
        }
        if (ch.isSurrogate() || !xmlChar(c))
            continue;
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (attribute)
                out += QLatin1String("&quot;");
            else
                out += ch;
            break;
        // A parser normalises these in attributes (and CR everywhere): references keep them.
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n':
            if (attribute)
                out += QLatin1String("&#10;");
            else
                out += ch;
            break;
        case '\t':
            if (attribute)
                out += QLatin1String("&#9;");
            else
                out += ch;
            break;
        default: out += ch;
        }
    }
}

void write(QString &out, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement e = node.toElement();
        out += QLatin1Char('<');
        out += e.tagName();
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            out += QLatin1Char(' ');
            out += a.name();
            out += QLatin1String("=\"");
            escape(out, a.value(), true);
            out += QLatin1Char('"');
        }
        if (!e.hasChildNodes()) {
            out += QLatin1String("/>");
            return;
        }
        out += QLatin1Char('>');
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
            write(out, c);
        out += QLatin1String("</");
        out += e.tagName();
        out += QLatin1Char('>');
        return;
    }
    case QDomNode::TextNode:
        escape(out, node.nodeValue(), false);
        return;
    case QDomNode::CDATASectionNode: {
        QString data = node.nodeValue();
        data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        out += QLatin1String("<![CDATA[") + data + QLatin1String("]]>");
        return;
    }
    case QDomNode::CommentNode:
        out += QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->");
        return;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        if (pi.target() == QLatin1String("xml")) {
            // The file is always written in UTF-8, so the declaration names the version only
            // (whatever quotes or encoding the loaded file's declaration had).
            out += QLatin1String("<?xml version=\"1.0\"?>");
            return;
        }
        out += QLatin1String("<?") + pi.target();
        if (!pi.data().isEmpty())
            out += QLatin1Char(' ') + pi.data();
        out += QLatin1String("?>");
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
    QString out;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        write(out, n);
    return out.toUtf8();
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
