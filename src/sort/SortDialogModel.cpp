/*
 * Keeps the four levels of the sort dialog and carries each change through to the grid, the
 * value-order store and the browsing list. `load` comes first, because column choices are checked
 * against the entries it fills. A column or direction change sorts the grid, remakes the list when
 * level 1 has a column, and restarts browsing at row 1. A value is moved in two steps,
 * `clickValueCell` then `commitValueMove`, after which the new order is shared with the other
 * levels on that column, saved and used for a sort.
 */
#include "sort/SortDialogModel.h"

#include "sort/Collation.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputList.h"
#include "sort/SortKeys.h"
#include "sort/ValueOrderStore.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <algorithm>

namespace ombrix {

namespace {

QStringList alphabetical(const QStringList &values)
{
    QStringList sorted = values;
    // Stable, so values the collation holds equal keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return compareCollation(a, b, false) < 0;
    });
    return sorted;
}

} // namespace

SortDialogModel::SortDialogModel(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks,
                                 ValueOrderStore &store, OrderedPersonList &list)
    : m_grid(grid), m_state(state), m_hooks(std::move(hooks)), m_store(store), m_list(list)
{
}

void SortDialogModel::load()
{
    m_formReady = false;
    m_entries = QStringList{QString()} + m_store.columnNames();
    m_levels = {};
    m_levels[0].frameVisible = true;
    // Must be true before the loop, since `chooseColumn` returns at once while it is false. Each
    // of those calls also sets the window width for its own level, hence the width set again after
    // the loop.
    m_formReady = true;
    for (int L = 0; L < kSortLevelCount; ++L) {
        chooseColumn(L, 0);
        m_levels[size_t(L)].ascending = true;
    }
    // Level 1 alone is shown, without a column.
    m_windowWidth = kFrameLeft[0] + kFrameWidth + kWindowMargin;
}

void SortDialogModel::chooseColumn(int L, int k)
{
    if (!m_formReady || L < 0 || L >= kSortLevelCount || k < 0 || k >= m_entries.size())
        return;
    // Drops any call that arrives while the levels are half changed.
    m_formReady = false;
    Level &lev = m_levels[size_t(L)];
    lev.listIndex = k;
    if (k > 0) {
        m_state.Col_Tri_Precedent = m_state.Col_Tri;
        m_state.Col_Tri = gridColumnOf(L);
        lev.directionEnabled = true;
        // Choosing a column opens the next level; the fourth (L = 3) has none after it, and the
        // limit keeps L + 1 inside the array.
        if (L <= 2 && !m_levels[size_t(L + 1)].frameVisible) {
            m_levels[size_t(L + 1)].frameVisible = true;
            m_windowWidth = kFrameLeft[L + 1] + kFrameWidth + kWindowMargin;
        }
    } else {
        if (L != 0) {
            m_state.Col_Tri_Precedent = m_state.Col_Tri;
            m_state.Col_Tri = gridColumnOf(L - 1);
        }
        // Emptying a level empties and hides those after it, so no gap is left between levels.
        // With L = 1, levels 2 and 3 go, while level 1 stays visible with its direction disabled.
        for (int i = L; i < kSortLevelCount; ++i) {
            Level &later = m_levels[size_t(i)];
            if (i > L) {
                later.frameVisible = false;
                later.orderVisible = false;
                later.listIndex = 0;
            }
            later.directionEnabled = false;
        }
        m_windowWidth = kFrameLeft[L] + kFrameWidth + kWindowMargin;
    }
    m_formReady = true;
    // Comes before the sort, which receives the level's rows through `spec`.
    initValueOrder(L);

    // Col_Tri always ends on level 1's column, and the column set above moves to
    // Col_Tri_Precedent: choosing column 7 for L = 1 with level 1 on column 0 leaves 0 and 7.
    m_state.Col_Tri_Precedent = m_state.Col_Tri;
    m_state.Col_Tri = gridColumnOf(0);
    m_state.Tri_Croissant = m_levels[0].ascending;
    sortUpTo(L);
    // The browsing order follows the new sort at once (the person card walks it).
    rebuildList();
    PersonGridSort(m_grid, m_state, m_hooks).Affiche_Sens_Tri();
    if (m_hooks.Couleur_Lignes)
        m_hooks.Couleur_Lignes();
    if (m_grid.Rows() > 1)
        m_grid.setRow(1);
    resetBrowsing();
}

void SortDialogModel::chooseDirection(int L, bool ascending)
{
    if (L < 0 || L >= kSortLevelCount || !m_levels[size_t(L)].directionEnabled)
        return;
    m_levels[size_t(L)].ascending = ascending;
    m_state.Tri_Croissant = m_levels[0].ascending;
    PersonGridSort(m_grid, m_state, m_hooks).Affiche_Sens_Tri();
    m_state.Col_Tri_Precedent = -1;
    sortUpTo(kSortLevelCount - 1);
    rebuildList();
    if (m_grid.Rows() > 1)
        m_grid.setRow(1);
    resetBrowsing();
}

QString SortDialogModel::clickValueCell(int L, int row, int col)
{
    if (L < 0 || L >= kSortLevelCount)
        return QString();
    const Level &lev = m_levels[size_t(L)];
    if (col == 1 && row >= 1 && row <= lev.rows.size()) {
        // Kept as the target place for `commitValueMove`; grid rows count from 1, the list from 0.
        m_clickedRow = row;
        m_editorLevel = L;
        return lev.rows[row - 1];
    }
    m_editorLevel = -1;
    return QString();
}

