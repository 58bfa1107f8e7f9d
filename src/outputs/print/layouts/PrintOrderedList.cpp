/*
 * Builds the entry list of a print by passing sort levels, ticks and filter conditions to
 * outputEntries, and makes a fully ticked choice when none was picked. Both take their levels from
 * sortSpecOf, so ticks and sorting follow the same settings.
 */
#include "outputs/print/layouts/PrintOrderedList.h"

#include "sort/OutputBound.h"
#include "sort/OutputList.h"
#include "sort/SortNameGrid.h"
#include "platform/grid/FlexGrid.h"
#include "outputs/toolkit/FilterConditions.h"
#include "outputs/toolkit/PrintText.h"

#include <QSet>

namespace ombrix::printlayouts {


QStringList printOrderedEntries(const printdialog::PrintSettings &s, const ChoiceList &choice,
                                const FlexGridModel &grid, QString *error)
{
    return outputEntries(sortSpecOf(s), choice, print::outputConditions(s, grid), grid, error);
}

ChoiceList everyChoice(const printdialog::PrintSettings &s, const FlexGridModel &grid)
{
    const OutputSortSpec spec = sortSpecOf(s);
    const SortLevel &level1 = spec.levels[0];
    if (level1.isNameLevel()) {
        // As the choice window lists them (buildChoiceList): the persons as the grid shows them.
        const BoundedGrid shown(grid, FlexGridModel::kShownChars);
        return personChoiceList(Remplit_flgSortName(shown.grid(), spec));
    }
    ChoiceList out;
    const int column = level1.gridColumn();
    // Without a grid column for level 1 there is nothing to group by, so the choice stays empty.
    if (column < 0)
        return out;
    QSet<QString> seen;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString cell = grid.TextMatrix(r, column);
        QStringList values = print::splitNonEmpty(cell, QString(print::kSepCell));
        // A cell without values still gives one empty group, so its persons have a row to be
        // ticked under.
        if (values.isEmpty())
            values.append(QString());
        for (const QString &v : values) {
            // Compared without case: "Paris" then "PARIS" gives one row, spelled as first met.
            const QString key = print::trimBlanks(v).toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            out.append(ChoiceRow{v, true});
        }
    }
    return out;
}

} // namespace ombrix::printlayouts
