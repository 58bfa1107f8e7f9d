#pragma once
// The org chart of a board column, stored in the board document as the element ORGANIGRAMME_<k>
// under DONNEES, holding nested NODE elements (Caption, Key, Tag, ParentKey, Level). A chart exists
// only for the free columns other than the photo path: k = 2, 3, 5, 6, ...
#include "outputs/views/orgchart/OrgTree.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <functional>

namespace ombrix {
class Board;
}

namespace ombrix::orgchart {

// Progress of a long walk: (value, maximum); called before each step, then with (0, maximum).
using ProgressFn = std::function<void(int value, int maximum)>;

QString chartElementName(int k);                          // "ORGANIGRAMME_<k>"
QDomElement chartElement(const QDomDocument &doc, int k); // first of that name; null when none
// The person's cell of column k: Col<k> below 5, Col<k+1> from 5 on.
QString personCellTag(int k);
QString personCell(const QDomElement &utilisateur, int k);
// The text of a person's child Col<n> ("" when missing).
QString personCol(const QDomElement &utilisateur, int n);
// "NAME First": Col0 in capitals, a blank, Col1 with its first letter in capitals, trimmed.
QString personDisplayName(const QString &col0, const QString &col1);
// The value list of column k: the SaisieCOL text of COL number k.
QString columnValueList(const QDomDocument &doc, int k);
// The root's text of a default tree: the board file's name without its extension.
QString boardTitle(const QString &boardPath);

// The deepest level of a chart read: a board may name parents in a chain of any length, but the tree
// is walked level by level, and a chart is saved as nested elements that the board file must be
// able to hold (well within the nesting a board file may have).
constexpr int kMaxChartDepth = 200;

// The chart of column k as a tree. Nodes are added in document order under the node whose key
// their ParentKey names. A node whose ParentKey names no node read before, or a node that would stand
// below kMaxChartDepth levels, stands at the top level;
// a node whose key another node already has keeps no key (its descendants follow the first one);
// missing attributes read as empty, and a Tag other than "2" is a group.
OrgTree readChart(const QDomElement &chart, const ProgressFn &progress = {});

// The default tree of column k: root "K0" titled after the board file, one group per value of the
// column's list ("K<i>"), under each the persons one of whose cell values equals it ("K<i>-<j>"),
// sorted by name with letter case ignored and each name once.
OrgTree defaultTree(const QDomDocument &doc, const QString &boardPath, int k, const ProgressFn &progress = {});

// The chart element for `tree`, created in `doc` (not inserted). Level is computed as if the
// element stood last under DONNEES in place of the current chart of column k.
QDomElement buildChartElement(QDomDocument &doc, int k, const OrgTree &tree, const ProgressFn &progress = {});

// The group list (captions of the children of the first NODE) against the column's value list,
// letter case ignored, the longer list's entries each found in the other.
bool chartIsConsistent(const QDomElement &chart, const QString &valueList);

// Writes the tree as column k's chart (replacing the old one in one step, appended last under
// DONNEES) and saves the board once. Returns the save's result; the document holds the new chart
// either way. Refuses (false, nothing changed) a board without DONNEES.
bool saveChart(Board &board, int k, const OrgTree &tree, const ProgressFn &progress = {}, QString *errorText = nullptr);

struct LoadedChart {
    OrgTree tree;
    bool stored = false;     // a stored chart was read (false: the default tree was built and saved)
    bool consistent = true;  // the consistency check of a stored chart
};
// The chart of column k; when the board has none, the default tree, saved at once.
LoadedChart loadChart(Board &board, int k, const ProgressFn &progress = {});

// The columns that can have a chart, in the editor's list order: k = 2, 3, 5, 6, ... up to
// Nbr_Colonnes_Libres + 2, with their titles (NameCOL).
struct ChartColumn {
    int k;
    QString title;
};
std::vector<ChartColumn> chartColumns(const QDomDocument &doc);
int freeColumnCount(const QDomDocument &doc);

} // namespace ombrix::orgchart

namespace ombrix::orgchart {

// The person a node's text names: the first UTILISATEUR whose Col0 and Col1 joined by a blank and
// trimmed equal the text, letter case ignored; null when none (or for an empty text).
QDomElement personOfNodeText(const QDomDocument &doc, const QString &text);
// The free columns of the board, in the editor's row order (COL 2, 3, 5, 6, ...): their titles, and
// for a person the cells Col2, Col3, Col6, Col7, ...
QStringList freeColumnTitles(const QDomDocument &doc);
QStringList freeColumnValues(const QDomElement &utilisateur, int freeColumnCount);

} // namespace ombrix::orgchart
