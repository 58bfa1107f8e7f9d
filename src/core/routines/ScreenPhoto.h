#pragma once
// Photos read for the screen views (person card, page view, org chart): upright as every image
// viewer shows them (the EXIF orientation of the file applied), in true colours (a CMYK picture
// decoded to RGB), and brought to the size they are drawn at by smooth, area-averaging scaling. A
// painter's smoothing alone samples a few pixels per point and draws a large picture jagged, so a
// photo is never left for the painter to reduce.
#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

namespace ombrix {

// The upright size of the reader's picture, read from the file's header (the width and height
// swapped when the orientation turns it a quarter); invalid when the header does not tell it.
QSize uprightSize(QImageReader &reader);

// The picture of `reader` upright, at exactly `target` pixels (upright), scaled smoothly; a null
// image when it cannot be read or the target is empty. The reader's own reduction is used where it
// has one (a JPEG decoded at a fraction of its size), the rest is done by area averaging.
QImage readUprightAt(QImageReader &reader, const QSize &target);

// The same for a picture already decoded (upright): `image` at `target`, scaled smoothly.
QImage scaledForScreen(const QImage &image, const QSize &target);

} // namespace ombrix
