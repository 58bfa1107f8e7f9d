/*
 * Text helpers built on a few shared steps: one replacement loop serves both replacing routines
 * and the removal of forbidden characters, and accent folding first goes through the composed
 * form. The stored-value routines turn CR LF lines into separated parts and back, dropping empty
 * parts at the start, so a round trip need not restore the original text. Column names are cleaned
 * one by one, and a multi-line text is cut into lines before that cleaning.
 */
#include "core/routines/StringRoutines.h"

#include <algorithm>

namespace ombrix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Replaces in place, resuming each search after the inserted replacement.
void replaceAll(QString &text, const QString &search, const QString &replacement)
{
    if (text.isEmpty() || search.isEmpty())
        return;
    qsizetype p = text.indexOf(search, 0, Qt::CaseSensitive);
    while (p >= 0) {
        text.replace(p, search.size(), replacement);
        // Skipping the inserted text is what ends the loop: replacing "a" by "aa" in "aba" gives
        // "aabaa", and the new letters are not searched again.
        p = text.indexOf(search, p + replacement.size(), Qt::CaseSensitive);
    }
}

} // namespace

void Remplace_Tout(QString &text, const QString &search, const QString &replacement)
{
    replaceAll(text, search, replacement);
}

QString Remplace_Chaine(const QString &text, const QString &search, const QString &replacement)
{
    QString out = text;
    replaceAll(out, search, replacement);
    return out;
}

QString composedText(const QString &text)
{
    // Below U+0300 (where the combining marks start) every character is already in composed form.
    // Read by blocks whose largest character is looked at once: a text of megabytes is checked at
    // the speed of memory.
    const char16_t *u = QStringView(text).utf16();
    const qsizetype n = text.size();
    constexpr qsizetype kBlock = 64;
    qsizetype i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        char16_t largest = 0;
        for (qsizetype k = 0; k < kBlock; ++k)
            largest = std::max(largest, u[i + k]);
        // Surrogates are above this bound too, so a text with characters beyond the basic plane
        // also goes through the full normalization.
        if (largest >= 0x300)
            return text.normalized(QString::NormalizationForm_C);
    }
    // The last characters, fewer than 64, that do not fill a block.
    for (; i < n; ++i)
        if (u[i] >= 0x300)
            return text.normalized(QString::NormalizationForm_C);
    return text;
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    // Stopping at b keeps the length from going negative: a text of spaces only gives an empty
    // view.
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

QStringView rightTrimmedBlanks(QStringView text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == u' ')
        --e;
    return text.first(e);
}

// Measures growing starts of the text and returns true at the first one over the limit; a start
// that fits proves nothing, so false can only come from measuring the whole text. `first` must not
// be negative, as it is used as an index.
bool measuresMoreThan(QStringView text, double limit, bool orEqual, qsizetype first,
                      const std::function<bool(QChar)> &cutBefore, const std::function<double(QStringView)> &width)
{
    const auto more = [&](double w) { return orEqual ? w >= limit : w > limit; };
    qsizetype length = first;
    while (length < text.size()) {
        qsizetype cut = length;
        // Moves the end forward to the next allowed cut. With `first` 10 and a cut allowed at 12,
        // 12 characters are measured and the next search begins at 24.
        while (cut < text.size() && !cutBefore(text[cut]))
            ++cut;
        // No cut is left before the end, so only the whole text remains to be measured.
        if (cut >= text.size())
            break;
        if (more(width(text.first(cut))))
            return true;
        // A text that begins with a break has an empty start: step past it, never stand still.
        length = std::max<qsizetype>(2 * cut, cut + 1);
    }
    return more(width(text));
}

bool sameIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

void Supprime_Car_Interdits(QString &text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : forbidden)
        if (text.contains(c))
            Remplace_Tout(text, QString(c), QString());
}

QChar foldAccent(QChar c)
{
    const char16_t u = c.unicode();
    // The ranges leave gaps on purpose for the result: Ñ (D1), Ø (D8) and Ý (DD) match none of
    // them and come back unchanged.
    if (u >= 0xC0 && u <= 0xC6) return u'A';
    if (u >= 0xC8 && u <= 0xCB) return u'E';
    if (u >= 0xCC && u <= 0xCF) return u'I';
    if (u >= 0xD2 && u <= 0xD6) return u'O';
    if (u >= 0xD9 && u <= 0xDC) return u'U';
    if (u >= 0xE0 && u <= 0xE5) return u'a';
    if (u >= 0xE8 && u <= 0xEB) return u'e';
    if (u >= 0xEC && u <= 0xEF) return u'i';
    if (u >= 0xF2 && u <= 0xF6) return u'o';
    if (u >= 0xF9 && u <= 0xFC) return u'u';
    if (u == 0xC7) return u'C';
    if (u == 0xE7) return u'c';
    return c;
}

