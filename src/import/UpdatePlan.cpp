#include "import/UpdatePlan.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ombrix::import {

QString looseKey(const QString &key)
{
    const QString split = key.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(split.size());
    for (QChar c : split)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

UpdatePlan planUpdate(const QVector<PlanPerson> &persons, const QVector<PlanRow> &rows)
{
    UpdatePlan plan;
    QHash<QString, QVector<int>> personsOf;
    for (int i = 0; i < persons.size(); ++i)
        personsOf[persons[i].key].append(i);

    // The sheet's rows by key, a row identical to an earlier one of its key left out.
    QHash<QString, QVector<int>> rowsOf;
    QStringList sheetKeys; // in the order of their first row
    for (int i = 0; i < rows.size(); ++i) {
        QVector<int> &same = rowsOf[rows[i].key];
        if (same.isEmpty())
            sheetKeys.append(rows[i].key);
        const bool repeat =
            std::any_of(same.cbegin(), same.cend(), [&](int j) { return rows[j].cells == rows[i].cells; });
        if (!repeat)
            same.append(i);
    }

    QSet<QString> keptKeys;
    QStringList toAdd; // keys the board holds no one of
    for (const QString &key : std::as_const(sheetKeys)) {
        const QVector<int> &held = personsOf.value(key);
        const QVector<int> &listed = rowsOf.value(key);
        if (held.isEmpty())
            toAdd.append(key);
        else if (held.size() == 1 && listed.size() == 1)
            plan.updates.append({held.first(), listed.first()});
        else
            keptKeys.insert(key);
    }

    // The persons the sheet does not list, and the keys to add, grouped by their loose key.
    QHash<QString, QVector<int>> goneByLoose;
    for (int i = 0; i < persons.size(); ++i)
        if (!rowsOf.contains(persons[i].key))
            goneByLoose[looseKey(persons[i].key)].append(i);
    QHash<QString, QVector<int>> newByLoose;
    for (const QString &key : std::as_const(toAdd))
        newByLoose[looseKey(key)] += rowsOf.value(key);

    QSet<int> keptPersons, settledRows;
    for (auto it = newByLoose.cbegin(); it != newByLoose.cend(); ++it) {
        const QVector<int> gone = goneByLoose.value(it.key());
        if (gone.isEmpty())
            continue;
        if (gone.size() == 1 && it.value().size() == 1) {
            plan.updates.append({gone.first(), it.value().first()});
            keptPersons.insert(gone.first()); // not deleted: updated
        } else {
            for (int p : gone) {
                keptPersons.insert(p);
                keptKeys.insert(persons[p].key);
            }
        }
        for (int r : it.value())
            settledRows.insert(r);
    }

    for (const QString &key : std::as_const(toAdd))
        for (int r : rowsOf.value(key))
            if (!settledRows.contains(r))
                plan.additions.append(r);
    std::sort(plan.additions.begin(), plan.additions.end());
    for (int i = 0; i < persons.size(); ++i)
        if (!rowsOf.contains(persons[i].key) && !keptPersons.contains(i))
            plan.deletions.append(i);
    std::sort(plan.updates.begin(), plan.updates.end(),
              [](const UpdatePlan::Update &a, const UpdatePlan::Update &b) { return a.person < b.person; });

    // Each key left as it was named once, in the board's order (a key left as it was is always one
    // the board holds).
    QSet<QString> named;
    for (int i = 0; i < persons.size(); ++i)
        if (keptKeys.contains(persons[i].key) && !named.contains(persons[i].key)) {
            named.insert(persons[i].key);
            plan.keptNames.append(persons[i].name);
        }
    return plan;
}

} // namespace ombrix::import
