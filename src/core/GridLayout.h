#pragma once
// Layout of the person grid `HfgdOmbrix` (`Colonnes_Grille`): row 0 holds the column titles (a sorted
// column's title starts with "^ " or "v "), each further row is one person. Column 0 name, 1 first
// name, 2 and 3 free, 4 photo file path, 5 hidden sort key (never stored), 6 onward free.
// Grid column g belongs to the COL element at position g for g <= 4 and g - 1 for g >= 6.

#include <QString>

namespace ombrix::GridLayout {

constexpr int kColName = 0;
constexpr int kColFirstName = 1;
constexpr int kColPhoto = 4;
constexpr int kColSortKey = 5;
constexpr int kFirstExtraCol = 6;

// Position of a grid column's COL element (-1 for the hidden sort key column).
constexpr int colElementIndex(int gridCol) { return gridCol <= 4 ? gridCol : (gridCol == kColSortKey ? -1 : gridCol - 1); }
// Grid column of the COL element at position i.
constexpr int gridColumnOf(int colElement) { return colElement <= 4 ? colElement : colElement + 1; }
// Number of grid columns for a board with `colElements` COL elements: Nbr_Colonnes_Libres + 4 where
// Nbr_Colonnes_Libres = max(2, colElements - 3).
constexpr int freeColumnCount(int colElements) { return colElements - 3 < 2 ? 2 : colElements - 3; }
constexpr int gridColumnCount(int colElements) { return freeColumnCount(colElements) + 4; }

// A column title without the sort mark ("^ " or "v ") that the sorted column's title starts with.
inline QString withoutSortMark(const QString &title)
{
    if (title.startsWith(QLatin1String("^ ")) || title.startsWith(QLatin1String("v ")))
        return title.mid(2);
    return title;
}

} // namespace ombrix::GridLayout
