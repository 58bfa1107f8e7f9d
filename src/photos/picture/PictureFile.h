#pragma once
// Reading a picture file by its content, whatever its extension says (a retouched photo is JPEG
// data under the extension the user chose). Only regular files are read, so no read ever blocks.
#include "platform/pictures/UprightPhoto.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace ombrix::photo {

// Pictures that would be decoded larger than this many pixels are refused before they are decoded:
// the bound of the platform's photo reader, which owns it.
inline constexpr qint64 kMaxPicturePixels = kMaxPhotoPixels;

struct LoadedPicture {
    QImage picture;   // null when the file could not be read as a picture
    QString error;    // why, in French, when null
};

// Reads `path` as a picture (JPEG, BMP, GIF, PNG ... found from the bytes), upright: the EXIF
// orientation a phone or camera wrote is applied to the pixels. With a valid `target` smaller than
// the picture on both sides, the picture comes out at exactly `target`, reduced while decoding (a
// batch that shrinks a phone photo of 108 megapixels never decodes it whole); otherwise at its own
// size. A missing file, a folder, an unknown or damaged content, or a picture that would decode to
// more than kMaxPicturePixels pixels gives a null picture and the reason.
LoadedPicture loadPicture(const QString &path, const QSize &target = QSize());

// Only the picture's size, upright, read from the file's header (invalid when unknown).
QSize pictureSize(const QString &path);

} // namespace ombrix::photo
