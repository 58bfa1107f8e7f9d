/*
 * Gives a picture's upright size without decoding it, and the upright image, applying the stored
 * orientation to both so that they agree.
 */
#include "print/ShownPicture.h"

#include <QImageReader>

namespace ombrix::print {

QSize shownPictureSize(QImageReader &reader)
{
    QSize size = reader.size();
    // This bit is also set in the 270 degree and mirrored quarter turns.
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

QSize shownPictureSize(const QString &path)
{
    QImageReader reader(path);
    return shownPictureSize(reader);
}

QImage readShownPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace ombrix::print
