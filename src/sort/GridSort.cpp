/*
 * Sorts the person rows of a grid by one column or by several levels, then brings the title row
 * and the display up to date. The two order functions touch no grid: they read cells through a
 * CellReader and return row indexes counted from 0. PersonGridSort checks the grid, has the order
 * computed, moves the rows, writes the final keys and ends in finish(), which marks the sorted
 * column and calls the hooks. Person index 0 is grid row 1, and each passage between the two
 * numberings must keep that shift.
 */
#include "sort/GridSort.h"

#include "core/GridLayout.h"
#include "sort/LevelOrder.h"
#include "sort/SortKeys.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <algorithm>
#include <numeric>

namespace ombrix {

GridSortState &gridSortState()
{
    // Created on the first call and shared by all callers, so a change made through the reference
    // is seen by the next one.
    static GridSortState state;
    return state;
}

namespace {
// Names and first names of the rows; the grid sorts number their groups from 1.
LevelOrderInput rowsOf(int rowCount, const CellReader &cells)
{
    LevelOrderInput in;
    in.firstGroup = 1;
    for (int r = 0; r < rowCount; ++r) {
        in.names.append(cells(r, GridLayout::kColName));
        in.firstNames.append(cells(r, GridLayout::kColFirstName));
    }
    return in;
}
} // namespace

QVector<int> oneColumnSortOrder(int rowCount, const CellReader &cells, int column, bool ascending,
                                QStringList *finalKeys)
{
    LevelOrderInput in = rowsOf(rowCount, cells);
    QStringList keys;
    KeyCache cache;
    // One key per row, in row order: position r here must belong to the same row as position r of
    // the names.
    for (int r = 0; r < rowCount; ++r)
        keys.append(cache.key(cells(r, column)));
    in.levelKeys.append(keys);
    in.ascending.append(ascending);
    return orderByLevels(in, finalKeys);
}

QVector<int> multiLevelSortOrder(int rowCount, const CellReader &cells, const OutputSortSpec &spec,
                                 int dernier_niveau, QStringList *finalKeys)
{
    LevelOrderInput in = rowsOf(rowCount, cells);
    // Caps the level at the last one that exists. A negative value runs no level at all and ends
    // in the unchanged order below.
    const int last = std::min(dernier_niveau, kSortLevelCount - 1);
    for (int L = 0; L <= last; ++L) {
        const SortLevel &level = spec.levels[size_t(L)];
        // The first level without a column ends the sort, even if a later one has a column: with
        // levels 0 and 2 set and 1 empty, only level 0 counts.
        if (!level.hasColumn())
            break;
        const int col = level.gridColumn();
        const ValueRanks ranks(level.valueOrder);
        QStringList keys;
        KeyCache cache;
        // The key is made from what rankOf gives for the cell under this level's value order, not
        // from the cell's text directly.
        for (int r = 0; r < rowCount; ++r)
            keys.append(cache.key(ranks.rankOf(cells(r, col))));
        in.levelKeys.append(keys);
        in.ascending.append(level.ascending);
    }
    // Without a level the rows stay as they are (three rows give 0, 1, 2). finalKeys is left
    // untouched, so a caller passing an empty list gets no keys to write.
    if (in.levelKeys.isEmpty()) {
        QVector<int> identity(rowCount);
        std::iota(identity.begin(), identity.end(), 0);
        return identity;
    }
    return orderByLevels(in, finalKeys);
}

PersonGridSort::PersonGridSort(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks)
    : m_grid(grid), m_state(state), m_hooks(std::move(hooks))
{
}

namespace {

CellReader personRows(const FlexGridModel &grid)
{
    // The reader holds a reference to the grid, which must outlive it. It sees the rows as they
    // stand at each call, so the order has to be complete before any row moves.
    return [&grid](int row, int col) { return grid.TextMatrix(row + 1, col); };
}

// Puts the person rows (grid rows 1 to the last) in `order` (indexes from 0 = grid row 1) and writes
// the final keys into column 5.
void applyOrder(FlexGridModel &grid, const QVector<int> &order, const QStringList &finalKeys)
{
    // For the order 2, 0, 1 and one fixed row the list is 3, 1, 2; with no fixed row it is 0, 3,
    // 1, 2, so the titles stay on top.
    QVector<int> gridOrder;
    const int fixed = grid.FixedRows();
    for (int r = fixed; r < 1; ++r)
        gridOrder.append(r); // a grid without its fixed title row keeps row 0 in place
    for (int i : order)
        gridOrder.append(i + 1);
    grid.reorderRows(gridOrder);
    // Keys are written by new position, key i into row i + 1, so this must follow the reordering.
    // A grid too narrow to have the key column is sorted without them.
    if (grid.Cols() > GridLayout::kColSortKey) {
        for (int i = 0; i < finalKeys.size(); ++i)
            grid.setTextMatrix(i + 1, GridLayout::kColSortKey, finalKeys[i]);
    }
}

QString titleRowError() { return QStringLiteral("La grille n'a pas une seule ligne de titres."); }

QString columnError(int col)
{
    return QStringLiteral("La colonne %1 n'existe pas dans la grille.").arg(col);
}

} // namespace

bool PersonGridSort::Tri_Simple_1colonne(int column)
{
    // A negative column is turned down silently, unlike a column past the end, which is reported
    // in a message box.
    if (column < 0)
        return false;
    // Persons are taken to start at grid row 1, so more than one fixed row is refused while none
    // is accepted. If both tests fail, the message names the column.
    if (column >= m_grid.Cols() || m_grid.FixedRows() > 1) {
        MsgBox(QStringLiteral("Erreur dans Tri_Simple_1colonne : ") + QLatin1Char('\n')
               + (column >= m_grid.Cols() ? columnError(column) : titleRowError()));
        return false;
    }
    // Drawing stays off until finish() turns it on again. The refusals all come before this line,
    // so none of them leaves the grid frozen; keep new checks above it.
    m_grid.setRedraw(false);
    // A grid with no rows at all would give -1 persons; the floor makes it 0.
    const int persons = std::max(0, m_grid.Rows() - 1);
    QStringList finalKeys;
    const QVector<int> order =
        oneColumnSortOrder(persons, personRows(m_grid), column, m_state.Tri_Croissant, &finalKeys);
    applyOrder(m_grid, order, finalKeys);
    finish();
    return true;
}

bool PersonGridSort::Tri_Complexe(const OutputSortSpec &spec, int dernier_niveau)
{
    if (!spec.levels[0].hasColumn())
        return false;
    // Clamped at both ends, so a negative level becomes 0 and the first level still sorts.
    const int last = std::clamp(dernier_niveau, 0, kSortLevelCount - 1);
    // Walks the same levels as multiLevelSortOrder, up to the first without a column, so a missing
    // column is reported before any row has moved.
    for (int L = 0; L <= last && spec.levels[size_t(L)].hasColumn(); ++L) {
        const int col = spec.levels[size_t(L)].gridColumn();
        if (col >= m_grid.Cols()) {
            MsgBox(QStringLiteral("Erreur dans Tri_Complexe : ") + QLatin1Char('\n') + columnError(col));
            return false;
        }
    }
    if (m_grid.FixedRows() > 1) {
        MsgBox(QStringLiteral("Erreur dans Tri_Complexe : ") + QLatin1Char('\n') + titleRowError());
        return false;
    }
    m_grid.setRedraw(false);
    const int persons = std::max(0, m_grid.Rows() - 1);
    QStringList finalKeys;
    const QVector<int> order = multiLevelSortOrder(persons, personRows(m_grid), spec, last, &finalKeys);
    applyOrder(m_grid, order, finalKeys);
    finish();
    return true;
}

void PersonGridSort::finish()
{
    // Has to come first, because it moves the current cell to the title row and the last column;
    // the selection of row 1 below would otherwise be lost.
    Affiche_Sens_Tri();
    if (m_grid.Rows() > 1)
        m_grid.setRow(1);
    // The current row doubles as the person's number: "1" after a sort with persons, "0" when
    // there is only the title row. The selection doesn't follow the person who was selected
    // before.
    if (m_hooks.setPersonNumber)
        m_hooks.setPersonNumber(QString::number(m_grid.Row()));
    if (m_hooks.Affiche_Personne_Sel)
        m_hooks.Affiche_Personne_Sel();
    if (m_hooks.Couleur_Lignes)
        m_hooks.Couleur_Lignes();
    m_grid.setRedraw(true);
}

void PersonGridSort::Affiche_Sens_Tri()
{
    const QString mark = m_state.Tri_Croissant ? QStringLiteral("^ ") : QStringLiteral("v ");
    if (m_grid.Rows() == 0)
        return;
    m_grid.setRow(0);
    if (m_hooks.columnNames) {
        const QStringList names = m_hooks.columnNames();
        for (int i = 0; i < names.size(); ++i) {
            // The list of names has its own numbering, so the position is translated before it is
            // compared with Col_Tri, which counts grid columns.
            const int c = GridLayout::gridColumnOf(i);
            if (c >= m_grid.Cols())
                continue; // a missing column leaves its title as it was
            m_grid.setTextMatrix(0, c, c == m_state.Col_Tri ? mark + names[i] : names[i]);
            m_grid.setCellAlignment(0, c, FlexGridModel::AlignCenter);
        }
    } else {
        for (int c = 0; c < m_grid.Cols(); ++c) {
            // This column holds the sort keys written by applyOrder and never carries a mark, so
            // its title is left alone.
            if (c == GridLayout::kColSortKey)
                continue;
            // The old mark is removed first, or marks would pile up with each sort: "^ Nom"
            // becomes "Nom", then "v Nom".
            const QString title = GridLayout::withoutSortMark(m_grid.TextMatrix(0, c));
            m_grid.setTextMatrix(0, c, c == m_state.Col_Tri ? mark + title : title);
            m_grid.setCellAlignment(0, c, FlexGridModel::AlignCenter);
        }
    }
    if (m_grid.Cols() > 0)
        m_grid.setCol(m_grid.Cols() - 1);
}

} // namespace ombrix
