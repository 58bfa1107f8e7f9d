/*
 * Persons are ordered on two name columns by way of group numbers. The rows are sorted and
 * numbered on the leading name, then sorted and numbered on the other name, and a last sort on the
 * joined numbers gives the final order. Each numbering needs the sort just before it, and the
 * leading name must come first because its number has to open the key. The result then feeds
 * either a hidden grid or a choice list.
 */
#include "sort/SortNameGrid.h"

#include "sort/Collation.h"
#include "sort/OrderedPersonList.h"
#include "sort/SortKeys.h"
#include "platform/grid/FlexGrid.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ombrix {

QString SortNameRow::choiceText() const { return lead + QChar(kNbsp) + other; }

namespace {

// Case-insensitive stable sort of the rows on one column, in one direction.
void sortOn(QVector<SortNameRow> &rows, QString SortNameRow::*column, bool ascending)
{
    std::vector<std::pair<BoundedCollationKey, int>> keyed;
    keyed.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        keyed.emplace_back(BoundedCollationKey(rows[i].*column, false), i);
    // Descending order swaps the operands instead of reversing the result, so equal texts keep
    // their previous order in both directions.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    QVector<SortNameRow> sorted;
    sorted.reserve(rows.size());
    for (const auto &k : keyed)
        sorted.append(rows[k.second]);
    rows = std::move(sorted);
}

// Numbers the runs of a column (texts compared in lower case) and appends the numbers to the key.
void numberRuns(QVector<SortNameRow> &rows, QString SortNameRow::*column)
{
    // Equal texts must already be adjacent, as sortOn leaves them; otherwise one name would
    // receive several numbers.
    int group = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0 && (rows[i].*column).toLower() != (rows[i - 1].*column).toLower())
            ++group;
        rows[i].key += Cle_Hexa(double(group));
    }
}

} // namespace

QVector<SortNameRow> Remplit_flgSortName(const FlexGridModel &grid, const OutputSortSpec &spec)
{
    const int level1 = spec.levels[0].listIndex;
    QVector<SortNameRow> rows;
    rows.reserve(std::max(0, grid.Rows() - 1));
    for (int d = 1; d < grid.Rows(); ++d) {
        if (isRowWithoutPerson(grid, d))
            continue;
        SortNameRow &row = rows.emplace_back();
        row.row = d;
        // With any other level 1 both texts stay empty, all rows share one key, and the stable
        // sorts keep the grid order.
        if (level1 == 1) {
            row.lead = grid.TextMatrix(d, 0);
            row.other = grid.TextMatrix(d, 1);
        } else if (level1 == 2) {
            row.lead = grid.TextMatrix(d, 1);
            row.other = grid.TextMatrix(d, 0);
        }
    }
    sortOn(rows, &SortNameRow::lead, spec.levels[0].ascending);
    numberRuns(rows, &SortNameRow::lead);
    // An index above 2 is neither of the two name columns, so its direction says nothing about the
    // names.
    const bool otherAscending = spec.levels[1].listIndex > 2 ? true : spec.levels[1].ascending;
    sortOn(rows, &SortNameRow::other, otherAscending);
    numberRuns(rows, &SortNameRow::other);
    std::vector<std::pair<CollationKey, int>> keyed;
    for (int i = 0; i < rows.size(); ++i)
        keyed.emplace_back(collationKey(rows[i].key, false), i);
    // Ascending whatever the chosen directions, which the group numbers already carry. Martin Zoé,
    // Durand Paul and Martin Anne get "_____1_____2", "_____0_____1" and "_____1_____0", so Durand
    // Paul comes first, then Martin Anne, then Martin Zoé.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<SortNameRow> sorted;
    sorted.reserve(rows.size());
    for (const auto &k : keyed)
        sorted.append(rows[k.second]);
    return sorted;
}

void Remplit_flgSortName(const FlexGridModel &grid, const OutputSortSpec &spec, FlexGridModel &flgSortName)
{
    const QVector<SortNameRow> rows = Remplit_flgSortName(grid, spec);
    flgSortName.Clear();
    // With no fixed row or column, entry r of the list sits at grid row r, starting from 0.
    flgSortName.setFixedRows(0);
    flgSortName.setFixedCols(0);
    flgSortName.setCols(3);
    flgSortName.setRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        flgSortName.setTextMatrix(r, 0, rows[r].lead);
        flgSortName.setTextMatrix(r, 1, rows[r].other);
        flgSortName.setTextMatrix(r, 2, rows[r].key);
    }
}

ChoiceList personChoiceList(const QVector<SortNameRow> &rows)
{
    ChoiceList list;
    list.reserve(rows.size());
    for (const SortNameRow &r : rows)
        list.append({r.choiceText(), true, r.row});
    return list;
}

} // namespace ombrix
