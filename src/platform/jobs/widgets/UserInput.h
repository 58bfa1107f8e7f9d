#pragma once
// What counts as the user's input to a window, for every guard that keeps it for later (InputHold)
// or refuses it (JobHold): keys and shortcuts, mouse buttons, the wheel, a context menu asked for,
// typed text from an input method, touch and pen presses, a drag brought in and a drop; and the
// window system's request to close a window (Alt+F4, the close box).
#include <QEvent>

class QObject;
class QWidget;

namespace ombrix {

// Keys (a shortcut's try included), mouse buttons, the wheel, a context menu, input method text,
// touch and pen, drag and drop. Mouse moves without a button are not input: they only move the
// pointer over a window.
bool isUserInput(QEvent::Type type);

// Drag and drop: input whose data belongs to the drag under way, so that it cannot be kept for
// later (the drag is over by then), only taken or refused.
bool isDragInput(QEvent::Type type);

// A close request from the window system: it comes to the window's native handle (the program's
// own close() of a widget comes to the widget and is no input).
bool isCloseRequest(const QObject *watched, const QEvent *event);

// The window whose input reaches `w`: its own window, or for a popup (a menu, a combo box's list)
// the window it was opened from.
const QWidget *inputWindow(const QWidget *w);

} // namespace ombrix
