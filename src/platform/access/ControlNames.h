#pragma once
// The names screen readers hear for the controls of the program's windows: every control a user can
// reach gets one, a box, list or grid the text of its label (its buddy, else the label just left of
// it or just above it), a button without text its tool tip, a tab control's page stack the caption
// of its tab. A window's controls are named once, when the window first shows; a control shown later
// (a tab page's) is named with the window's other new ones, so that later shows and tab switches cost
// nothing. A closed combo box's value is heard with its name: its description reads "Label : value",
// kept up to date, and a value chosen with the arrows is told as its list's focused item.
#include <QString>

class QWidget;

namespace ombrix::KeyboardAccess {

// A control that holds a value (box, list, grid, slider, multi-line text): it is named by its label,
// never by the value it shows.
bool holdsValue(const QWidget *w);
// A control a user can reach (or could, once enabled), and not a part of another one: the line edit
// of a combo box, a cell editor inside a grid, a tab bar's scroll arrows are none.
bool isControl(const QWidget *w);

// Gives a name to every control of `root` that a user can reach and that has none yet.
void nameControls(QWidget *root);
// Called as `w` shows (the watcher of KeyboardAccess): a window (not a menu) has its shown controls
// named; a control shown after its window is named, with the window's other new ones, once the
// window has laid it out.
void nameOnShow(QWidget *w);

// The name a screen reader announces for `w` (its accessible interface's name).
QString spokenName(QWidget *w);
// A label's text as a name: no mnemonic '&', no line breaks, no trailing colon.
QString nameFromLabel(const QString &text);

} // namespace ombrix::KeyboardAccess
