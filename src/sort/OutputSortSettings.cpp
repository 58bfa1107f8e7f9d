/*
 * Turns the sort settings kept in the board's XML into an OutputSortSpec. Column entry and
 * direction are read first for each level, because the value order fetched from the store depends
 * on both.
 */
#include "sort/OutputSortSettings.h"

#include "core/board/BoardDocument.h"
#include "sort/SortKeys.h"
#include "sort/ValueOrderStore.h"

namespace ombrix {

QStringList columnValueOrder(const ValueOrderStore &store, int pos, bool ascending)
{
    QString stored = store.hierarValue(pos);
    if (stored.isEmpty())
        stored = store.assistedInputText(pos);
    if (stored.isEmpty())
        return {};
    return rowsOfValueOrder(stored.split(QChar(kAssistedInputSeparator)), ascending);
}

OutputSortSpec readOutputSort(const QDomDocument &doc, const QString &family, const ValueOrderStore &store)
{
    OutputSortSpec spec;
    const int entries = int(store.columnNames().size()) + 1; // the empty entry, then one per column
    const QString tag = family + QStringLiteral("Tri");
    for (int L = 0; L < kSortLevelCount; ++L) {
        SortLevel &level = spec.levels[size_t(L)];
        bool ok = false;
        const int index = readXmlAttribute(doc, tag, family + QStringLiteral("TriValue"), L).trimmed().toInt(&ok);
        // With 10 columns there are 11 entries: 10 is accepted, 11 becomes 0.
        level.listIndex = ok && index > 0 && index < entries ? index : 0;
        const QDomElement sortElement = xmlElement(doc, tag, L);
        // A missing element reads as ascending too.
        level.ascending = domText(sortElement.firstChildElement(family + QStringLiteral("TriOrdre"))).trimmed()
            != QStringLiteral("1");
        // Store positions do not skip the hidden grid column: entry 6 is position 5 here, but grid
        // column 6.
        if (level.listIndex > 2)
            level.valueOrder = columnValueOrder(store, level.listIndex - 1, level.ascending);
    }
    return spec;
}

} // namespace ombrix
