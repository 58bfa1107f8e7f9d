/*
 * Cell texts pass through a fixed chain of tests in Cle_Tri_Valeur, and the first form that fits
 * decides the key: grouped number, plain number, date, empty value, then text. Two number readers
 * stand behind this. parseNumeric demands that the whole text be a number written with the
 * regional separator, while numericPrefixValue reads as far as it can and knows only the point.
 * Tri_Liste_Naturel reorders a finished list instead of building keys, and relies on the second
 * reader. The regional separator is the one piece of shared state, so it must be set before
 * building keys that will be compared with each other.
 */
#include "sort/SortKeys.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

namespace ombrix {

namespace {

QChar g_decimalSeparator; // null: the user's locale

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString removeSpacesDotsDashes(const QString &text)
{
    bool any = false;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-')) {
            any = true;
            break;
        }
    }
    if (!any)
        return text;
    // Written through a pointer: a value of megabytes is cleaned in one pass, not character by
    // character appended.
    QString out(text.size(), Qt::Uninitialized);
    QChar *end = out.data();
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('-'))
            *end++ = c;
    }
    // The buffer was sized for the whole text, so the tail left unwritten by the skipped
    // characters is cut off.
    out.truncate(end - out.constData());
    return out;
}

// Parses the numeric form of isNumeric; on success gives the value (with "." as the point).
bool parseNumeric(const QString &text, double *value)
{
    // Quick refusal of the usual texts: a number starts with a sign, a digit or the separator.
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace())
        ++first;
    if (first == text.size())
        return false;
    const QChar c0 = text[first];
    if (!isAsciiDigit(c0) && c0 != QLatin1Char('+') && c0 != QLatin1Char('-') && c0 != regionalDecimalSeparator())
        return false;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar dec = regionalDecimalSeparator();
    QString normal;
    normal.reserve(t.size());
    int i = 0;
    const int n = int(t.size());
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
        normal.append(t[i++]);
    // Digits are counted on both sides of the separator, so a lone sign or a lone separator is
    // refused below.
    int digits = 0;
    bool seenDecimal = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            ++digits;
            normal.append(c);
        } else if (c == dec && !seenDecimal) {
            seenDecimal = true;
            normal.append(QLatin1Char('.'));
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                  || t[i] == QLatin1Char('D'))) {
        normal.append(QLatin1Char('e'));
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            normal.append(t[i++]);
        int expDigits = 0;
        for (; i < n && isAsciiDigit(t[i]); ++i) {
            ++expDigits;
            normal.append(t[i]);
        }
        if (expDigits == 0)
            return false;
    }
    // Leftover characters refuse the whole text: "12 rue" stops at the space with i = 2 and is not
    // numeric.
    if (i != n)
        return false;
    bool ok = false;
    const double v = normal.toDouble(&ok); // QString::toDouble is locale-independent
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

} // namespace

QChar regionalDecimalSeparator()
{
    if (!g_decimalSeparator.isNull())
        return g_decimalSeparator;
    const QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
}

void setRegionalDecimalSeparator(QChar separator) { g_decimalSeparator = separator; }

bool isNumeric(const QString &text) { return parseNumeric(text, nullptr); }

double numericPrefixValue(const QString &text)
{
    // Looks no further than the first character that is not blank, which spares a long text the
    // copy made below.
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (!isAsciiDigit(c) && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.')
            && c != QLatin1Char('&'))
            return 0; // does not start with a number
        break;
    }
    // Keep only what the reading looks at: spaces, tabs and line feeds are skipped everywhere.
    QString t;
    t.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t.append(c);
    }
    const int n = int(t.size());
    if (n >= 2 && t[0] == QLatin1Char('&')) {
        const QChar kind = t[1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base == 0)
            return 0;
        quint64 v = 0;
        for (int i = 2; i < n; ++i) {
            const char16_t c = t[i].toUpper().unicode();
            int d = -1;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            if (d < 0 || d >= base)
                break;
            v = v * quint64(base) + quint64(d);
            // Stopping just past 32 bits keeps v from overflowing on a long run of digits; the
            // digits left are ignored.
            if (v > 0xFFFFFFFFull)
                break;
        }
        return double(v);
    }
    QString normal;
    int i = 0;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        normal.append(t[i++]);
    int digits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        if (isAsciiDigit(t[i])) {
            ++digits;
            normal.append(t[i]);
        } else if (t[i] == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            normal.append(t[i]);
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                  || t[i] == QLatin1Char('D'))) {
        // The exponent is built apart and joined only once it has a digit, so "2e" reads as 2
        // where parseNumeric would refuse it.
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            exp.append(t[j++]);
        int expDigits = 0;
        for (; j < n && isAsciiDigit(t[j]); ++j) {
            ++expDigits;
            exp.append(t[j]);
        }
        if (expDigits > 0)
            normal.append(exp);
    }
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok)
        return 0;
    return v; // may be infinite for absurd exponents; callers only compare it
}

bool Est_Nombre_Formate(QString &text)
{
    const qsizetype before = text.size();
    text = removeSpacesDotsDashes(text);
    // Cleaning can only shorten the text, so a changed length proves that something was removed.
    return text.size() != before && isNumeric(text);
}

