#pragma once
// Clearing one column for every person, and merging several columns into one. Both change the
// person grid and the board document together, keep the assisted-input lists in step and save
// the board file once, when they end. The progress window is shown only for two persons or more.
#include <QString>
#include <QVector>
#include <functional>

namespace ombrix {
class ProgressWindow;
}
namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::table {

struct ColumnOpResult {
    bool done = false;    // the operation ran
    bool saved = true;
    QString message;      // an error for the user, when any
};

// Empties grid column `gridCol` (never 0, 1 or 5) in every row and every person record, and its
// assisted-input list (its custom value order stays). Clearing the photo column also drops the
// thumbnails of its cells; `photoCleared` is then called so that the preview can be emptied.
ColumnOpResult Efface_Colonne(persons::PersonGrid &pg, int gridCol, ProgressWindow &wait,
                              const std::function<void()> &photoCleared = {});

// Merges the columns of the list entries `selected` (entries of the column dialogs, in list order)
// into the column whose title equals `targetTitle` exactly: per person, the target's trimmed text,
// then each other selected column's trimmed text, joined by `separator` (a blank when empty); the
// other columns are emptied. Nothing changes when no entry has that title or when the target is
// not among the selected columns.
ColumnOpResult Fusion_Colonnes(persons::PersonGrid &pg, const QVector<int> &selected, const QString &targetTitle,
                               const QString &separator, ProgressWindow &wait);

} // namespace ombrix::table