void SortDialogModel::commitValueMove(int L, const QString &text)
{
    if (L < 0 || L >= kSortLevelCount)
        return;
    Level &lev = m_levels[size_t(L)];
    m_editorLevel = -1;
    // The search is exact, case included; a text not among the rows gives 0 and nothing moves.
    const int b = int(lev.rows.indexOf(text)) + 1;
    const int m = m_clickedRow;
    if (b == 0 || m < 1 || m > lev.rows.size())
        return;
    // With A, B, C, D, row 2 clicked and D chosen, b = 4 and m = 2 give A, D, B, C.
    lev.rows.move(b - 1, m - 1); // the rows between shift by one; the ranks stay in place
    shareOrder(L);
    if (lev.listIndex > 0)
        storeOrder(L);
    sortUpTo(L);
}

void SortDialogModel::alphabeticalOrder(int L)
{
    if (L < 0 || L >= kSortLevelCount)
        return;
    Level &lev = m_levels[size_t(L)];
    lev.rows = rowsOfValueOrder(lev.editorItems, lev.ascending);
    // Set along with the rows: `storeOrder` uses it to undo the reversal, so the stored order is
    // alphabetical in either direction.
    lev.rowsAscending = lev.ascending;
    shareOrder(L);
    if (lev.listIndex > 0)
        storeOrder(L);
    sortUpTo(L);
}

void SortDialogModel::close()
{
    if (m_grid.Rows() > 1)
        m_grid.setRow(1);
    m_grid.setCol(0);
    if (m_hooks.Affiche_Personne_Sel)
        m_hooks.Affiche_Personne_Sel();
    m_list.Fiche_Colonne_Tri = m_state.Col_Tri;
}

OutputSortSpec SortDialogModel::spec() const
{
    OutputSortSpec s;
    for (int L = 0; L < kSortLevelCount; ++L) {
        const Level &lev = m_levels[size_t(L)];
        SortLevel &out = s.levels[size_t(L)];
        out.listIndex = lev.listIndex;
        out.ascending = lev.ascending;
        // The name and first-name columns have no value order, whatever the hidden grid still holds.
        if (lev.listIndex > 2)
            out.valueOrder = lev.rows;
    }
    return s;
}

void SortDialogModel::initValueOrder(int L)
{
    Level &lev = m_levels[size_t(L)];
    const int k = lev.listIndex;
    // The rows are only hidden, not cleared, which is why `spec` tests the entry before passing
    // them on.
    if (k <= 2) {
        lev.orderVisible = false;
        return;
    }
    lev.orderVisible = true;
    // The open editor belongs to rows about to be replaced.
    if (m_editorLevel == L)
        m_editorLevel = -1;
    const int pos = k - 1;
    const QString stored = m_store.hierarValue(pos);
    if (!stored.isEmpty()) {
        fillRows(L, stored.split(QChar(kAssistedInputSeparator)));
        return;
    }
    const QString assistedInput = m_store.assistedInputText(pos);
    if (!assistedInput.isEmpty()) {
        const QStringList values = assistedInput.split(QChar(kAssistedInputSeparator));
        fillRows(L, values);
        // The assisted-input list becomes the column's value order; the next save of the board
        // carries it.
        m_store.setHierarValue(pos, values.join(QChar(kAssistedInputSeparator)));
        return;
    }
    // Neither a value order nor an assisted-input list: the column has no value to rank.
    fillRows(L, {});
}

void SortDialogModel::fillRows(int L, const QStringList &stored)
{
    Level &lev = m_levels[size_t(L)];
    lev.rows = rowsOfValueOrder(stored, lev.ascending);
    lev.rowsAscending = lev.ascending;
    // Sorted from the stored order, so the editor's choices do not depend on the level's
    // direction.
    lev.editorItems = alphabetical(stored);
}

void SortDialogModel::shareOrder(int L)
{
    const Level &lev = m_levels[size_t(L)];
    const QStringList stored = storedOrderOfRows(lev.rows, lev.rowsAscending);
    for (int j = 0; j < kSortLevelCount; ++j) {
        // Each level on the same column lays the order out in its own direction. Entries 0 to 2
        // are left out: levels without a column all share entry 0, and the name columns have no
        // order to share.
        if (j != L && m_levels[size_t(j)].listIndex == lev.listIndex && lev.listIndex > 2)
            fillRows(j, stored);
    }
}

void SortDialogModel::storeOrder(int L)
{
    const Level &lev = m_levels[size_t(L)];
    // The rows are read in the direction they were filled in, so that a direction changed since
    // does not store the order upside down.
    const QStringList stored = storedOrderOfRows(lev.rows, lev.rowsAscending);
    m_store.setHierarValue(lev.listIndex - 1, stored.join(QChar(kAssistedInputSeparator)));
    QString error;
    // A failed save is only reported; the rows keep the new order and the callers still sort by
    // it.
    if (!m_store.save(&error)) {
        MsgBox(QStringLiteral("L'ordre de tri n'a pas pu être enregistré dans le visagerie :") + QLatin1Char('\n') + error,
               vbCritical, QStringLiteral("Ombrix - Erreur d'exécution"));
    }
}

void SortDialogModel::sortUpTo(int L)
{
    PersonGridSort(m_grid, m_state, m_hooks).Tri_Complexe(spec(), L);
}

void SortDialogModel::rebuildList()
{
    // Without this test, `buildOutputList` would refuse a level 1 without a column and leave the
    // list empty; returning here keeps the previous one.
    if (!m_levels[0].listIndex)
        return;
    OutputListRequest request;
    request.sort = spec();
    request.listAll = true;
    // A level on a missing column leaves the list empty; the grid sort has already said why.
    TriBeforeCreate_Complexe(m_list, m_grid, request);
}

void SortDialogModel::resetBrowsing() { m_list.resetBrowsing(m_grid, 1); }

} // namespace ombrix