QString Cle_Hexa(double value)
{
    if (!std::isfinite(value))
        return QString();
    const double rounded = std::nearbyint(value); // default rounding: half to even
    // The range is checked while the value is still a double, since converting one that does not
    // fit in qint32 is undefined behaviour.
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        return QString();
    const qint32 whole = qint32(rounded);
    const QString digits = QString::number(quint32(whole), 16).toUpper();
    // 16777216 is 1000000 in hexadecimal, seven digits, and gives "FFFFFF71000000", which sorts
    // after "FFFFFF", the key of 16777215.
    if (whole >= 0 && digits.size() > 6) {
        // Beyond six digits the padded form would keep only the last six digits and lose the order;
        // "FFFFFF", the digit count and the digits sort after every six-digit key, by length first.
        return QStringLiteral("FFFFFF") + QString::number(digits.size()) + digits;
    }
    // Six fillers go in front and the last six characters are kept: 26 gives "______1A", then
    // "____1A".
    return (QStringLiteral("______") + digits).right(6);
}

QString Cle_Hexa(const QString &value)
{
    double v = 0;
    if (!parseNumeric(value, &v))
        return QString();
    return Cle_Hexa(v);
}

bool Est_Date(const QString &text)
{
    // This length test also makes the two index accesses valid. Letters between the separators
    // still pass; Date_vers_Cle checks the digits and the calendar.
    if (text.size() != 8 && text.size() != 10)
        return false;
    auto isSep = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(' '); };
    return isSep(text[2]) && isSep(text[5]);
}

QString Date_vers_Cle(const QString &text)
{
    if (!Est_Date(text))
        return QString();
    auto number = [&](int from, int len, bool *ok) {
        const QString part = text.mid(from, len);
        // Each character is checked first because toInt would also accept a sign or blanks. The
        // flag is never set back to true, so one test after the three calls covers them all.
        for (QChar c : part) {
            if (!isAsciiDigit(c)) {
                *ok = false;
                return 0;
            }
        }
        return part.toInt();
    };
    bool ok = true;
    const int day = number(0, 2, &ok);
    const int month = number(3, 2, &ok);
    int year = number(6, int(text.size()) - 6, &ok);
    if (!ok)
        return QString();
    // "12/05/29" gives 2029 and "12/05/30" gives 1930; a four-digit year is left as read.
    if (text.size() == 8)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return QString();
    // Zero padding to fixed widths makes text order equal to date order: "05/03/1987" gives
    // "19870305".
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString Cle_vers_Date(const QString &text)
{
    if (!isNumeric(text))
        return text;
    return text.mid(6) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.left(4);
}

QString emptyKey() { return QString(20, QLatin1Char('#')); }
QString emptyNameKey() { return QString(27, QLatin1Char('#')); }

QString Cle_Tri_Valeur(const QString &text)
{
    QString t = text;
    // The separator becomes a space, which the next call removes, so the parts end up joined in
    // the key.
    if (t.contains(QChar(kAssistedInputSeparator)))
        t.replace(QChar(kAssistedInputSeparator), QLatin1Char(' '));
    // t is changed whatever the answer, so the tests below see it cleaned. A date written with
    // slashes holds none of the removed characters and arrives intact.
    if (Est_Nombre_Formate(t))
        return t;
    // The size test keeps large numbers away from Cle_Hexa, which would return an empty key:
    // "3000000000" falls through and is its own key. Words read as 0 and pass it, hence the second
    // test.
    if (numericPrefixValue(t) < 2147483648.0 && isNumeric(t))
        return Cle_Hexa(t);
    if (Est_Date(t))
        return Date_vers_Cle(t);
    // Also true for a value made solely of spaces, dots or dashes, such as "-", since cleaning
    // emptied it.
    if (t.isEmpty())
        return emptyKey();
    return t;
}

namespace {

// The number of an item for the natural order: its 1-based position and value, or position 0.
int numberPosition(const QString &q, double *value)
{
    // Tries every start position until a positive number is read: "Classe 10" gives position 8 and
    // value 10. A zero does not count as a number here.
    for (int i = 1; i <= q.size(); ++i) {
        QString part = q.mid(i - 1);
        const int dot = int(part.indexOf(QLatin1Char('.')));
        if (dot >= 0)
            part.truncate(dot);
        // Without this cut numericPrefixValue would skip the space and read "2 10" as 210.
        const int space = int(part.indexOf(QLatin1Char(' ')));
        if (space >= 0)
            part.truncate(space);
        const double v = numericPrefixValue(part);
        if (v > 0) {
            *value = v;
            return i;
        }
    }
    return 0;
}

} // namespace

void Tri_Liste_Naturel(QVector<ListItem> &list)
{
    const int n = int(list.size());
    // Each move puts an item after a smaller one; the guard only keeps a pathological list from
    // running for ever.
    qint64 budget = qint64(n) * n + 16;
    // k advances only when its item has nothing smaller after it in its run. After a move, another
    // item stands at k and is examined in turn.
    int k = 0;
    while (k <= n - 1) {
        const QString q = list[k].text;
        double v = 0;
        const int i = numberPosition(q, &v);
        if (i == 0) {
            ++k;
            continue;
        }
        const QString prefix = q.left(i - 1);
        int lastSmaller = -1;
        for (int j = k + 1; j < n; ++j) {
            const QString &tj = list[j].text;
            // The run ends at the first item that does not share the prefix, case included. With
            // an empty prefix, it holds the items that themselves start with a positive number.
            const bool belongs = prefix.isEmpty() ? numericPrefixValue(tj) > 0 : tj.startsWith(prefix);
            if (!belongs)
                break;
            if (numericPrefixValue(tj.mid(i - 1)) < v)
                lastSmaller = j;
        }
        // The budget is spent only when a move is due; once it runs out, k just advances and the
        // loop ends.
        if (lastSmaller < 0 || --budget <= 0) {
            ++k;
            continue;
        }
        const ListItem item = list.takeAt(k);
        // Taking the item out shifts the rest down by one, so this index lands right behind the
        // last smaller item: 10, 2, 3 becomes 2, 3, 10.
        list.insert(lastSmaller, item);
    }
}

} // namespace ombrix
