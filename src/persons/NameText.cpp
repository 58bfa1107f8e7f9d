/*
 * Edits person names and cell texts one UTF-16 unit at a time with stateless helpers, each taking
 * its input from its arguments alone.
 */
#include "persons/NameText.h"

namespace ombrix::persons {

QString trimSpaces(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    // Text with nothing to trim comes back as it is; spaces alone leave b equal to e, hence an
    // empty result.
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

void trimSpacesInPlace(QString &text)
{
    // The end goes first: a text of spaces only is then already empty, and the front removal
    // shifts only characters that stay.
    qsizetype e = text.size();
    while (e > 0 && text.at(e - 1) == QLatin1Char(' '))
        --e;
    text.truncate(e);
    qsizetype b = 0;
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    if (b > 0)
        text.remove(0, b);
}

// Written through the copy's pointer: one copy of a long text, not a check of it at each character.
QString upperChars(const QString &text)
{
    QString r = text;
    QChar *d = r.data();
    for (qsizetype i = 0; i < r.size(); ++i)
        d[i] = d[i].toUpper();
    return r;
}

// A letter outside the basic plane keeps its case, since each half of its surrogate pair maps to
// itself.
QString lowerChars(const QString &text)
{
    QString r = text;
    QChar *d = r.data();
    for (qsizetype i = 0; i < r.size(); ++i)
        d[i] = d[i].toLower();
    return r;
}

QStringList splitNonEmpty(const QString &text, QChar sep)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        parts.append(QString());
    return parts;
}

} // namespace ombrix::persons
