#pragma once
// Reading a picture file by its content, whatever its extension says (a retouched photo is JPEG
// data under the extension the user chose). Only regular files are read, so no read ever blocks.
#include <QImage>
#include <QString>

namespace ombrix::photo {

// Pictures larger than this many pixels are refused before they are decoded (about 400 MB as RGB32).
constexpr qint64 kMaxPicturePixels = 100'000'000;

struct LoadedPicture {
    QImage picture;   // null when the file could not be read as a picture
    QString error;    // why, in French, when null
};

// Reads `path` as a picture (JPEG, BMP, GIF, PNG ... found from the bytes), upright: the EXIF
// orientation a phone or camera wrote is applied to the pixels. A missing file, a
// folder, an unknown or damaged content, or a picture of more than kMaxPicturePixels pixels gives a
// null picture and the reason.
LoadedPicture loadPicture(const QString &path);

// Only the picture's size, upright, read from the file's header (invalid when unknown).
QSize pictureSize(const QString &path);

} // namespace ombrix::photo
