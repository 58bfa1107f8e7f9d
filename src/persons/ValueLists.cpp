#include "persons/ValueLists.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"

#include <QHash>
#include <algorithm>

namespace ombrix::persons {

QChar sepSaisie() { return QChar(0x0178); }
QChar sepValeurs() { return QChar(0x00A4); }

QString listForm(const QString &value)
{
    if (!Est_Date(value))
        return value;
    const QString key = Date_vers_Cle(value);
    return key.isEmpty() ? value : Cle_vers_Date(key);
}

QStringList cellValues(const QString &cellText)
{
    QStringList values = splitSansVides(cellText, sepValeurs());
    if (values.isEmpty())
        values.append(QString());
    for (QString &v : values)
        v = listForm(v);
    return values;
}

void Ajout_SaisieAssistee(QDomDocument &doc, int gridCol, const QString &text)
{
    const int k = GridLayout::colElementIndex(gridCol);
    if (k < 0)
        return;
    const QVector<QDomElement> cols = colElements(doc);
    if (k >= cols.size())
        return;
    QDomElement col = cols[k];
    const QVector<QDomElement> hierars = hierarElements(doc);
    QDomElement hierar = k < hierars.size() ? hierars[k] : QDomElement();

    QStringList parts = text.split(sepValeurs());
    for (QString &p : parts)
        p = listForm(p);

    QString list = childText(col, QStringLiteral("SaisieCOL"));
    bool changed = false;
    for (const QString &part : std::as_const(parts)) {
        bool present = false;
        if (list.isEmpty()) {
            list = part;
            changed = changed || !part.isEmpty();
        } else {
            const QString lp = lowerChars(part);
            for (const QString &entry : list.split(sepSaisie()))
                if (entry.size() == part.size() && lowerChars(entry) == lp) {
                    present = true;
                    break;
                }
            if (!present) {
                list += sepSaisie() + part;
                changed = true;
            }
        }
        // A custom value order keeps its order: a value new to the column goes at its end.
        if (!hierar.isNull()) {
            const QString attr = QStringLiteral("HIERARValue");
            const QString order = hierar.attribute(attr);
            if (!order.isEmpty() && !part.isEmpty()) {
                bool inOrder = false;
                const QString lp = lowerChars(part);
                for (const QString &entry : order.split(sepSaisie()))
                    if (lowerChars(entry) == lp) {
                        inOrder = true;
                        break;
                    }
                if (!inOrder)
                    hierar.setAttribute(attr, order + sepSaisie() + part);
            }
        }
    }
    if (changed)
        setChildText(col, QStringLiteral("SaisieCOL"), list);
}

namespace {
// The leading number of a text: blanks skipped, an optional sign, digits and one decimal point.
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

// Alphabetical order without regard to case: letters compared without case and accents first,
// the text as written deciding between equal ones.
struct AlphaKey {
    QString folded;
    int index;
};
// The last list each column was sorted into: sorting it again would give the same text.
QHash<QString, bool> &sortedCache()
{
    static QHash<QString, bool> cache;
    return cache;
}
} // namespace

void naturalOrder(QStringList &items)
{
    const int n = items.size();
    int k = 0;
    while (k < n) {
        double v = 0;
        const int i = numberPosition(items[k], &v);
        if (i < 0) {
            ++k;
            continue;
        }
        const QString prefix = items[k].left(i);
        int end = k + 1;
        while (end < n) {
            const QString &t = items[end];
            const bool belongs = prefix.isEmpty() ? leadingNumber(t) > 0 : t.startsWith(prefix);
            if (!belongs)
                break;
            ++end;
        }
        if (end - k > 1) {
            QVector<QPair<double, QString>> run;
            run.reserve(end - k);
            run.append({v, items[k]});
            for (int j = k + 1; j < end; ++j)
                run.append({leadingNumber(items[j].mid(i)), items[j]});
            std::stable_sort(run.begin(), run.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            for (int j = k; j < end; ++j)
                items[j] = run[j - k].second;
        }
        k = end;
    }
}

QString sortedList(const QString &list)
{
    if (list.isEmpty())
        return list;
    QStringList items;
    for (const QString &entry : list.split(sepSaisie())) {
        if (entry.isEmpty()) {
            items.append(QString());
            continue;
        }
        for (const QString &part : entry.split(sepValeurs(), Qt::SkipEmptyParts)) {
            const QString key = Est_Date(part) ? Date_vers_Cle(part) : QString();
            items.append(key.isEmpty() ? part : key);
        }
    }
    QVector<AlphaKey> keys;
    keys.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        QString f = lowerChars(items[i]);
        Supprime_Accents(f);
        keys.append({f, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [&items](const AlphaKey &a, const AlphaKey &b) {
        const int c = a.folded.compare(b.folded);
        if (c != 0)
            return c < 0;
        return items[a.index].compare(items[b.index]) < 0;
    });
    QStringList ordered;
    ordered.reserve(items.size());
    for (const AlphaKey &k : keys)
        ordered.append(items[k.index]);
    naturalOrder(ordered);
    for (QString &s : ordered) {
        const QString asDate = Cle_vers_Date(s);
        if (asDate != s && Est_Date(asDate) && !Date_vers_Cle(asDate).isEmpty())
            s = asDate;
    }
    return ordered.join(sepSaisie());
}

bool isSortedList(const QString &list) { return list.isEmpty() || sortedCache().contains(list); }

void rememberSortedList(const QString &list)
{
    if (sortedCache().size() > 64)
        sortedCache().clear();
    sortedCache().insert(list, true);
}

void Tri_SaisieAssistee(QDomDocument &doc)
{
    const QVector<QDomElement> cols = colElements(doc);
    for (int k = 2; k < cols.size(); ++k) {
        const QString list = childText(cols[k], QStringLiteral("SaisieCOL"));
        if (list.isEmpty() || sortedCache().contains(list))
            continue;
        const QString sorted = sortedList(list);
        if (sorted != list)
            setChildText(cols[k], QStringLiteral("SaisieCOL"), sorted);
        rememberSortedList(sorted);
    }
}

} // namespace ombrix::persons
