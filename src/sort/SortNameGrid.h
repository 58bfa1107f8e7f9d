#pragma once
// The persons in the order of an output's first two sort levels when level 1 is the name or the
// first name (`Remplit_flgSortName`): the choice windows list the persons in this order, and that
// order is the manual selection order of the output.
#include <QString>
#include <QVector>

#include "sort/OutputSortSpec.h"

namespace ombrix {

class FlexGridModel;

struct SortNameRow {
    QString lead;   // column 0: the name (level 1 "Nom") or the first name (level 1 "Prénom")
    QString other;  // column 1: the other of the two
    QString key;    // column 2: the group number of column 0, then of column 1 (Cle_Hexa each)
    int row = -1;   // the person's row in the grid (two persons may bear one name)

    // The person as the choice window shows it: lead, chr(160), other.
    QString choiceText() const;
};

// One row per person row of the grid (rows 1 to the last). With level 1 on "Nom" or "Prénom" the rows
// come by the leading name in level 1's direction, then by the other name in level 2's direction
// (ascending when level 2 is another column), both without regard to case; with any other level 1
// the rows are left empty.
QVector<SortNameRow> Remplit_flgSortName(const FlexGridModel &grid, const OutputSortSpec &spec);

// The same rows written into a hidden grid of a choice window (3 columns, no fixed row or column).
void Remplit_flgSortName(const FlexGridModel &grid, const OutputSortSpec &spec, FlexGridModel &flgSortName);

// The choice window's list of persons built from those rows, every entry ticked.
ChoiceList personChoiceList(const QVector<SortNameRow> &rows);

} // namespace ombrix
