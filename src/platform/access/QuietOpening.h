#pragma once
// A dialog of the program opens as one piece for a screen reader: its name and its first field.
// Each control a dialog fills (a list selected, a box ticked, a text set) and each control it shows
// is an event for the screen reader, hundreds for an output dialog, which the screen reader queues
// and then drops, the dialog's opening and its focus with them. So nothing of a dialog but the window
// itself is told from the first of its controls shown until its first focus (or, for a window that
// takes none, its activation): the focus then told is the first thing heard of it. The same holds for
// a window that is not shown at all, while a `QuietFill` lives (a dialog filled in its constructor).
// Only the window that opens is kept quiet: the events of the program's other windows go on, and the
// outlet of every event (ScreenReaderOutlet) asks `keptQuiet`.
#include <QObject>

class QAccessibleEvent;
class QEvent;

namespace ombrix::KeyboardAccess {

// Called by the watcher of the program's windows (KeyboardAccess::install) for every event: a
// program dialog's first control shown starts its quiet opening; the focus coming into it ends it.
void quietWhileOpening(QObject *watched, QEvent *event);

// Whether the event is about a window that opens (or one not shown, filled in a QuietFill) and is not
// to reach the screen reader.
bool keptQuiet(QAccessibleEvent *event);

// Whether a dialog of the program is opening now (shown, its first focus not come yet).
bool anyWindowOpening();

// While one lives, nothing is told of the controls of windows that are not shown.
class QuietFill {
public:
    QuietFill();
    ~QuietFill();
    QuietFill(const QuietFill &) = delete;
    QuietFill &operator=(const QuietFill &) = delete;
};

} // namespace ombrix::KeyboardAccess
