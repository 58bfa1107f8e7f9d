#pragma once
// Where the focus is when a dialog of the program opens: on its first input control, never on a
// button that sends, saves or deletes (an Enter at once then runs nothing); a window of buttons alone
// whose question deletes or sends opens on the button that does neither ("Non", else "Annuler"). A
// window shown again after it stepped aside for a job keeps its focus instead.
class QEvent;
class QObject;
class QWidget;

namespace ombrix::KeyboardAccess {

// Called as a program dialog shows: its first focus is settled as it becomes active, unless it is to
// keep its focus at this show (`keepFocusAtNextShow`) or the show came from the window system.
void dialogShown(QWidget *dialog, bool spontaneous);
// Called for every event (the watcher of KeyboardAccess): as a dialog marked by `dialogShown` becomes
// active, a button that would take the focus gives way to the first input control.
void firstFocusOnInput(QObject *watched, QEvent *event);
// The next show of `window` keeps its focus where it was.
void keepFocusAtNextShow(QWidget *window);

} // namespace ombrix::KeyboardAccess
