#pragma once
// Installs the widget-backed message box and common dialog handlers, the scanner's waits and the
// window's loop of the jobs (WindowLoop.h) (called once by the program).
class QWidget;

namespace ombrix {
void installLiveHandlers();

// The window a box or dialog belongs to: the window the user last acted on (with a key or a click),
// unless a modal window opened since, then that window; else the active window. Never a hidden
// window nor the progress window (their parents stand in).
QWidget *dialogOwner();
// Makes `dialog`, about to show, come up above every window of the program: it stays on top when
// another window of the program does, and is raised once shown.
void keepAboveProgramWindows(QWidget *dialog);
} // namespace ombrix
