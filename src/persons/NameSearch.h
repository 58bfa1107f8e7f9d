#pragma once
// Looking up persons of the person grid by name and first name, and refusing a second person with
// the same name and first name.
#include <QString>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::persons {

// Compared text of the search modes (the list index of the search panel's mode box).
enum SearchMode {
    SearchByName = 0,
    SearchByFirstName = 1,
    SearchByNameThenFirstName = 2,
    SearchByFirstNameThenName = 3
};

// What the search panel shows and chooses.
struct SearchPanel {
    QString text;           // txtNom
    bool downwards = true;  // optSens(0)
    bool atStart = true;    // optSearch(0): the compared text must begin with the searched text
};

struct SearchOutcome {
    int foundRow = -1;          // the row selected, or -1
    bool addEnabled = false;    // cmdAdd
    QString personNumber;        // lblNumPersonne
};

// Searches rows of `grid` from `startRow` in the panel's direction (no wrap-around) for the first
// person matching the panel's text in `mode`. A match becomes the current row, selected across
// every column up to `lastCol`, scrolled to the middle of a view `gridHeightTwips` high, and is
// written into `editedRow`. The caller refreshes the preview of the selected person afterwards.
SearchOutcome Recherche_Nom(FlexGridModel &grid, int startRow, int mode, const SearchPanel &panel,
                            int lastCol, int gridHeightTwips, int &editedRow);

// The form in which the duplicate check compares names: lower case, trimmed, without accents,
// "-" and " " as "_".
QString nameCompareForm(const QString &text);

// Checks that no grid row other than `editedRow` has this name and first name (compared in the
// form above). On a duplicate, tells the user (message box) and sets `answer` to 7; when rows were
// examined and none matched, sets it to 6; when no row was examined, leaves it alone.
void Verif_Doublon_Personne(const FlexGridModel &grid, const QString &name, const QString &firstName,
                            int &answer, int editedRow);

// The duplicate message for the person already in the list.
QString duplicateMessage(const QString &otherName, const QString &otherFirstName);

} // namespace ombrix::persons
