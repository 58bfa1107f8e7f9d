#pragma once
// Converting an image file to BMP, PNG, GIF or JPEG.
// Format code: 0 BMP, 1 PNG, 2 GIF, 3 and above JPEG at that quality (at most 100), below 0 JPEG at
// quality -code - 1 (-1 gives 0). The result is a status: 0 on success, else one of ImageStatus.
// The target is written through a temporary file and renamed into place, so a failure leaves any
// previous file whole. Transparent pixels are laid on white for the formats without transparency
// (JPEG, GIF).
#include <QImage>
#include <QIODevice>
#include <QString>

namespace ombrix {

enum ImageStatus {
    ImageOk = 0,
    ImageGenericError = 1,
    ImageInvalidParameter = 2,
    ImageOutOfMemory = 3, // a picture larger than the program decodes whole (kMaxPhotoPixels)
    ImageWriteError = 7,
    ImageFileNotFound = 10,
    ImageUnknownFormat = 13,
};

int Convert_Image(const QString &source, const QString &target, int formatCode);
// GIF (format code 2).
int Convert_Image_Defaut(const QString &source, const QString &target);
// Does the work of the two above.
int Conversion_Image_GDIPlus(const QString &source, const QString &target, int formatCode);

// Writes a picture already in memory with the same format codes and statuses (an empty picture or
// target gives ImageInvalidParameter).
int writeImageFile(const QImage &image, const QString &target, int formatCode);

// The JPEG quality of a format code of 3 and above or below 0.
int qualiteJpeg(int formatCode);
// Writes `image` as a GIF of at most 256 colours (exact palette when the image has no more,
// median-cut otherwise). False when the image is empty or too large, or the device fails.
bool writeGif(const QImage &image, QIODevice *device);

} // namespace ombrix
