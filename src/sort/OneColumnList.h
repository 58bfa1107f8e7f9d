#pragma once
// The ordered person list on one column of the person grid (`TriBeforeCreate_1colonne`): the order in
// which the person card and the page view browse the persons when no output is being built. One
// entry per kept value of each person's cell (chr(164) separates independent values), in the value's
// key order in the chosen direction, then by name and first name ascending.
#include <QString>
#include <QStringList>

namespace ombrix {

class FlexGridModel;
class OrderedPersonList;

// Filters of the page view: keeps every value / only empty values.
inline const QString kFilterAll = QStringLiteral("(toutes les personnes)");
inline const QString kFilterEmpty = QStringLiteral("<vide>");

// `column` -1 stands for column 0 and is written back as 0. `filter`: "<vide>" (exactly) keeps the
// empty values, "(toutes les personnes)" (any case) every value, any other text the values that
// begin with it, ignoring case. `direction` 0 sorts ascending, any other value descending. Returns false
// with a message (and no entries) when the column is outside the grid.
bool buildOneColumnList(const FlexGridModel &grid, int &column, const QString &filter, int direction,
                        QStringList *entries, QString *error = nullptr);

// Fills `list.entries` (emptied first).
bool TriBeforeCreate_1colonne(OrderedPersonList &list, const FlexGridModel &grid, int &column,
                              const QString &filter, int direction, QString *error = nullptr);

} // namespace ombrix
