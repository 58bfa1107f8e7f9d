/*
 * Reads column titles and reads or writes assisted-input lists in the board's `COL` elements,
 * going from grid column to element through colPosition.
 */
#include "editing/table/TableColumns.h"

#include "persons/BoardPersons.h"

namespace ombrix::table {

QStringList columnEntryTitles(const QDomDocument &doc, int freeCount)
{
    QStringList titles;
    const QVector<QDomElement> cols = persons::colElements(doc);
    for (int k = 2; k <= freeCount + 2 && k < cols.size(); ++k)
        titles << cols[k].attribute(QStringLiteral("NameCOL"));
    return titles;
}

QString assistedListOf(const QDomDocument &doc, int gridCol)
{
    const int k = colPosition(gridCol);
    const QVector<QDomElement> cols = persons::colElements(doc);
    // Grid column 6 maps to position 5, and column 5 to -1; a position outside the elements gives
    // an empty list here and no write in setAssistedList.
    if (k < 0 || k >= cols.size())
        return QString();
    return persons::childText(cols[k], QStringLiteral("SaisieCOL"));
}

void setAssistedList(QDomDocument &doc, int gridCol, const QString &list)
{
    const int k = colPosition(gridCol);
    const QVector<QDomElement> cols = persons::colElements(doc);
    if (k < 0 || k >= cols.size())
        return;
    persons::setChildText(cols[k], QStringLiteral("SaisieCOL"), list);
}

} // namespace ombrix::table
