/*
 * Converts between the forms a sort level takes (list entry and grid column, stored order and
 * shown rows) and answers what rank a value has and whether it is ticked. Table and question both
 * go through `normalised`; a text put in a table without it could be missed.
 */
#include "sort/OutputSortSpec.h"

#include "sort/SortKeys.h"

#include <algorithm>

namespace ombrix {

int gridColumnOfSortIndex(int listIndex)
{
    if (listIndex <= 0)
        return -1;
    return listIndex <= 5 ? listIndex - 1 : listIndex;
}

int sortIndexOfColumn(int gridColumn)
{
    if (gridColumn < 0 || gridColumn == 5)
        return 0;
    return gridColumn <= 4 ? gridColumn + 1 : gridColumn;
}

QStringList rowsOfValueOrder(const QStringList &storedOrder, bool ascending)
{
    QStringList rows = storedOrder;
    if (!ascending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

QStringList storedOrderOfRows(const QStringList &rows, bool ascending)
{
    // Reversing twice gives the first order back, so one function serves both ways.
    return rowsOfValueOrder(rows, ascending);
}

namespace {
QString normalised(const QString &v) { return v.trimmed().toLower(); }
} // namespace

ValueRanks::ValueRanks(const QStringList &rows)
{
    m_rank.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QString k = normalised(rows[r]);
        // The first of two equal values keeps its rank: "A", "b", "a" gives 1 and 2, and the third
        // row adds nothing.
        if (!m_rank.contains(k))
            m_rank.insert(k, r + 1);
    }
}

QString ValueRanks::rankOf(const QString &value) const
{
    const auto it = m_rank.constFind(normalised(value));
    return it == m_rank.constEnd() ? value : QString::number(*it);
}

// Finds the same rank as ValueRanks::rankOf by walking the rows, with no table to build; the cost
// grows with the rows at each call.
QString Cle_Ordre_Hierarchique(const SortLevel &level, const QString &value)
{
    for (int r = 0; r < level.valueOrder.size(); ++r) {
        if (normalised(level.valueOrder[r]) == normalised(value))
            return QString::number(r + 1);
    }
    return value;
}

TickedValues::TickedValues(const ChoiceList &choice)
{
    for (const ChoiceRow &row : choice)
        if (row.ticked)
            m_ticked.insert(normalised(row.text));
}

TickedValues::TickedValues(const QStringList &tickedTexts)
{
    for (const QString &t : tickedTexts)
        m_ticked.insert(normalised(t));
}

bool TickedValues::Est_Selectionne(const QString &value) const
{
    if (m_ticked.isEmpty())
        return false;
    if (m_ticked.contains(normalised(value)))
        return true;
    const QString trimmed = value.trimmed();
    if (Est_Date(trimmed)) {
        const QString key = Date_vers_Cle(trimmed);
        // Going through the key and back gives the date the spelling the choice window uses, so a
        // day written otherwise in the cell still meets its ticked row.
        if (!key.isEmpty())
            return m_ticked.contains(Cle_vers_Date(key));
    }
    return false;
}

QString Cle_Ordre_Selection(const ChoiceList &choice, const QString &text)
{
    const QString t = normalised(text);
    for (int r = 0; r < choice.size(); ++r) {
        if (normalised(choice[r].text) == t)
            return QString::number(r + 1);
    }
    return QString();
}

} // namespace ombrix
