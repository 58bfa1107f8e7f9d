#pragma once
// The program's style with one addition: a button that has the keyboard focus always shows it,
// however the focus came to it (a window that opens on its "Non", a click, Tab). The base style
// draws the focus of buttons only once a key has moved it in the window; a push button besides gets
// a dotted frame inside its border, so that the focus on the default button is told apart from the
// frame that marks it as default (the style draws both as the same outline).
class QString;
class QStyle;

namespace ombrix::KeyboardAccess {

// Puts that style over the application's, once (nothing when a proxy style is already set).
void installFocusStyle();

// The style itself, over the style named `base`, for tests that draw with it (owned by the caller).
QStyle *newFocusStyle(const QString &base);

} // namespace ombrix::KeyboardAccess
