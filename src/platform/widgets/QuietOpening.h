#pragma once
// A dialog of the program opens as one piece for a screen reader: its name and its first field.
// Each control a dialog fills (a list selected, a box ticked, a text set) and each control it shows
// is an event for the screen reader, hundreds for an output dialog, which the screen reader queues
// and then drops, the dialog's opening and its focus with them. So nothing of a dialog is told from
// the first of its controls shown until its first focus (or a moment, kQuietMs, when none comes):
// the focus then told is the first thing heard of it, after the window itself. The same holds for a
// window that is not shown at all, while a `QuietFill` lives (a dialog filled in its constructor).
// The events of other windows go on to the screen reader; a table's change of model (which the
// toolkit applies to its own records before anything hears it) is not passed on meanwhile.
#include <QObject>

class QEvent;

namespace ombrix::KeyboardAccess {

// The longest a dialog's opening is kept quiet when no focus comes into it.
constexpr int kQuietMs = 1000;

// Called by the watcher of the program's windows (KeyboardAccess::install) for every event: a
// program dialog's first control shown starts its quiet opening; the focus coming into it ends it.
void quietWhileOpening(QObject *watched, QEvent *event);

// While one lives, nothing is told of the controls of windows that are not shown.
class QuietFill {
public:
    QuietFill();
    ~QuietFill();
    QuietFill(const QuietFill &) = delete;
    QuietFill &operator=(const QuietFill &) = delete;
};

} // namespace ombrix::KeyboardAccess
