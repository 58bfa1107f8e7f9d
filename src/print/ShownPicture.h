#pragma once
// A picture file as every viewer shows it: phones and cameras store a photo as the sensor saw it and
// write in its EXIF orientation how to turn and mirror it upright. The outputs size and draw it by
// these, so a photo prints and exports the way it shows on screen.
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace ombrix::print {

// The size of the picture shown upright (sides swapped for a photo turned a quarter), from its
// header; an invalid size when the file cannot be read as a picture.
QSize shownPictureSize(const QString &path);
// The same from a reader set up by the caller (read before the picture itself).
QSize shownPictureSize(QImageReader &reader);

// The picture decoded upright; a null image when it cannot be read.
QImage readShownPicture(const QString &path);

} // namespace ombrix::print
