#pragma once
// What a keyboard or screen-reader user needs of every window of the program. `install` (at the
// application's start) watches the program's windows and hands their events to the pieces that do it,
// each in a file of its own:
// - ControlNames: every control a user can reach gets a name for screen readers, from its label;
// - DefaultButton: Enter on a focused button presses that button, Enter elsewhere the window's main
//   action only where the window marks one;
// - FirstFocus: a dialog opens with the focus on its first input control, never on a button;
// - TellFocus: what a control tells screen readers as it takes the focus (a table's current cell),
//   and everything the program tells them (`tell`, `announce`);
// - QuietOpening: a dialog opens as one piece for a screen reader;
// - ScreenReaderOutlet: the one handler every accessibility event goes through, to the screen reader
//   or to the tests' listener;
// - FocusStyle: the keyboard focus on a push button is seen apart from its default frame;
// - MenuMnemonics: menu captions get an underlined letter (Alt+letter), unique within their menu.
// This header brings them all, for the windows that use several.
#include "platform/access/ControlNames.h"
#include "platform/access/DefaultButton.h"
#include "platform/access/FirstFocus.h"
#include "platform/access/MenuMnemonics.h"
#include "platform/access/TellFocus.h"

class QKeyEvent;
class QWidget;

namespace ombrix::KeyboardAccess {

// Installs, once, the watcher of the program's windows, and the focus style.
void install();

// Whether `w` is a window of the program (not one of the toolkit's own, such as a menu): its class,
// or a class it derives from, says so itself with the class information
//     Q_CLASSINFO("ombrixProgramWindow", "yes")
// beside its Q_OBJECT.
constexpr const char *kProgramWindow = "ombrixProgramWindow";
bool isProgramWindow(const QWidget *w);

// Whether the key is Enter (the main keyboard's or the keypad's) without Shift, Ctrl or Alt.
bool isEnterKey(const QKeyEvent *event);
// Whether the key moves in a list (Up, Down, Home, End, a page) without Shift, Ctrl or Alt.
bool isMoveKey(const QKeyEvent *event);

} // namespace ombrix::KeyboardAccess
