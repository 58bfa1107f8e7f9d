#pragma once
// Find and replace in one column of the person grid: every visited cell is trimmed, each of its
// values (chr(164) between them) has every hit of the search text replaced, the cell is written
// into the grid and into its person's record, and the column's assisted-input list follows the new
// values. The board file is saved once at the end.
#include <QString>
#include <functional>

namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::table {

enum class Sens { Tous = 0, VersLeBas = 1, VersLeHaut = 2 };

struct FindReplaceRequest {
    QString search;      // as typed, not trimmed
    QString replacement; // as typed
    int gridCol = 2;     // never 0, 1 or 5
    Sens sens = Sens::Tous;
    bool matchCase = true;
};

struct FindReplaceResult {
    bool refused = false; // nothing was done (message says why)
    int count = 0;        // replacements made
    bool saved = true;
    QString message;      // what to tell the user
    QString title;
};

// Replaces every hit of `search` in `value`; an empty search turns an empty value into the
// replacement. The scan resumes after the inserted replacement, so it always ends, even when the
// replacement holds the searched text. Adds the hits to `count`.
QString replaceInValue(const QString &value, const QString &search, const QString &replacement, bool matchCase,
                       int &count);

// The message for a count of replacements.
QString replaceCountMessage(int count);

struct FindReplaceHooks {
    std::function<void(int min, int max)> setRange; // the dialog's bar
    std::function<void(int value)> setValue;
    std::function<void()> autoSize;                 // fits the grid's columns (main window)
};

FindReplaceResult Rechercher_Remplacer(persons::PersonGrid &pg, const FindReplaceRequest &req,
                                       const FindReplaceHooks &hooks = {});

} // namespace ombrix::table
