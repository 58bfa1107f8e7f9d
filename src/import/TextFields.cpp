/*
 * Cuts lines into fields and converts between mapping cells and field numbers, keeping no state
 * between calls. Errors in a cut come back inside the LineCut, so callers check `ok` before using
 * the fields.
 */
#include "import/TextFields.h"

#include <cmath>
#include <limits>

namespace ombrix::import {

namespace {
constexpr int kMaxPosition = 32767;

// The fields already cut are dropped: a failed cut carries only its error.
LineCut failure(int number, const char *description)
{
    LineCut c;
    c.ok = false;
    c.errorNumber = number;
    c.errorDescription = QString::fromUtf8(description);
    return c;
}
} // namespace

LineCut cutLine(const QString &line, const QString &separator, int maxFields)
{
    LineCut cut;
    qsizetype start = 0;
    const qsizetype n = line.size();
    for (;;) {
        qsizetype pos;
        if (separator.isEmpty())
            pos = start < n ? start : -1;
        else
            pos = line.indexOf(separator, start);
        if (pos < 0)
            break;
        if (pos + 1 > kMaxPosition)
            return failure(6, "Dépassement de capacité");
        if (cut.fields.size() >= maxFields)
            return failure(9, "L'indice n'appartient pas à la sélection");
        cut.fields.append(line.mid(start, pos - start));
        // Moves on by one character whatever the separator's length: "a;;b" cut at ";;" gives "a"
        // and ";b". QString::count also counts overlapping matches, so countFields agrees with
        // this for a separator that is not empty.
        start = pos + 1;
    }
    // The last field needs the same check as the others: with a limit of 3, "a;b;c;d" passes the
    // loop with three fields and fails here.
    if (cut.fields.size() >= maxFields)
        return failure(9, "L'indice n'appartient pas à la sélection");
    cut.fields.append(line.mid(start));
    return cut;
}

int countFields(const QString &line, const QString &separator)
{
    if (line.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    // Every field counts, the empty ones too: a first person without e-mail still has that field.
    return int(line.count(separator)) + 1;
}

int countColumnsInLines(const QStringList &lines, const QString &separator)
{
    for (const QString &l : lines)
        if (!l.isEmpty())
            return countFields(l, separator);
    return 0;
}

int numberAtTextStart(const QString &text, bool *overflow)
{
    if (overflow)
        *overflow = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        number.append(text.at(i++));
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(c);
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number.append(c);
            point = true;
        } else {
            break;
        }
    }
    // A sign or a point without digits is no number, so "-" and "." give 0 without overflow.
    if (!digits)
        return 0;
    // "2.5" gives 2 and "3.5" gives 4. The range is tested after rounding, and "40000" returns
    // 32767 with `overflow` set.
    const double v = std::nearbyint(number.toDouble()); // halves to the even neighbour
    if (v > std::numeric_limits<qint16>::max() || v < std::numeric_limits<qint16>::min()) {
        if (overflow)
            *overflow = true;
        return v > 0 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint16>::min();
    }
    return int(v);
}

int fieldOfText(const QString &text)
{
    if (text.trimmed().compare(QStringLiteral("(aucune colonne)"), Qt::CaseInsensitive) == 0)
        return 0;
    const qsizetype at = text.indexOf(QString::fromUtf8("n°"));
    if (at < 0)
        return 0;
    bool overflow = false;
    const int k = numberAtTextStart(text.mid(at + 2), &overflow);
    // An overflowing number counts as no field, not as field 32767, and so does a negative one.
    return overflow || k < 0 ? 0 : k;
}

// fieldOfText reads this text back: 3 gives "Champ n°3", which gives 3 again.
QString fieldText(int field)
{
    return field <= 0 ? QStringLiteral("(aucune colonne)") : QString::fromUtf8("Champ n°") + QString::number(field);
}

} // namespace ombrix::import
