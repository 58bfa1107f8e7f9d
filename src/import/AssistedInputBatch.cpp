/*
 * Gathers the distinct values of each board column in memory, then writes them to the document in
 * one go. `seed` and `add` fill the same map, keyed by COL position, and `store` joins each list
 * back into text. `seed` appends without a duplicate check, so it has to run before the first
 * `add`.
 */
#include "import/AssistedInputBatch.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"
#include "persons/ValueLists.h"

namespace ombrix::import {

void AssistedInputBatch::add(int gridCol, const QString &cellText)
{
    const int k = GridLayout::colElementIndex(gridCol);
    if (gridCol < 2 || k < 0)
        return;
    List &list = m_lists[k];
    for (const QString &raw : cellText.split(persons::valueSeparator())) {
        const QString part = persons::listForm(raw);
        if (!persons::isListable(part))
            continue;
        // Parts "", "Red", "" in turn leave "Red" and one empty entry: the first is dropped, the
        // last is listed.
        if (list.entries.isEmpty()) {
            // An empty list takes the value as its whole text; an empty value leaves it empty.
            if (!part.isEmpty()) {
                list.entries.append(part);
                list.lowered.insert(persons::lowerChars(part));
            }
            continue;
        }
        const QString lowered = persons::lowerChars(part);
        if (!list.lowered.contains(lowered)) {
            list.entries.append(part);
            list.lowered.insert(lowered);
        }
    }
}

void AssistedInputBatch::seed(const QDomDocument &doc)
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    for (int k = 2; k < cols.size(); ++k) {
        const QString list = persons::childText(cols[k], QStringLiteral("SaisieCOL"));
        // Splitting an empty text yields one empty entry, which would make the list count as
        // started.
        if (list.isEmpty())
            continue;
        List &l = m_lists[k];
        for (const QString &entry : list.split(persons::assistedInputSeparator())) {
            l.entries.append(entry);
            l.lowered.insert(persons::lowerChars(entry));
        }
    }
}

void AssistedInputBatch::store(QDomDocument &doc) const
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    // Columns that neither `seed` nor `add` reached have no key here and keep their text.
    for (auto it = m_lists.constBegin(); it != m_lists.constEnd(); ++it) {
        if (it.key() >= cols.size())
            continue;
        persons::setChildText(cols[it.key()], QStringLiteral("SaisieCOL"),
                              it->entries.join(persons::assistedInputSeparator()));
    }
    persons::Tri_SaisieAssistee(doc);
}

} // namespace ombrix::import
