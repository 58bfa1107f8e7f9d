/*
 * Supplies the text and number conversions that the settings and font readers build on. Stored
 * texts go through the separator routines to become CR LF lines and back. Stored numbers are
 * usually tested with isNumericText, then read by leadingNumber or numericValue and rounded. Those
 * two readers treat a comma differently, so swapping one for the other changes results. The
 * functions keep no state and return new values, leaving their arguments untouched.
 */
#include "outputs/toolkit/PrintText.h"

#include <cmath>

namespace ombrix::print {

// For a text made of spaces, b runs up to e, the second loop does not start, and the result is
// empty.
QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

// Each character is replaced in place by a single one, so the length and the positions in the text
// stay the same.
QString removeAccents(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 192 || u > 252)
            continue;
        char16_t r = 0;
        if (u <= 198)
            r = u'A';
        else if (u == 199)
            r = u'C';
        else if (u >= 200 && u <= 203)
            r = u'E';
        else if (u >= 204 && u <= 207)
            r = u'I';
        else if (u >= 210 && u <= 214)
            r = u'O';
        else if (u >= 217 && u <= 220)
            r = u'U';
        else if (u >= 224 && u <= 229)
            r = u'a';
        else if (u == 231)
            r = u'c';
        else if (u >= 232 && u <= 235)
            r = u'e';
        else if (u >= 236 && u <= 239)
            r = u'i';
        else if (u >= 240 && u <= 246)
            r = u'o';
        else if (u >= 249 && u <= 252)
            r = u'u';
        // r stays 0 for codes inside the range that match no branch, such as 215, the
        // multiplication sign; those characters are kept.
        if (r)
            c = QChar(r);
    }
    return out;
}

QStringList splitNonEmpty(const QString &text, const QString &separator)
{
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::SkipEmptyParts);
}

QStringList splitKeepEmpty(const QString &text, const QString &separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

QString crlfToSeparator(const QString &text, QChar separator)
{
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    if (lines.size() < 2)
        return text;
    bool anyBeforeLast = false;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            anyBeforeLast = true;
    // A text with content only in its last line, such as CR LF followed by "B", is returned with
    // its CR LF intact.
    if (!anyBeforeLast)
        return text;
    // Only one empty last line goes: "A", CR LF, "B", CR LF becomes "A", separator, "B", while a
    // second trailing CR LF would leave a separator at the end.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(separator);
}

// Not an exact inverse of crlfToSeparator: spaces around each line are lost and a dropped last
// line does not come back. An empty text stays empty.
QString separatorToCrlf(const QString &text, QChar separator)
{
    QStringList lines = text.split(separator, Qt::KeepEmptyParts);
    for (QString &l : lines)
        l = trimBlanks(l);
    return lines.join(QStringLiteral("\r\n"));
}

// Reads as far as it can and ignores the rest: "12.5 mm" gives 12.5, "8,25" gives 8 and "&HFF"
// gives 255.
double leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (i < n && isBlank(text.at(i)))
        ++i;
    if (i + 1 < n && text.at(i) == QLatin1Char('&') && text.at(i + 1).toUpper() == QLatin1Char('H')) {
        i += 2;
        qint64 v = 0;
        int digits = 0;
        while (i < n && digits < 16) {
            const int d = QString(text.at(i)).toInt(nullptr, 16);
            const bool ok = text.at(i).isDigit() || (text.at(i).toUpper() >= QLatin1Char('A') && text.at(i).toUpper() <= QLatin1Char('F'));
            if (!ok)
                break;
            v = v * 16 + d;
            ++i;
            ++digits;
        }
        // Up to eight digits read as a signed 32-bit value, as colour numbers are written.
        if (digits <= 8)
            return double(qint32(quint32(v)));
        return double(v);
    }
    QString num;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        num += text.at(i++);
    bool dot = false;
    bool digit = false;
    while (i < n) {
        const QChar c = text.at(i);
        // QChar::isDigit also accepts digits of other scripts, hence the extra limit to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digit = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += c;
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point has no digit and gives 0.
    if (!digit)
        return 0.0;
    return num.toDouble();
}

// One separator is allowed, anywhere: "1,5" and "5." pass, while "1.2.3", "1e3", "&HFF" and an
// empty text fail.
bool isNumericText(const QString &text)
{
    const QString t = trimBlanks(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    bool sep = false;
    for (; i < n; ++i) {
        const QChar c = t.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9')
            ++digits;
        else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !sep)
            sep = true;
        else
            return false;
    }
    return digits > 0;
}

double numericValue(const QString &text)
{
    QString t = trimBlanks(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

// nearbyint follows the current floating-point rounding mode; the half-to-even result relies on
// the default one. 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

} // namespace ombrix::print
