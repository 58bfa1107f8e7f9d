#pragma once
// What assistive technologies are told of a line box (a QLineEdit, and the box of an editable combo
// box or of a grid cell editor): the toolkit's own answers, with two of them mended for screen
// readers. A box's text has no attributes; asked for the run of attributes at a character, the box
// answers the whole text (the toolkit answers an empty run there, and Orca, which joins the runs to
// read a line, then reads it without its last character: "Lyon" as "Lyo"). Asked for the word or the
// sentence at the end of the text (where the caret stands after a select-all), it answers the last
// one instead of searching forever.
class QString;
class QObject;
class QAccessibleInterface;

namespace ombrix {

// Puts the program's interface in place for every line box made from now on (once; later calls do
// nothing). Called after the QApplication exists, by the program's start and by the window tests.
void installLineEditAccessible();

// The interface for `object` when it is a line box (not a spin box's own box, which its spin box
// speaks for), else none: the factory itself, for tests.
QAccessibleInterface *lineEditAccessible(const QString &className, QObject *object);

} // namespace ombrix
