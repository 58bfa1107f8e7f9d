#pragma once
// The keyboard and the screen reader on a column of check marks in a table: Space on the current
// row does what a click on the row's mark does (the owner's own toggle, so with the same effects),
// and a change of the current row's mark is told to screen readers as a change of the cell's
// checked state.
// The cells say their state through the model (Qt::CheckStateRole, Qt::ItemIsUserCheckable), and in
// words as their name (Qt::AccessibleTextRole), said once: no description repeats it.
#include <functional>

class QAbstractItemView;

namespace ombrix::CheckCells {

// `toggle` gets the row as the view counts it. Space with a modifier, or while an editor of the
// view has the keyboard, is left to them.
void attach(QAbstractItemView *view, int column, std::function<void(int row)> toggle);

// Tells screen readers that the mark of (row, column) of `view` was ticked or cleared: as a change
// of the cell's checked state, and, for the mark the user is on, in words (its name: "coché",
// "non coché"), so that a screen reader that reads neither the checked state of a table cell nor
// its new name (Orca) says the new state. Told through `KeyboardAccess::tell` (TellFocus).
void tellMark(QAbstractItemView *view, int row, int column);

} // namespace ombrix::CheckCells
