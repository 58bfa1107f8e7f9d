// The rules of the assisted-input lists: the separators, the form a value is listed in, the
// numbers read in an item and the natural order of numbered items.
#include "persons/ListOrder.h"

#include "persons/NameText.h"

namespace ombrix::persons {

QChar assistedInputSeparator() { return QChar(0x0178); }
QChar valueSeparator() { return QChar(0x00A4); }

QString listForm(const QString &value)
{
    if (!Est_Date(value))
        return value;
    const QString key = Date_vers_Cle(value);
    return key.isEmpty() ? value : Cle_vers_Date(key);
}

QStringList cellValues(const QString &cellText)
{
    QStringList values = splitNonEmpty(cellText, valueSeparator());
    if (values.isEmpty())
        values.append(QString());
    for (QString &v : values)
        v = listForm(v);
    return values;
}

namespace lists {

double leadingNumber(const QString &text)
{
    QString digits;
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            digits.append(c);
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits.append(c);
        } else {
            break;
        }
    }
    return seenDigit ? digits.toDouble() : 0.0;
}

// Position and value of the first number of an item (cut at "." and at a space), or -1.
int numberPosition(const QString &q, double *value)
{
    for (int i = 0; i < q.size(); ++i) {
        if (!q.at(i).isDigit())
            continue; // a number can only start on a digit (a sign or point before it reads 0)
        QString rest = q.mid(i);
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            rest.truncate(dot);
        const int sp = rest.indexOf(QLatin1Char(' '));
        if (sp >= 0)
            rest.truncate(sp);
        const double v = leadingNumber(rest);
        if (v > 0) {
            *value = v;
            return i;
        }
    }
    return -1;
}
// The items a list entry gives the sort: an empty entry one empty item, any other its values
// (split on chr(164), empty parts dropped), a date as its key.
void itemsOfEntry(const QString &entry, QStringList &out)
{
    if (entry.isEmpty()) {
        out.append(QString());
        return;
    }
    for (const QString &part : entry.split(valueSeparator(), Qt::SkipEmptyParts)) {
        const QString key = Est_Date(part) ? Date_vers_Cle(part) : QString();
        out.append(key.isEmpty() ? part : key);
    }
}

// How a sorted item is written back: a date key as dd/mm/yyyy.
QString displayOf(const QString &s)
{
    const QString asDate = Cle_vers_Date(s);
    if (asDate != s && Est_Date(asDate) && !Date_vers_Cle(asDate).isEmpty())
        return asDate;
    return s;
}
} // namespace lists

using namespace lists;

void naturalOrder(QStringList &items)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < items.size(); ++i)
        order[size_t(i)] = i;
    std::vector<NumberFacts> facts(order.size());
    naturalOrderOf(
        order, [&items](int i) -> const QString & { return items[i]; },
        [&facts](int i) -> NumberFacts & { return facts[size_t(i)]; });
    QStringList out;
    out.reserve(items.size());
    for (int i : order)
        out.append(items[i]);
    items = out;
}

} // namespace ombrix::persons
