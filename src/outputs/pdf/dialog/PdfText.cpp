/*
 * Converts between what users type and what the board keeps: numbers out of free text, line breaks
 * to and from a one-character separator, dates to and from sortable keys. The routines share no
 * state; ValEntier builds on Val and ArrondiPair, and Date_vers_Cle on Est_Date.
 */
#include "outputs/pdf/dialog/PdfText.h"

#include "core/routines/PathRoutines.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace ombrix::pdfdialog {

// Leading blanks are skipped, then reading stops at the first character that does not fit: "1,5"
// and "1e3" both give 1, ".5" gives 0.5. "&H1F&" gives 31; "&H" without digits, or a value too big
// for 64 bits, gives 0.
double Val(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits;
        for (int i = 2; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
                break;
            digits.append(c);
        }
        bool ok = false;
        const qlonglong v = digits.toLongLong(&ok, 16);
        return ok ? double(v) : 0.0;
    }
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return 0.0;
    return m.captured(0).toDouble();
}

int ArrondiPair(double value)
{
    return int(std::nearbyint(value)); // the default rounding mode sends halves to the even number
}

int ValEntier(const QString &text)
{
    return ArrondiPair(Val(text));
}

QString CRLF_to_Separateur(const QString &text, QChar sep)
{
    if (!text.contains(QLatin1String("\r\n")))
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Only one empty part goes: "A\r\n\r\n" still ends with a separator, so a blank last line is
    // kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(sep);
}

QString Separateur_to_CRLF(const QString &text, QChar sep)
{
    if (text.isEmpty())
        return QString();
    const QStringList parts = text.split(sep);
    QStringList out;
    bool started = false;
    for (const QString &p : parts) {
        const QString t = p.trimmed();
        if (!started && t.isEmpty())
            continue;
        started = true;
        out.append(t);
    }
    return out.join(QStringLiteral("\r\n"));
}

QString toCrLf(const QString &text)
{
    QString t = text;
    // Existing CR LF pairs must shrink first; otherwise the next step would turn each into two
    // line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t;
}

bool FileExists(const QString &path)
{
    // The ombrix:: prefix is needed: unqualified, the call would come back to this function.
    return !path.trimmed().isEmpty() && ombrix::FileExists(path);
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

bool Est_Date(const QString &text)
{
    if (text.size() != 8 && text.size() != 10)
        return false;
    static const QString seps = QStringLiteral("/. ");
    // Checks the shape only, so "ab/cd/ef" passes; Date_vers_Cle rejects it when the parts fail to
    // convert. The length test above keeps both positions in range.
    return seps.contains(text.at(2)) && seps.contains(text.at(5));
}

QString Date_vers_Cle(const QString &text)
{
    if (!Est_Date(text))
        return QString();
    bool okD = false, okM = false, okY = false;
    const int d = text.mid(0, 2).toInt(&okD);
    const int m = text.mid(3, 2).toInt(&okM);
    int y = text.mid(6).toInt(&okY);
    if (!okD || !okM || !okY)
        return QString();
    // 29 becomes 2029 and 30 becomes 1930, so "05/03/29" gives "20290305".
    if (text.size() == 8)
        y += y < 30 ? 2000 : 1900; // two-digit years as the system windows them
    const QDate date(y, m, d);
    if (!date.isValid())
        return QString();
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString Cle_vers_Date(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    return text.mid(6) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.left(4);
}

} // namespace ombrix::pdfdialog
