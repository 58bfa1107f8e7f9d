#include "persons/NameText.h"

namespace ombrix::persons {

namespace {
QChar plainLetter(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0xC0 || u > 0xFC)
        return c;
    if (u <= 0xC6)
        return QLatin1Char('A');
    if (u == 0xC7)
        return QLatin1Char('C');
    if (u >= 0xC8 && u <= 0xCB)
        return QLatin1Char('E');
    if (u >= 0xCC && u <= 0xCF)
        return QLatin1Char('I');
    if (u >= 0xD2 && u <= 0xD6)
        return QLatin1Char('O');
    if (u >= 0xD9 && u <= 0xDC)
        return QLatin1Char('U');
    if (u >= 0xE0 && u <= 0xE5)
        return QLatin1Char('a');
    if (u == 0xE7)
        return QLatin1Char('c');
    if (u >= 0xE8 && u <= 0xEB)
        return QLatin1Char('e');
    if (u >= 0xEC && u <= 0xEF)
        return QLatin1Char('i');
    if (u >= 0xF2 && u <= 0xF6)
        return QLatin1Char('o');
    if (u >= 0xF9 && u <= 0xFC)
        return QLatin1Char('u');
    return c;
}
} // namespace

void Supprime_Accents(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0xC0) {
            const QChar p = plainLetter(c);
            if (p != c)
                text[i] = p;
        }
    }
}

void Tiret_Espace_to_Souligne(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char(' '))
            text[i] = QLatin1Char('_');
    }
}

void Minuscule_Initiale_Accentuee(QString &text)
{
    if (text.isEmpty())
        return;
    const ushort u = text.at(0).unicode();
    QChar to;
    switch (u) {
    case 0xC0: to = QChar(0xE0); break; // À à
    case 0xC1: to = QLatin1Char('a'); break;
    case 0xC2: to = QChar(0xE2); break;
    case 0xC3: to = QChar(0xE3); break;
    case 0xC4: to = QChar(0xE4); break;
    case 0xC5: to = QLatin1Char('a'); break;
    case 0xC6: to = QLatin1Char('a'); break;
    case 0xC7: to = QChar(0xE7); break;
    case 0xC8: to = QChar(0xE8); break;
    case 0xC9: to = QChar(0xE9); break;
    case 0xCA: to = QChar(0xEA); break;
    case 0xCB: to = QChar(0xEB); break;
    case 0xCC: to = QLatin1Char('i'); break;
    case 0xCD: to = QLatin1Char('i'); break;
    case 0xCE: to = QChar(0xEE); break;
    case 0xCF: to = QChar(0xEF); break;
    case 0xD2: to = QLatin1Char('o'); break;
    case 0xD3: to = QLatin1Char('o'); break;
    case 0xD4: to = QChar(0xF4); break;
    case 0xD5: to = QChar(0xF5); break;
    case 0xD6: to = QChar(0xF6); break;
    default: return;
    }
    text[0] = to;
}

QString trimSpaces(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

QString upperChars(const QString &text)
{
    QString r = text;
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = r.at(i).toUpper();
    return r;
}

QString lowerChars(const QString &text)
{
    QString r = text;
    for (qsizetype i = 0; i < r.size(); ++i)
        r[i] = r.at(i).toLower();
    return r;
}

QStringList splitSansVides(const QString &text, QChar sep)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(sep, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        parts.append(QString());
    return parts;
}

} // namespace ombrix::persons
