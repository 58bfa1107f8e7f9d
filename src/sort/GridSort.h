#pragma once
// Sorts of the person grid `HfgdOmbrix`: on one column (a title click, a board load, an edit) and on
// up to four levels with custom value orders (the sort dialog). Rows move whole; rows equal on the
// sorted levels are ordered by name then first name, ascending. Column 5 receives the final key of
// each row; the board document is never changed by a sort.
//
// Typical use, after a board is loaded:
//     GridSortState &st = gridSortState();
//     st.Col_Tri = 0; st.Col_Tri_Precedent = -1; st.Tri_Croissant = true;
//     PersonGridSort(grid, st, hooks).Tri_Simple_1colonne(st.Col_Tri);
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "sort/OutputSortSpec.h"

namespace ombrix {

class FlexGridModel;

struct GridSortState {
    int Col_Tri = 0;             // sorted grid column (its title carries the mark); -1: none
    int Col_Tri_Precedent = -1;  // Col_Tri before its last change; -1 asks for a recolouring
    bool Tri_Croissant = true;   // true: ascending, mark "^ "; false: descending, mark "v "
};

// The sort state of the run.
GridSortState &gridSortState();

// What happens around a sort of the person grid, provided by the main window. Every member may be
// left empty.
struct PersonGridHooks {
    // NameCOL of every COL element of the board, in document order (titles of Affiche_Sens_Tri).
    // Empty: the titles keep their text, without their old mark.
    std::function<QStringList()> columnNames;
    std::function<void()> Couleur_Lignes;                 // recolours every person row
    std::function<void()> Affiche_Personne_Sel;           // refreshes the selected-person preview
    std::function<void(const QString &)> setPersonNumber;  // `lblNumPersonne` caption
};

class PersonGridSort {
public:
    PersonGridSort(FlexGridModel &grid, GridSortState &state, PersonGridHooks hooks = {});

    // Sorts the person rows on a grid column in the direction of Tri_Croissant, then marks the
    // titles, makes row 1 current, shows "1" as the person number, refreshes the preview and
    // recolours the rows. A column below 0 does nothing at all. A column outside the grid shows
    // "Erreur dans Tri_Simple_1colonne : " and the reason, and leaves the grid as it was.
    // Returns false when nothing was sorted.
    bool Tri_Simple_1colonne(int column);

    // Sorts on the levels 1 to dernier_niveau + 1 of `spec` (stopping at the first level without a
    // column; nothing when level 1 has none), each in its direction, a value listed in the level's
    // value order being keyed by its rank. Same finishing steps as the one-column sort; an error
    // shows "Erreur dans Tri_Complexe : " and the reason. Returns false when nothing was sorted.
    bool Tri_Complexe(const OutputSortSpec &spec, int dernier_niveau);

    // Rewrites the title row: the column names, the mark "^ " or "v " on column Col_Tri.
    void Affiche_Sens_Tri();

private:
    void finish();

    FlexGridModel &m_grid;
    GridSortState &m_state;
    PersonGridHooks m_hooks;
};

// The row orders behind the grid sorts, on plain cells: `cells(row, col)` reads the person rows 0 to
// rowCount - 1. Each returns the new order (old row indexes) and, through finalKeys, each row's
// final key in the new order.
using CellReader = std::function<QString(int row, int col)>;
QVector<int> oneColumnSortOrder(int rowCount, const CellReader &cells, int column, bool ascending,
                                QStringList *finalKeys = nullptr);
QVector<int> multiLevelSortOrder(int rowCount, const CellReader &cells, const OutputSortSpec &spec,
                                 int dernier_niveau, QStringList *finalKeys = nullptr);

} // namespace ombrix
