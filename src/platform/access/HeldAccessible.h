#pragma once
// The one place where the input hold (InputHold.h) meets an assistive technology. A screen reader acts on
// a window through the accessible interfaces of its controls, by calls that are no events: a press or
// a toggle (buttons, tool buttons, menu entries, list and table entries, a combo box's list), a text
// set, inserted, replaced or deleted (line and multi-line boxes, spin boxes), a value set or stepped
// (sliders, spin boxes, scroll bars), a row or a column selected (item views). Every accessible
// interface of the program's controls, the toolkit's and the program's own alike, is made with one
// of ours in front of it, which answers everything as the control does, except that while a hold
// refuses the control's window, or a modal window (a question, a dialog) keeps the keyboard and the
// mouse from it, the control offers none of those ways: no action, no editable text,
// no value to set, no selection to make. What the screen reader then asks is answered as not done
// (the accessibility bridge answers an action that is not offered as failed, and a text or value
// interface that is not there as an error), and nothing happens to the control. Reading a held
// window (names, texts, values, cells) goes on as usual.
//
// The entries of menus, the cells of item views and the like are interfaces of no widget of their
// own: their parent's interface hands them out with ours in front, held with the parent's window.
class QAccessibleInterface;

namespace ombrix {

// Installs the program's interfaces of line boxes and buttons, then the hold's in front of every
// interface made from now on (once; a later call puts the hold's back in front of factories
// installed since). Called after the QApplication exists, by the program's start and by the window
// tests' main.
void installHeldAccessible();

// Whether `iface` is the hold's, in front of another (for tests).
bool isHeldAccessible(const QAccessibleInterface *iface);
// The interface the hold's `iface` stands in front of (the toolkit's or the program's own); `iface`
// itself when it is not the hold's.
QAccessibleInterface *behindHold(QAccessibleInterface *iface);

} // namespace ombrix
