#pragma once
// Windows whose controls stand at fixed places: once the fonts are known, each label, check box,
// radio button and push button gets the room its text needs at the user's font. A control that
// grows pushes the controls beyond it (to its right, or below a wrapped label) by as much, and the
// boxes that hold it grow with it, up to the window.
class QWidget;

namespace ombrix {

// Grows the texts' controls of `window` and their containers; returns true when anything moved.
bool fitTextsInPlace(QWidget *window);

} // namespace ombrix
