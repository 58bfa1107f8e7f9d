#pragma once
// The ordered person list of an output (`TriBeforeCreate_Complexe`): the persons of the grid in the
// order of the output's four sort levels, one entry per person and per value of a multi-valued
// level-1 cell (chr(164)), keeping only the values whose group (or person) is ticked in the choice
// window and that pass the output's filter conditions.
//
// The print, PDF and web jobs call it with their OutputSortSpec (readOutputSort reads it from the board),
// the ticks of their choice window and their condition evaluator; the sort dialog calls it with
// listAll set. Plugging in the print toolkit's compiled conditions, for example:
//     request.conditions = [&](int row, int col, const QString &value) {
//         auto cell = [&](const print::ConditionField &f) { return grid.TextMatrix(row, f.gridColumn); };
//         return conditions.evaluate(cell, col, value);
//     };
#include <QString>
#include <QStringList>

#include "sort/OutputSortSpec.h"

namespace ombrix {

class FlexGridModel;
class OrderedPersonList;

struct OutputListRequest {
    OutputSortSpec sort;
    // The choice window's list (`HfgdSelect` rows 1 to n). With level 1 on the name or the first
    // name it lists the persons ("lead<nbsp>other", see SortNameGrid.h) and its order is the order of
    // level 1; with no rows, that order is worked out from `sort` (Remplit_flgSortName).
    ChoiceList choice;
    // The output's filter conditions; empty: every person passes.
    ConditionTest conditions;
    // True: every value of every row is listed, without the tick test and the conditions.
    bool listAll = false;
};

// Builds the entries (see OrderedPersonList.h for their layout). Level values a level grid does not
// rank keep their own text as key and sort ascending; equal entries (ignoring case) of one person are listed once.
// Returns false with a message in `error` (and no entries) when level 1 names no column or a level
// names a column outside the grid.
bool buildOutputList(const FlexGridModel &grid, const OutputListRequest &request, QStringList *entries,
                     QString *error = nullptr);

// The entries of an output: its sort levels, its choice window's rows and its filter; empty with
// the reason in `error` when no list could be made.
QStringList outputEntries(const OutputSortSpec &sort, const ChoiceList &choice, ConditionTest conditions,
                          const FlexGridModel &grid, QString *error = nullptr);

// Fills `list.entries` (emptied first, and left empty on an error).
bool TriBeforeCreate_Complexe(OrderedPersonList &list, const FlexGridModel &grid, const OutputListRequest &request,
                              QString *error = nullptr);

} // namespace ombrix
