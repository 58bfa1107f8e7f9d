#include "outputs/web/WebText.h"

#include "core/routines/StringRoutines.h"
#include "platform/xml/Win1252.h"

namespace ombrix::web {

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

QString nameLetter(const QString &name)
{
    const QStringView t = QStringView(name).trimmed(); // a view: no copy of a long name
    if (t.isEmpty())
        return QStringLiteral("_");
    QString first = t.left(1).toString();
    Supprime_Accents(first);
    QChar c = first.at(0);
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

void appendHtmlText(QString &out, QStringView text)
{
    // The runs between the four escaped characters are appended whole: a value of megabytes is
    // escaped at the speed of memory.
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    // A value of megabytes gets its room at once, with some to spare for the rest of its page, so
    // that the page is not copied again as it grows by half past it.
    if (n >= (1 << 20) && out.capacity() - out.size() < n)
        out.reserve(out.size() + n + (1 << 16));
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QLatin1StringView entity;
        switch (u[i]) {
        case '&': entity = QLatin1StringView("&amp;"); break;
        case '<': entity = QLatin1StringView("&lt;"); break;
        case '>': entity = QLatin1StringView("&gt;"); break;
        case '"': entity = QLatin1StringView("&quot;"); break;
        default: continue;
        }
        out.append(text.mid(from, i - from));
        out.append(entity);
        from = i + 1;
    }
    out.append(text.mid(from));
}

QString htmlText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    appendHtmlText(out, text);
    return out;
}

namespace {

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
    if (low.startsWith(QLatin1String("http://")) || low.startsWith(QLatin1String("https://")))
        return t;
    if (low.startsWith(QLatin1String("www")))
        return QStringLiteral("http://") + t;
    return QString();
}

QByteArray pageBytes(const QString &page)
{
    const QString text = composedText(page);
    const char16_t *u = QStringView(text).utf16();
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    qsizetype o = 0;
    const auto put = [&](char b) {
        if (o == out.size())
            out.resize(out.size() + out.size() / 2 + 16);
        out.data()[o++] = b;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            put(char(c));
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            cp = QChar::surrogateToUcs4(c, u[i + 1]);
            ++i;
        } else {
            const int code = Win1252::code(QChar(c));
            if (code >= 0) {
                put(char(code));
                continue;
            }
        }
        for (const char b : "&#" + QByteArray::number(uint(cp)) + ';')
            put(b);
    }
    out.truncate(o);
    return out;
}

namespace {
// Characters put before the text is encoded; a value longer than that is escaped by slices of it.
constexpr qsizetype kSettleAt = qsizetype(1) << 16;

// Where `text` may be cut before `at` (or at it) so that nothing composes across the cut: before a
// character below U+0300. `from` when there is no such place after it.
qsizetype safeCut(QStringView text, qsizetype from, qsizetype at)
{
    for (qsizetype i = at; i > from; --i)
        if (text[i].unicode() < 0x300)
            return i;
    return from;
}
} // namespace

void PageText::putText(QStringView text)
{
    qsizetype from = 0;
    while (text.size() - from > kSettleAt) {
        qsizetype cut = safeCut(text, from, from + kSettleAt);
        if (cut == from) {
            // No character below U+0300 in a whole slice (no space, no Latin letter): cut anyway,
            // never inside a surrogate pair.
            cut = from + kSettleAt;
            if (text[cut - 1].isHighSurrogate())
                --cut;
        }
        appendHtmlText(m_pending, text.sliced(from, cut - from));
        settle();
        from = cut;
    }
    appendHtmlText(m_pending, text.sliced(from));
    settle();
}

void PageText::settle()
{
    if (m_pending.size() < kSettleAt)
        return;
    const qsizetype cut = safeCut(m_pending, 0, m_pending.size() - 1);
    if (cut == 0)
        return;
    m_parts.append(pageBytes(m_pending.first(cut)));
    m_pending.remove(0, cut);
}

QString PageText::text() const
{
    QString out;
    for (const QByteArray &part : m_parts)
        out += Win1252::decode(part);
    return out + m_pending;
}

QByteArray PageText::bytes() const
{
    QByteArray out;
    for (const QByteArray &part : m_parts)
        out += part;
    return out + pageBytes(m_pending);
}

QList<QByteArray> PageText::take()
{
    QList<QByteArray> out = std::move(m_parts);
    out.append(pageBytes(m_pending));
    *this = PageText();
    return out;
}

} // namespace ombrix::web
