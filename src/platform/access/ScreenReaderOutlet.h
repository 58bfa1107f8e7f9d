#pragma once
// The one way from the program to screen readers. Every accessibility event, the toolkit's own and
// those the program tells (`KeyboardAccess::tell`), passes through one update handler, installed once
// and never swapped, which leaves out:
// - the events of a dialog of the program while it opens (QuietOpening: that window alone);
// - a progress bar's value between two whole tenths of its range, or sooner than kProgressToldMs after
//   the last value told (a job sets its bar for every line, thousands of changes a screen reader would
//   queue and read late); its first, its last and its end values are told;
// - a progress window's text changed sooner than kProgressToldMs after the last one told;
// - the value of a bar whose share the program says itself (kShareSaidByProgram): said twice else;
// - the toolkit's changes of a control that is not shown (its text, value, name or states);
// - a control's name told again as its focus, told last, said it (a cell's editor named again by the
//   key that opened it);
// - a box's caret moves and selection made as it takes the focus, before its focus is told (a screen
//   reader would stand on it silently and read the selection alone, never the box's name);
// tells a text replaced by a longer one that begins with it (a letter completed from known values) as
// the insertion of what was added;
// keeps for the end of the event loop's pass what only its last state matters for (the focus on a
// table's cell, a cell's selection, a control's name or description: a key that moves the current
// cell five times is heard on the cell it ends on), then hands each event on: to the listener of the tests (`KeyboardAccess::setListener`) when one is
// set, else to the screen reader's bridge. The tests thus hear what a screen reader hears.
#include <QAccessible>

class QWidget;

namespace ombrix::KeyboardAccess {

// The least time between two values (or texts) of a progress window told to a screen reader.
constexpr int kProgressToldMs = 250;

// A progress bar with this property true has its share said by the program (the progress window
// announces it in words): the toolkit's changes of its value are not passed on.
inline constexpr const char *kShareSaidByProgram = "ombrixShareSaidByProgram";

// Installs the handler, once (KeyboardAccess::install, `tell` and `setListener` call it).
void installOutlet();

// Whether the event is one the program tells itself (`tell`), for the tests' recorders.
bool toldByProgram();

// Notes that `w` takes the focus now (called by the watcher of KeyboardAccess as its focus-in comes,
// before the control handles it), for the caret moves left out until its focus is told.
void noteFocusComing(QWidget *w);

// Marks a label whose text a progress window changes as its job runs: its changes are told at the
// pace of the bar's.
void tellAtProgressPace(QObject *label);

} // namespace ombrix::KeyboardAccess
