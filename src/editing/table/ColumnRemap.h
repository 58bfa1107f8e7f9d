#pragma once
// The column remap: a new list of free columns (names, in their new order) applied to the whole
// board. Each free column keeps its data and settings and moves to the place of the line that
// names it (letter case ignored); a name that matches no column is a new, empty column; a column
// whose name is on no line is deleted with its data. The persons' values, the column definitions
// with their lists and value orders, the shown-field settings of the print, PDF and web outputs,
// their sort levels and the columns' org charts all follow.
//
// The remap is built on a copy of the document and saved once: the open board takes the new
// document only when the file holds it, so a failure leaves the board and its file as they were.
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace ombrix {
class ProgressWindow;
}
namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::table {

// The names of a column list typed one per line: line ends (CR, LF or CR LF) cut it, empty lines
// are dropped, names are kept as typed (a line of spaces is a name) but for tabs and other control
// characters (`columnNameLines`).
QStringList readColumnList(const QString &text);

// Free-column numbers.
constexpr int freeColPosition(int f) { return f <= 1 ? f + 2 : f + 3; }  // COL position
constexpr int freeGridCol(int f) { return f <= 1 ? f + 2 : f + 4; }      // grid column, Col<g>
constexpr int freeSortValue(int f) { return f <= 1 ? f + 3 : f + 4; }    // PRINTTriValue & co.

// A name that stands on more lines of the new list than there are current columns of that name
// (letter case ignored), or "" when there is none: such a line would name a column that already
// exists.
QString duplicateName(const QStringList &names, const QStringList &oldNames = {});

struct RemapPlan {
    QStringList oldNames; // A: current free column names
    QStringList newNames; // E: the confirmed list
    // Lines and columns are matched by name, letter case ignored, in order: the first line of a
    // name takes the first column of that name, the second line the second one, and so on.
    QVector<int> D;       // new index -> old index, -1 for a new column
    QVector<int> M;       // old index -> new index, -1 for a deleted column
    // True when the list names the current columns in their order (letter case aside).
    bool unchanged() const;
};

RemapPlan planRemap(const QDomDocument &doc, const QStringList &newNames);

// Applies the plan to `doc` in memory. The document must hold the board's settings families.
void applyRemap(QDomDocument &doc, const RemapPlan &plan, ProgressWindow *wait = nullptr);

struct RemapResult {
    bool changed = false; // the board was remapped and saved
    bool saved = true;
    QString message;      // an error for the user
};

// Plans, applies on a copy, saves it to the board file and, once saved, makes it the open
// board's document and rebuilds the person grid (through `rebuildGrid`, else the grid's own
// Init_Grille). Nothing changes when the list is the same.
RemapResult Deplace_Colonnes(persons::PersonGrid &pg, const QStringList &newNames, ProgressWindow &wait,
                             const std::function<void()> &rebuildGrid = {});

} // namespace ombrix::table
