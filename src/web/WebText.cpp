/*
 * Turns plain text into the forms an exported web page needs: page file names, index letters, HTML
 * text, link addresses, script strings, mailto parts and finally the bytes of the page. Each
 * converter reads its input once, character by character, and returns a new string, so none may be
 * run twice over the same text. pageBytes comes last, on the finished page: it changes the
 * encoding only and leaves markup characters as they are, so data must have gone through htmlText
 * before.
 */
#include "web/WebText.h"

#include "core/routines/StringRoutines.h"
#include "platform/Win1252.h"

namespace ombrix::web {

// Lower-cases and strips accents before replacing punctuation, then keeps one underscore of each
// run: "Dupont, Jean" becomes "dupont__jean", then "dupont_jean". Dots are kept.
QString HTML_Nom_Page(const QString &text)
{
    QString s = composedText(text).toLower();
    Supprime_Accents(s);
    static const QString replaced = QStringLiteral("\u00A0 -,;\\/'<>?*|:\"");
    for (QChar c : replaced)
        s.replace(c, QLatin1Char('_'));
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == u'_' && out.endsWith(u'_'))
            continue;
        out += c;
    }
    return out;
}

// Gives the index letter, A to Z, or "_" for a blank name or one starting with a digit or sign.
QString nameLetter(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QStringLiteral("_");
    QString first = t.left(1);
    Supprime_Accents(first);
    QChar c = first.at(0);
    // Catches what Supprime_Accents left outside ASCII. Ligatures have no canonical decomposition
    // and need their own cases; Ñ decomposes to N plus a tilde, and the N is taken.
    if (c.unicode() >= 0x80) {
        const char16_t u = c.unicode();
        if (u == 0x152 || u == 0x153)          // Œ œ
            c = u'O';
        else if (u == 0xC6 || u == 0xE6)       // Æ æ
            c = u'A';
        else if (const QString d = c.decomposition(); !d.isEmpty())
            c = d.at(0);                      // Ñ, Ý, Ÿ ...
    }
    c = c.toUpper();
    if (c.unicode() >= 'A' && c.unicode() <= 'Z')
        return QString(c);
    return QStringLiteral("_");
}

// The apostrophe is not escaped, so an attribute holding this text must be in double quotes.
QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// Writes every UTF-8 byte as % and two upper-case hex digits, zero-padded: é gives %C3%A9, a tab
// %09.
void percent(QString &out, const QString &piece)
{
    const QByteArray utf8 = piece.toUtf8();
    for (unsigned char b : utf8)
        out += QStringLiteral("%%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
}

bool unreserved(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
           || u == '.' || u == '~';
}

} // namespace

// Encodes "%", "#" and "?" so they stay part of the file name, and ":" so that no scheme is read
// into it. Letters beyond ASCII stay: "Été 1#2.jpg" gives "Été%201%232.jpg", or "Été 1%232.jpg"
// with keepSpaces.
QString relativeAddress(const QString &path, bool keepSpaces)
{
    static const QString kept = QStringLiteral("-_.~/!$()*+,;=@");
    QString out;
    out.reserve(path.size() + 8);
    for (QChar c : path) {
        const char16_t u = c.unicode();
        if (u == ' ' && keepSpaces)
            out += c;
        else if (u >= 0x80 ? (u != 0x2028 && u != 0x2029 && !c.isSpace())
                           : ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                              || kept.contains(c)))
            out += c;
        else
            percent(out, QString(c));
    }
    return out;
}

QString scriptLinkString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The backslash is doubled, so one in the data cannot cancel the escape of a following
        // quote.
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u == '\'')
            out += QLatin1String("\\'");
        else if (u == '%')
            out += QLatin1String("%25");
        else if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029)
            continue;
        else
            out += c;
    }
    return out;
}

QString mailAddress(const QString &addresses)
{
    QString out;
    for (QChar c : addresses) {
        // "@", ";" and "+" stay readable in the address part; mailSubject encodes them too, along
        // with "&", which would start another mailto field.
        if (unreserved(c) || c == u'@' || c == u';' || c == u'+')
            out += c;
        else
            percent(out, QString(c));
    }
    return out;
}

QString mailSubject(const QString &subject)
{
    QString out;
    for (QChar c : subject) {
        if (unreserved(c))
            out += c;
        else
            percent(out, QString(c));
    }
    return out;
}

QString dataWebLink(const QString &text)
{
    const QString t = text.trimmed();
    const QString low = t.toLower();
    // The lower-case copy serves the comparison only; the link keeps its own case. Text with none
    // of the three beginnings gives an empty string, meaning no link.
    if (low.startsWith(QLatin1String("http://")) || low.startsWith(QLatin1String("https://")))
        return t;
    if (low.startsWith(QLatin1String("www")))
        return QStringLiteral("http://") + t;
    return QString();
}

QByteArray pageBytes(const QString &page)
{
    const QString text = composedText(page);
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            // Steps over the low surrogate, already counted in cp; U+1F600 comes out once, as
            // "&#128512;".
            ++i;
        } else {
            // A negative code means the character has no Windows-1252 byte, and a numeric
            // reference is written instead: é is one byte, Ω becomes "&#937;".
            const int code = Win1252::code(c);
            if (code >= 0) {
                out += char(code);
                continue;
            }
        }
        out += "&#" + QByteArray::number(uint(cp)) + ';';
    }
    return out;
}

QByteArray PageText::bytes() const
{
    return pageBytes(m_text);
}

} // namespace ombrix::web
