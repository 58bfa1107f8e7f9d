/*
 * Sorts the persons of a board and the rows of a sheet into updates, additions, deletions and
 * names left unsettled, without changing either side. Both sides are grouped by loose key in hash
 * tables, then each name is decided from how many persons and differing rows it has. The results
 * are indexes into the caller's lists, so those lists must keep their order while a plan is in
 * use. A separate search pairs deleted persons with added ones that carry the same values.
 */
#include "import/UpdatePlan.h"

#include "core/routines/TextFold.h"

#include <QHash>
#include <algorithm>

namespace ombrix::import {

QString looseKey(const QString &key)
{
    return looseText(key);
}

QVector<QVector<int>> sameValues(const QVector<QStringList> &deleted, const QVector<QStringList> &added,
                                 const QVector<int> &columns)
{
    // The separator keeps cell limits apart: "ab", "c" and "a", "bc" would otherwise join to the
    // same text.
    const QChar unit(0x1F);
    // The values compared, one text; empty when every one of them is.
    const auto signature = [&](const QStringList &cells) {
        QStringList values;
        bool any = false;
        for (int c : columns) {
            values << looseKey(cells.value(c).trimmed());
            any = any || !values.last().isEmpty();
        }
        // Two empty cells would still join to a lone separator, which is not empty, so persons
        // without any values would match one another.
        return any ? values.join(unit) : QString();
    };
    QHash<QString, QVector<int>> addedOf;
    for (int i = 0; i < added.size(); ++i) {
        const QString s = signature(added[i]);
        if (!s.isEmpty())
            addedOf[s].append(i);
    }
    QVector<QVector<int>> out;
    out.reserve(deleted.size());
    for (const QStringList &cells : deleted) {
        const QString s = columns.isEmpty() ? QString() : signature(cells);
        out.append(s.isEmpty() ? QVector<int>() : addedOf.value(s));
    }
    return out;
}

UpdatePlan planUpdate(const QVector<PlanPerson> &persons, const QVector<PlanRow> &rows)
{
    UpdatePlan plan;
    QVector<QString> personKeys; // loose
    personKeys.reserve(persons.size());
    QHash<QString, QVector<int>> personsOf; // by loose key, board order
    for (int i = 0; i < persons.size(); ++i) {
        personKeys.append(looseKey(persons[i].key));
        personsOf[personKeys.last()].append(i);
    }

    // The sheet's differing rows by loose key, in sheet order: a row that gives the same values as
    // an earlier row of its name is that row again.
    QHash<QString, QVector<int>> rowsOf;
    QHash<QString, bool> seen; // loose key + values
    QStringList sheetKeys;     // in the order of their first row
    const QChar unit(0x1F);
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = looseKey(rows[i].key);
        // The first two cells are left out and the loose key stands for them. The other cells are
        // compared exactly: "THOMAS*NOE" and "Thomas*Noé" with class 3B are one row, but 3B and 3b
        // make two.
        const QString values = key + unit + rows[i].cells.mid(2).join(unit);
        if (seen.contains(values))
            continue;
        seen.insert(values, true);
        QVector<int> &same = rowsOf[key];
        if (same.isEmpty())
            sheetKeys.append(key);
        same.append(i);
    }

    for (const QString &key : std::as_const(sheetKeys)) {
        const QVector<int> held = personsOf.value(key);
        const QVector<int> &listed = rowsOf[key];
        if (held.isEmpty()) {
            plan.additions += listed;
        } else if (held.size() == 1 && listed.size() == 1) {
            const int p = held.first(), r = listed.first();
            plan.updates.append({p, r, persons[p].key != rows[r].key});
        } else {
            // When both sides hold several, the reason given is the persons: two persons and two
            // rows yield SeveralPersons.
            plan.unsettled.append({held.size() > 1 ? UpdatePlan::Unsettled::SeveralPersons
                                                   : UpdatePlan::Unsettled::SeveralRows,
                                   held, listed});
        }
    }
    // Unsettled names are in rowsOf as well, so their persons are not deleted.
    for (int i = 0; i < persons.size(); ++i)
        if (!rowsOf.contains(personKeys[i]))
            plan.deletions.append(i);

    // Additions were gathered name by name: rows 0 and 2 of one name and row 1 of another arrive
    // as 0, 2, 1 and are put back in sheet order.
    std::sort(plan.additions.begin(), plan.additions.end());
    std::sort(plan.updates.begin(), plan.updates.end(),
              [](const UpdatePlan::Update &a, const UpdatePlan::Update &b) { return a.person < b.person; });
    std::sort(plan.unsettled.begin(), plan.unsettled.end(),
              [](const UpdatePlan::Unsettled &a, const UpdatePlan::Unsettled &b) {
                  // An unsettled entry is made only for a name the board holds, so it has a first
                  // person.
                  return a.persons.first() < b.persons.first();
              });
    return plan;
}

} // namespace ombrix::import
