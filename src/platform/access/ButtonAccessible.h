#pragma once
// What assistive technologies are told of a push button, check box or radio button, and what they
// may do with it: the toolkit's own answers (role, name, states, actions), a disabled button offering
// no action. In a window that a job holds, the hold's interface in front of this one (HeldAccessible)
// offers none either: an assistive technology's press or toggle comes as a call, not as an event, and
// would otherwise start a second command or change a value while a job runs.
class QString;
class QObject;
class QAccessibleInterface;

namespace ombrix {

// Puts the program's interface in place for every such button made from now on (once). Called after
// the QApplication exists, by the program's start and by the window tests.
void installButtonAccessible();

// The interface for `object` when it is a push button, a check box or a radio button, else none:
// the factory itself, for tests.
QAccessibleInterface *buttonAccessible(const QString &className, QObject *object);

} // namespace ombrix
