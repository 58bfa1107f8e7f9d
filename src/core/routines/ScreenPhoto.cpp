/*
 * Reads a picture through QImageReader and brings it, turned upright, to an exact pixel size, with
 * the header size deciding whether the reader itself may do part of the reduction.
 */
#include "core/routines/ScreenPhoto.h"

#include <QImageReader>

namespace ombrix {

namespace {
bool quarterTurn(const QImageReader &reader)
{
    // The 90 degree bit is also set in the 270 degree turn and in the mirrored quarter turns, so
    // one test covers all four.
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}
} // namespace

QSize uprightSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (size.isValid() && quarterTurn(reader))
        size.transpose();
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

QImage scaledForScreen(const QImage &image, const QSize &target)
{
    if (image.isNull() || target.isEmpty())
        return QImage();
    if (image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage readUprightAt(QImageReader &reader, const QSize &target)
{
    if (target.isEmpty())
        return QImage();
    reader.setAutoTransform(true);
    // For a photo stored 4000x3000 with a quarter turn, upright is 3000x4000 and a 300x400 target
    // is handed to the reader as 400x300.
    const QSize upright = uprightSize(reader);
    // The reader reduces in the file's own orientation, before it turns the picture.
    if (upright.isValid() && target.width() < upright.width() && target.height() < upright.height())
        reader.setScaledSize(quarterTurn(reader) ? target.transposed() : target);
    return scaledForScreen(reader.read(), target);
}

} // namespace ombrix
