/*
 * Tells persons of one name apart and links document records to grid rows. Naming first groups
 * people by a normalised name, then seeks one distinguishing column per group and appends its
 * value, or the row number. Results keep the order of the input, so callers can match them by
 * index.
 */
#include "persons/Namesakes.h"

#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"

#include <QDomDocument>
#include <QHash>
#include <QVariant>
#include <QSet>

namespace ombrix::persons {

namespace {
// Serves for names and column values alike: "6A" and " 6a " count as equal, so such a column
// cannot separate two persons.
QString bare(const QString &text) { return text.simplified().toCaseFolded(); }
} // namespace

QStringList namesApart(const QVector<NamedPerson> &people, const QStringList &titles, const QString &rowWord)
{
    QStringList out;
    out.reserve(people.size());
    QHash<QString, QVector<int>> byName;
    // A hash has no fixed order; this list walks the groups by first appearance.
    QStringList order;
    for (int i = 0; i < people.size(); ++i) {
        out << people[i].name;
        QVector<int> &same = byName[bare(people[i].name)];
        if (same.isEmpty())
            order << bare(people[i].name);
        same.append(i);
    }
    for (const QString &key : std::as_const(order)) {
        const QVector<int> &same = byName[key];
        if (same.size() < 2)
            continue;
        int column = -1;
        for (int c = 0; c < titles.size() && column < 0; ++c) {
            QSet<QString> seen;
            bool apart = true;
            for (int i : same) {
                // A value list shorter than the titles yields an empty text here, which rules the
                // column out for the whole group.
                const QString v = bare(people[i].values.value(c));
                if (v.isEmpty() || seen.contains(v)) {
                    apart = false;
                    break;
                }
                seen.insert(v);
            }
            // Classes 6A, 6B, 6A fail at the third person, so the next title is tried; the first
            // column that passes ends the search.
            if (apart)
                column = c;
        }
        for (int i : same) {
            if (column >= 0) {
                const QString title = titles[column].simplified();
                const QString value = people[i].values.value(column).simplified();
                out[i] += QStringLiteral(" (") + (title.isEmpty() ? value : title + QStringLiteral(" : ") + value)
                          + QLatin1Char(')');
            } else if (people[i].row > 0) {
                // Without a distinguishing column, a person whose row is 0 keeps the bare name.
                out[i] += QStringLiteral(" (") + rowWord + QLatin1Char(' ') + QString::number(people[i].row)
                          + QLatin1Char(')');
            }
        }
    }
    return out;
}

QVector<int> gridRowsOf(const FlexGridModel &grid, const QDomDocument &doc)
{
    // Keyed by node identity, so two records with the same contents still find their own rows.
    QHash<const void *, int> rowOf;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant data = grid.RowData(r);
        if (data.metaType() == QMetaType::fromType<QDomElement>())
            rowOf.insert(XmlDocument::nodeIdentity(data.value<QDomElement>()), r);
    }
    QVector<int> rows;
    const QDomElement root = doc.documentElement();
    for (QDomElement e = root.firstChildElement(personTag()); !e.isNull(); e = e.nextSiblingElement(personTag()))
        rows << rowOf.value(XmlDocument::nodeIdentity(e));
    return rows;
}

} // namespace ombrix::persons
