#pragma once
// Reads an output's sort levels from the board document (the families PRINT, PDF and HTML), as the
// output dialogs show them: `<F>Tri` x4 with `<F>TriValue` (the entry of the level's column list;
// "-1", an unreadable number or an entry beyond the list: no column) and its child `<F>TriOrdre`
// ("1" descending); each data-column level gets the column's value order (its stored order, else
// its assisted-input list) shown in the level's direction.
#include <QDomDocument>
#include <QString>

#include "sort/OutputSortSpec.h"

namespace ombrix {

class ValueOrderStore;

// `family` is "PRINT", "PDF" or "HTML".
OutputSortSpec readOutputSort(const QDomDocument &doc, const QString &family, const ValueOrderStore &store);

// The value-order grid of a level on the column at COL position `pos`, in the level's direction.
QStringList columnValueOrder(const ValueOrderStore &store, int pos, bool ascending);

} // namespace ombrix