void Supprime_Accents(QString &text)
{
    // foldAccent sees one character at a time and knows no combining marks, so "e" followed by
    // U+0301 must become "é" before the loop can turn it into "e".
    text = composedText(text);
    for (QChar &c : text)
        c = foldAccent(c);
}

void Tiret_Espace_to_Souligne(QString &text)
{
    text.replace(QLatin1Char('-'), QLatin1Char('_'));
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
}

void Minuscule_Initiale_Accentuee(QString &text)
{
    if (text.isEmpty())
        return;
    // Capitals 192..214 (Ð, Ñ and × excepted): some keep their accent, others lose it.
    static const char16_t lower[] = {
        u'à', u'a', u'â', u'ã', u'ä', u'a', u'a', u'ç', // À Á Â Ã Ä Å Æ Ç
        u'è', u'é', u'ê', u'ë', u'i', u'i', u'î', u'ï', // È É Ê Ë Ì Í Î Ï
        0,    0,    u'o', u'o', u'ô', u'õ', u'ö',       // Ð Ñ Ò Ó Ô Õ Ö
    };
    const char16_t u = text.at(0).unicode();
    // The range test keeps the index within the 23 entries, and a 0 entry means the letter stays.
    // È (C8) reads index 8 and gives "è"; Ð (D0) reads index 16 and is left alone.
    if (u >= 0xC0 && u <= 0xD6 && lower[u - 0xC0])
        text[0] = QChar(lower[u - 0xC0]);
}

QString CRLF_to_Separateur(const QString &text, const QString &separator)
{
    if (!text.contains(kCrLf))
        return text;
    QStringList lines = text.split(kCrLf);
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    // Only one empty line goes at the end, against all of them at the start: with ";", CR LF, "A",
    // CR LF, CR LF gives "A;".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(separator);
}

QString Separateur_to_CRLF(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return QString();
    QStringList parts = text.split(separator);
    for (QString &p : parts) {
        // Spaces only, as the trimming of the stored values always was (chr(160) is kept).
        qsizetype b = 0, e = p.size();
        while (b < e && p.at(b) == u' ')
            ++b;
        while (e > b && p.at(e - 1) == u' ')
            --e;
        p = p.mid(b, e - b);
    }
    // Runs after the trimming so that parts made of spaces count as empty: " ; a ;b" cut at ";"
    // gives "a" and "b". Empty parts in the middle or at the end stay, and a text of separators
    // only gives an empty result.
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts.join(kCrLf);
}

bool Tableau_Vide(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    default:
        return false;
    }
}

QString cleanColumnName(const QString &text)
{
    auto control = [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x2028) || c == QChar(0x2029);
    };
    qsizetype first = 0, last = text.size();
    while (first < last && control(text.at(first)))
        ++first;
    while (last > first && control(text.at(last - 1)))
        --last;
    QString out;
    out.reserve(last - first);
    for (qsizetype i = first; i < last; ++i) {
        // The character at `first` is never a control character, since the trimming stopped there,
        // so the look back at i - 1 below stays inside the kept range. "A", CR, LF, tab, "B" gives
        // "A B": only the CR follows a character that is not a control.
        const QChar c = text.at(i);
        if (!control(c))
            out += c;
        else if (!control(text.at(i - 1)))
            out += QLatin1Char(' '); // a run of them (CR LF) becomes one space
    }
    return out;
}

QStringList columnNameLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The paragraph separator ends a line here, while U+2028 does not: it stays in its line and
    // cleanColumnName turns it into a space or trims it at the ends.
    t.replace(QChar(0x2029), QLatin1Char('\n'));
    QStringList names;
    for (const QString &line : t.split(QLatin1Char('\n'))) {
        const QString name = cleanColumnName(line);
        // Tested after the cleaning, so a line holding only tabs is skipped, whereas one holding
        // ordinary spaces is kept as a name.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace ombrix
