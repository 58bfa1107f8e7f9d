#pragma once
// The assisted-input lists of the columns (`COL`/`SaisieCOL`, values joined by chr(159)) and the
// custom value orders (`HIERARCol`/`HIERARValue`): adding a cell's values, sorting the lists, and the
// date forms the lists compare in.
//
// These work on the document in memory and never save: the person operations that call them save
// the board once when they end.
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include "sort/SortKeys.h"

namespace ombrix::persons {

// chr(159) between the values of a list, chr(164) between the independent values of a cell.
QChar assistedInputSeparator();
QChar valueSeparator();

// Date tests and keys of the sort engine: Est_Date (8 or 10 characters with "/", "." or " " at
// positions 3 and 6), Date_vers_Cle ("yyyymmdd", "" for no real day), Cle_vers_Date (back to
// "dd/mm/yyyy").
using ombrix::Cle_vers_Date;
using ombrix::Date_vers_Cle;
using ombrix::Est_Date;
// The form in which a cell value is listed and compared: a date as dd/mm/yyyy, anything else (a
// date-shaped text naming no day included) as it is.
QString listForm(const QString &value);
// The values of a cell text: split on chr(164), empty parts dropped, each in its list form; an
// empty text counts as one empty value.
QStringList cellValues(const QString &cellText);

// A value the lists take: at most as long as a grid shows a cell (FlexGridModel::kShownChars). A
// longer one (a pasted document, a workbook cell of megabytes) is no proposal anyone types towards;
// listed, it would be copied into the board file a second time and laid out whole by the cell
// editor as a completion.
bool isListable(const QString &value);

// Adds the values of a cell (split on chr(164), empty parts kept, values too long to list left out)
// to the list of the column of grid column `gridCol`, each unless the list already holds it (letter
// case ignored). A value new to the list is also appended to the column's custom value order when
// it has one; an empty value order stays empty (the column then has no custom order).
void Ajout_SaisieAssistee(QDomDocument &doc, int gridCol, const QString &text);

// Sorts the lists of the columns from position 2 on: alphabetical order without regard to case,
// then numbered values in the order of their numbers, dates chronologically.
void Tri_SaisieAssistee(QDomDocument &doc);
// The sort keeps the model of the last lists it sorted (at most 48), sharing their texts, so that the
// next edit does not sort a whole list again. Drops them all: the next sort builds them anew.
void forgetListModels();

// Lists known to be in sorted order (the last ones sorted), so that an unchanged list is not sorted
// again; a list whose items were only removed stays sorted.
bool isSortedList(const QString &list);
void rememberSortedList(const QString &list);

// Takes every entry equal to `value` without regard to case, and every empty entry, out of the list
// of the column definition `col`; the other entries keep their order. True when the list changed.
bool withdrawFromList(QDomElement col, const QString &value);

// One list sorted that way (entries joined by chr(159)).
QString sortedList(const QString &list);
// Puts numbered items of an alphabetically sorted list into the order of their numbers
// ("Classe 2" before "Classe 10"), within each run of items sharing the text before the number.
void naturalOrder(QStringList &items);

} // namespace ombrix::persons
