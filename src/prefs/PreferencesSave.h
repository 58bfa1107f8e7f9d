#pragma once
// The preferences save `Enregistrer_Preferences` (the dialog's "Valider"): writes the form's values
// into the settings file, the column labels, marks and widths and the photo paths into the board
// document, and brings the person grid in line. Keys are written as the save goes; the board is
// written to its file before the save returns (a failure is told).
#include "prefs/PreferencesForm.h"

#include <functional>

namespace ombrix {
class Board;
class ProgressWindow;
namespace persons {
class PersonGrid;
}
} // namespace ombrix

namespace ombrix::prefs {

// Where the save writes besides the settings file.
struct PreferencesTarget {
    QString iniFile;
    persons::PersonGrid *grid = nullptr; // the person grid and its board
    ProgressWindow *wait = nullptr;      // the photo-path rewrite's progress window (none: frmWait())
    // The grid's titles with the sort mark (Affiche_Sens_Tri).
    std::function<void()> showSortDirection;
    // The grid's view takes the model's header colour, widths and hidden columns again.
    std::function<void()> rafraichirVue;
    // The main window's label lblNumPersonne.
    std::function<void(const QString &)> showPersonNumber;
};

// What the save did beyond the keys written at every save (tests and the bench read it).
struct PreferencesOutcome {
    bool pathsRewritten = false;  // "Nom court répertoire" changed: every photo path rewritten
    bool thumbnails = false;       // "Photos réduites" changed: thumbnails put or removed
    bool gridReloaded = false;  // a name rule changed: the persons reloaded
    bool rowsRecoloured = false; // row colouring or a line colour changed
    bool boardSaved = false;     // the board is in its file (nothing to write counts as saved)
};

PreferencesOutcome Enregistrer_Preferences(const PreferencesForm &form, PreferencesTarget &target);

// The photo-path rewrite on its own: for each person row of the grid, the path of column 4 in the
// form the option asks for (here the path itself: a path that no longer exists is kept as it is),
// written into the grid and into Col4 of the person of the row's key (persons found through an
// index of their keys, the first one in document order for a key).
void rewritePhotoPaths(persons::PersonGrid &grid, bool court, ProgressWindow &wait);

} // namespace ombrix::prefs
