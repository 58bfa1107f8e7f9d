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

QString cleanedKey(const QString &stored)
{
    QString k = stored;
    k.remove(QLatin1Char('\t'));
    k.remove(QLatin1Char('\r'));
    k.remove(QLatin1Char('\n'));
    k.replace(QChar(0x00A0), QLatin1Char(' '));
    while (k.startsWith(QLatin1Char(' ')))
        k.remove(0, 1);
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

} // namespace ombrix::table
