#pragma once
// Windows whose controls stand at fixed places: once the fonts are known, each label, check box,
// radio button and push button gets the room its text needs at the user's font. A control that
// grows pushes the controls beyond it (to its right, or below a wrapped label) by as much, and the
// boxes that hold it grow with it, up to the window.
#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace ombrix {

// Grows the texts' controls of `window` and their containers; returns true when anything moved.
bool fitTextsInPlace(QWidget *window);

// The width a window needs to show its caption whole in its title bar: the caption in the title
// bar's bold font, and the room of the window's icon and buttons beside it.
int captionWidth(const QWidget *window);
// From now on, every window that the application shows is made at least as wide as its caption
// before it appears (a dialog is then centred at that width). Installed once; later calls do nothing.
void keepCaptionsWhole();

// Gives `box` the title `title`, shown whole: a title wider than the box is set in a smaller font,
// down to `smallestPoints`; one still too wide is elided at its end, its whole text the tooltip.
void setWholeTitle(QGroupBox *box, const QString &title, qreal smallestPoints = 7);

// Shows the path `path` in the read-only box `box` from its start: when it is wider than the box,
// its middle is elided (the box then holds the shortened text) and the whole path is the tooltip.
// The box follows its width when it is resized. While it has the focus it holds the whole path, caret
// at its start, so that a screen reader reads it whole (a select-all by Tab leaves the caret at the
// end, where a screen reader would read only what follows the ellipsis).
void showPathFromStart(QLineEdit *box, const QString &path);

} // namespace ombrix
