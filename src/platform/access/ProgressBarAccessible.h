#pragma once
// What assistive technologies are told of a progress bar: its value counted from the bar's start.
// Orca says a bar's share as its value over the width of its range (value / (maximum - minimum)),
// whatever its minimum: a bar from 1 to 10 at 10 would be "111 pour cent". The bar's value, its
// minimum and its maximum are told less its minimum (0 to maximum - minimum), so that every screen
// reader finds the same share the bar shows; its text is that share ("100%").
class QString;
class QObject;
class QAccessibleInterface;

namespace ombrix {

// Puts the program's interface in place for every progress bar (once; later calls do nothing).
void installProgressBarAccessible();

// The interface for `object` when it is a progress bar, else none: the factory itself, for tests.
QAccessibleInterface *progressBarAccessible(const QString &className, QObject *object);

} // namespace ombrix
