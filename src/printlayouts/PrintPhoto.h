#pragma once
// A person's photo (or a logo, a category image) as the print layouts place it: whether the file
// is a picture and its pixel size, read from its header only; then the picture decoded at the size
// it prints, never finer than 300 dpi, and drawn scaled into its rectangle. A path naming a folder,
// a missing file or a file that is no picture (whatever its extension says) counts as no picture.
#include "print/PrintCanvas.h"

#include <QSize>
#include <QString>

namespace ombrix::printlayouts {

struct PrintPicture {
    QString path;
    QSize size; // pixels; empty when the file is no picture
    bool present() const { return !size.isEmpty(); }
};

// Reads the picture's header (the format found from its content).
PrintPicture probePicture(const QString &path);

// Draws the picture scaled into the rectangle (mm), decoded at most at 300 dpi of that rectangle.
// False when it could not be decoded (nothing drawn).
bool drawPicture(print::PrintCanvas &canvas, const PrintPicture &picture, const QRectF &target);

// The pixel size a picture is decoded at to print w x h mm: at most 300 dpi, never above its own.
QSize printPixels(const QSize &natural, double widthMm, double heightMm);

} // namespace ombrix::printlayouts
