#pragma once
// What the program tells screen readers of the cells of its tables, lists and trees, in one place:
// the focus on a cell (a move of the current cell, the focus coming back to a table), a change of a
// cell's state (a mark ticked, a node expanded), and the cell a user lands on as a table takes the
// focus, with its column. Everything goes through `KeyboardAccess::tell` (tests listen there); the
// texts announced whatever has the focus (`KeyboardAccess::announce`) are shown from here too.
#include <QAccessible>
#include <QModelIndex>
#include <QString>

class QAbstractItemView;
class QWidget;

namespace ombrix::KeyboardAccess {

// The line of `index` as the view's accessible table counts it: its row, or in a tree the line it
// stands on among the lines shown.
int lineOf(QAbstractItemView *view, const QModelIndex &index);

// The accessible interface of the cell (row, column) of `view`, as its table counts them (a list
// or a tree counts its shown lines); null when there is none.
QAccessibleInterface *cellInterface(QAbstractItemView *view, int row, int column);

// Tells screen readers that the focus is on the cell (row, column) of `view`.
void tellFocusOnCell(QAbstractItemView *view, int row, int column);

// Tells screen readers that the focus is on the current cell of `view`, then, where the view shows
// column titles, announces the cell by its column and its value ("Ville : Lyon"): a screen reader
// that reads the whole row as the focus comes into a table would not say which cell the user is on.
void tellCurrentCell(QAbstractItemView *view);

// The same, a moment from now (kRefocusDelayMs), when the view still has the focus then: a screen
// reader passes over a focus followed at once by another (Qt tells the bare table first).
void tellCurrentCellSoon(QAbstractItemView *view);

// The words for the cell (row, column) of `view`: its column title and its value as a screen reader
// hears them ("Ville : Lyon", "A publier : coché"), or its value alone where the view shows no
// titles.
QString cellInWords(QAbstractItemView *view, int row, int column);

// Tells screen readers that the states `changed` of the cell (row, column) of `view` changed.
void tellCellState(QAbstractItemView *view, int row, int column, QAccessible::State changed);

// Tells screen readers that the focus is on `w` (a control shown in place, such as a cell's editor),
// when `w` has the focus.
void tellFocusOn(QWidget *w);

// What a control of a program window tells as it takes the focus (called by the watcher of
// KeyboardAccess): a table or tree taken other than by a click tells its current cell soon; a cell's
// editor is told focused (named by its field, its value the text); a multi-line text box is described
// by its text (up to kDescribedLength characters), which a screen reader would not read from a caret
// left after a final line break.
constexpr int kDescribedLength = 300;
void tellOnFocusIn(QWidget *w, Qt::FocusReason reason);

} // namespace ombrix::KeyboardAccess
