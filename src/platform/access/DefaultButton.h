#pragma once
// Enter and the buttons of the program's windows: Enter on a push or tool button that has the focus
// presses that button (as Space does); Enter in any other control runs the window's main action only
// where the window marks one. The push buttons other than a dialog's default stop being "auto
// default": Qt would otherwise make the first of them (a "..." or "Tout coché") the default as it
// takes the focus.
class QEvent;
class QObject;
class QWidget;

namespace ombrix::KeyboardAccess {

// Presses the focused push or tool button of a program window on Enter (once while the key is held
// down): true when the key was taken so.
bool pressFocusedButton(QObject *watched, QEvent *event);
// Takes "auto default" off every push button of `window` but its default one.
void settleDefaultButton(QWidget *window);

} // namespace ombrix::KeyboardAccess
