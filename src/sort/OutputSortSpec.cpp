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
        if (!m_rank.contains(k))
            m_rank.insert(k, r + 1);
    }
}

QString ValueRanks::rankOf(const QString &valeur) const
{
    const auto it = m_rank.constFind(normalised(valeur));
    return it == m_rank.constEnd() ? valeur : QString::number(*it);
}

QString Cle_Ordre_Hierarchique(const SortLevel &niveau, const QString &valeur)
{
    for (int r = 0; r < niveau.valueOrder.size(); ++r) {
        if (normalised(niveau.valueOrder[r]) == normalised(valeur))
            return QString::number(r + 1);
    }
    return valeur;
}

TickedValues::TickedValues(const ChoiceList &choix)
{
    for (const ChoiceRow &row : choix)
        if (row.ticked)
            m_ticked.insert(normalised(row.text));
}

TickedValues::TickedValues(const QStringList &tickedTexts)
{
    for (const QString &t : tickedTexts)
        m_ticked.insert(normalised(t));
}

bool TickedValues::Est_Selectionne(const QString &valeur) const
{
    if (m_ticked.isEmpty())
        return false;
    if (m_ticked.contains(normalised(valeur)))
        return true;
    const QString trimmed = valeur.trimmed();
    if (Est_Date(trimmed)) {
        const QString key = Date_vers_Cle(trimmed);
        if (!key.isEmpty())
            return m_ticked.contains(Cle_vers_Date(key));
    }
    return false;
}

QString Cle_Ordre_Selection(const ChoiceList &choix, const QString &texte)
{
    const QString t = normalised(texte);
    for (int r = 0; r < choix.size(); ++r) {
        if (normalised(choix[r].text) == t)
            return QString::number(r + 1);
    }
    return QString();
}

} // namespace ombrix
