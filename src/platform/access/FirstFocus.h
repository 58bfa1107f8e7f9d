#pragma once
// Where the focus is when a dialog of the program opens: on its first input control, never on a
// button that sends, saves or deletes (an Enter at once then runs nothing); a window of buttons alone
// whose question deletes, replaces or sends opens on the button that does neither, the one the window
// names with `setSafeButton` (its "Non", its "Annuler"). A window shown again after it stepped aside
// for a job keeps its focus instead.
class QEvent;
class QObject;
class QPushButton;
class QWidget;

namespace ombrix::KeyboardAccess {

// Called as a program dialog shows: its first focus is settled as it becomes active, unless it is to
// keep its focus at this show (`keepFocusAtNextShow`) or the show came from the window system.
void dialogShown(QWidget *dialog, bool spontaneous);
// Called for every event (the watcher of KeyboardAccess): as a dialog marked by `dialogShown` becomes
// active, a button that would take the focus gives way to the first input control.
void firstFocusOnInput(QObject *watched, QEvent *event);
// Names the button of its window that does nothing (deletes, replaces and sends nothing): a window of
// buttons alone opens on it.
void setSafeButton(QPushButton *button);
// The next show of `window` keeps its focus where it was.
void keepFocusAtNextShow(QWidget *window);

} // namespace ombrix::KeyboardAccess
