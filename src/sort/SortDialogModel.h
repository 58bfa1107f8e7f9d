#pragma once
// What the sort dialog "Trier les données" does, without its window: four levels, each with a
// column, a direction and the column's value order; every change re-sorts the person grid at once,
// value orders are written into the board and the board file at once. The dialog (frmTrier) shows
// this state and forwards its events here.
#include <QString>
#include <QStringList>

#include <array>

#include "sort/GridSort.h"
#include "sort/OutputSortSpec.h"

namespace ombrix {

class FlexGridModel;
class OrderedPersonList;
class ValueOrderStore;

class SortDialogModel {
public:
    // Left edges and width of the four level frames, in twips; the window ends 240 twips after the
    // last frame shown.
    static constexpr int kFrameLeft[kSortLevelCount] = {120, 2940, 5760, 8580};
    static constexpr int kFrameWidth = 2655;
    static constexpr int kWindowMargin = 240;

    struct Level {
        int listIndex = 0;           // `cboTri(L)`: 0 empty, then one entry per COL element
        bool ascending = true;       // `optTri(2L)` "Croissant" / `optTri(2L + 1)` "Décroissant"
        bool frameVisible = false;   // `fraTri(L)`
        bool directionEnabled = false;
        bool orderVisible = false;   // `flgTri(L)` and `cmdOrder(L)`
        QStringList rows;            // value-order grid rows 1..n (column 1), rank = row number
        bool rowsAscending = true;   // the direction the rows were filled in
        QStringList editorItems;     // `cboTriHierar(L)`, alphabetical without regard to case
    };

    SortDialogModel(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks, ValueOrderStore &store,
                    OrderedPersonList &list);

    // Window load: fills the column lists, no level, every level ascending; the grid keeps its order
    // and its titles lose their mark.
    void load();

    // Entries of every column list: "" then the NameCOL of every column.
    const QStringList &columnEntries() const { return m_entries; }
    const Level &level(int L) const { return m_levels[size_t(L)]; }
    int windowWidthTwips() const { return m_windowWidth; }
    // Row of the value-order grid last clicked (0: none).
    int clickedRow() const { return m_clickedRow; }
    bool editorVisible(int L) const { return m_editorLevel == L; }

    // Column chosen at level L (entry k of its list).
    void chooseColumn(int L, int k);
    void chooseDirection(int L, bool ascending);
    // Click on a cell of level L's value-order grid: a value cell (row >= 1, column 1) puts the
    // editor over it and returns the value to select in it; any other cell hides the editor and
    // returns a null string.
    QString clickValueCell(int L, int row, int col);
    // The editor of level L loses the focus with `text` chosen: the value moves to the clicked row,
    // the order is stored and saved, the grid re-sorted.
    void commitValueMove(int L, const QString &text);
    // The editor of level L is left with Esc: nothing moves.
    void cancelValueEdit(int L)
    {
        if (m_editorLevel == L)
            m_editorLevel = -1;
    }
    // "Mettre les champs dans l'ordre alphabétique" of level L.
    void alphabeticalOrder(int L);
    // Window unload: the main grid's current cell goes back to row 1, column 0.
    void close();

    // The dialog's levels as the sort engine takes them.
    OutputSortSpec spec() const;

private:
    int gridColumnOf(int L) const { return gridColumnOfSortIndex(m_levels[size_t(L)].listIndex); }
    void initValueOrder(int L);  // Trier_Init_flgTri
    void fillRows(int L, const QStringList &stored);
    void sortUpTo(int L);
    void rebuildList();
    void resetBrowsing();
    void storeOrder(int L);
    void shareOrder(int L);

    FlexGridModel &m_grid;
    GridSortState &m_state;
    PersonGridHooks m_hooks;
    ValueOrderStore &m_store;
    OrderedPersonList &m_list;
    QStringList m_entries;
    std::array<Level, kSortLevelCount> m_levels;
    bool m_formReady = false;
    int m_windowWidth = 0;
    int m_clickedRow = 0;
    int m_editorLevel = -1;
};

} // namespace ombrix
