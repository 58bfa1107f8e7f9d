#pragma once
// Rebuilding the assisted-input lists of a range of grid columns from the cells of the grid, then
// sorting every list. A column's custom value order is kept: the values it lists that no cell holds
// any more leave it, and the values new to it are appended, in the order they appear down the
// grid; a column without a custom order keeps none. The board file is saved once, at the end.
#include <QString>

namespace ombrix {
class ProgressWindow;
}
namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::table {

struct RebuildResult {
    bool ok = true;
    QString message; // the error to show when !ok
};

// Grid columns first..last (column 5 skipped, 0 and 1 never changed). The progress window is shown
// only when the grid holds at least two persons.
RebuildResult XMLMaj_SaisieAssistee(persons::PersonGrid &pg, int first, int last, ProgressWindow &wait);

} // namespace ombrix::table
