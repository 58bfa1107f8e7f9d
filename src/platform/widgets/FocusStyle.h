#pragma once
// The program's style with one addition: a push button that has the keyboard focus shows it by a
// dotted frame inside its border, so that the focus on the default button is told apart from the
// frame that marks it as default (the style draws both as the same outline).

namespace ombrix::KeyboardAccess {

// Puts that style over the application's, once (nothing when a proxy style is already set).
void installFocusStyle();

} // namespace ombrix::KeyboardAccess
