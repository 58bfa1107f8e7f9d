#pragma once
// The photo viewer's arithmetic, in the window's units: the window's opening size for a picture and
// the place of the picture in the window.
#include <QRect>
#include <QSize>

namespace ombrix::photos {

// The space kept under the picture and the shift to the left, as the viewer draws (pixels).
constexpr int kVisuBottom = 35; // 520 twips
constexpr int kVisuShift = 4;   // 60 twips
// The viewer's design size in pixels (6330 x 5220 twips).
inline QSize visuDesignSize() { return QSize(422, 348); }

// The opening size: a picture higher than wide takes half the main window's height, any other (or
// none) half its width; the other dimension keeps the design size.
QSize openingSize(QSize picture, QSize mainWindow);

// The picture's place in a window of `window` size (Form_Resize): as wide as the window, or as high as
// the window less the bottom space, proportions kept, centred. An empty rectangle when either side
// is 5 pixels or less, or when there is no picture.
QRect viewerPhotoPlace(QSize window, QSize picture);

// The size the viewer decodes a picture of `picture` pixels (upright) at, to show it `shown` large
// on a screen of `screen`: fitted into the larger of the two, proportions kept, never above its own
// size. A window resized within the screen then scales that copy and never decodes again, and a
// photo of any size costs the pixels of the screen, not its own.
QSize visuDecodeSize(QSize picture, QSize shown, QSize screen);

} // namespace ombrix::photos
