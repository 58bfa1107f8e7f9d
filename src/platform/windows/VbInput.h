#pragma once
// Mouse and key arguments as the program's event handlers take them: button 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; key codes of the Windows virtual keys (37..40 arrows,
// 13 Enter, 27 Escape, 46 Delete, 65..90 letters, 112.. F1..).
#include <QKeyEvent>
#include <QMouseEvent>

namespace ombrix {

int vbButton(Qt::MouseButton button);
int vbButtons(Qt::MouseButtons buttons);
int vbShift(Qt::KeyboardModifiers modifiers);
// The virtual key code of a key event, or 0 for a key that has none here.
int vbKeyCode(const QKeyEvent *event);

} // namespace ombrix
