/*
 * Converts a picture file to BMP, PNG, GIF or JPEG, the format code choosing which. The source is
 * decoded whole into a QImage, encoded into a memory buffer, and only a complete encoding is
 * written to the target. Qt's writers serve BMP, PNG and JPEG, while GIF goes through giflib with
 * a palette built here. Each stage reports failure as a status code, and a failed load or encoding
 * ends the conversion before the target is touched.
 */
#include "core/routines/ImageConvert.h"

#include "platform/files/FileErrors.h"
#include "platform/pictures/UprightPhoto.h"

#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QBuffer>
#include <gif_lib.h>
#include <vector>

namespace ombrix {

namespace {

// Flattens transparency by painting the image over a white ground; an image without an alpha
// channel is returned as it is. The GIF and JPEG paths use it, since neither writes an alpha
// channel.
QImage onWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    return flat;
}

// The output callback given to EGifOpen, whose user pointer is the QIODevice. It returns the count
// actually written, so giflib sees a short or failed write as an error.
int writeToDevice(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(bytes), length));
}

// Fills `indexes` and `palette` exactly when the image has at most 256 colours.
bool exactPalette(const QImage &rgb, std::vector<GifByteType> &indexes, std::vector<GifColorType> &palette)
{
    QHash<QRgb, int> seen;
    const int w = rgb.width(), h = rgb.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The top byte is forced to opaque so that two pixels differ only by red, green and
            // blue.
            const QRgb c = line[x] | 0xFF000000u;
            auto it = seen.constFind(c);
            int index;
            if (it == seen.constEnd()) {
                // A 257th colour ends the attempt. `indexes` and `palette` are then partly filled,
                // which does no harm because medianCutPalette fills them again.
                if (seen.size() == 256)
                    return false;
                index = int(seen.size());
                seen.insert(c, index);
                palette[index] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
            } else {
                index = it.value();
            }
            indexes[size_t(y) * w + x] = GifByteType(index);
        }
    }
    return true;
}

// Reduces the image to at most 256 colours. GifQuantizeBuffer wants the three channels as separate
// planes, so the pixels are split first; it then writes one palette index per pixel.
bool medianCutPalette(const QImage &rgb, std::vector<GifByteType> &indexes, std::vector<GifColorType> &palette)
{
    const int w = rgb.width(), h = rgb.height();
    const size_t n = size_t(w) * h;
    std::vector<GifByteType> r(n), g(n), b(n);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            r[i] = GifByteType(qRed(line[x]));
            g[i] = GifByteType(qGreen(line[x]));
            b[i] = GifByteType(qBlue(line[x]));
        }
    }
    int size = 256;
    return GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(), indexes.data(),
                             palette.data()) != GIF_ERROR;
}

// Sets `status` in every case. A missing path or a folder counts as not found, and a null image is
// told apart by whether the reader refused it for its size.
QImage loadImage(const QString &source, int *status)
{
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        *status = ImageFileNotFound;
        return {};
    }
    // Converted whole: read at its own size, within the program's bound on decoding.
    PhotoReader reader(source);
    QImage image = reader.read();
    *status = !image.isNull() ? ImageOk : reader.tooLarge() ? ImageOutOfMemory : ImageUnknownFormat;
    return image;
}

} // namespace

// Codes from 0 up are the quality itself, and negative ones are shifted by one: -1 gives 0, -86
// gives 85. The negative form is how qualities 0 to 2 are reached, those codes being BMP, PNG and
// GIF in writeImageFile. The result is held within 0 to 100.
int qualiteJpeg(int formatCode)
{
    const int q = formatCode < 0 ? -(formatCode + 1) : formatCode;
    return qBound(0, q, 100);
}

bool writeGif(const QImage &image, QIODevice *device)
{
    // GIF stores width and height in 16 bits.
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return false;
    const QImage rgb = onWhite(image).convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    std::vector<GifByteType> indexes(size_t(w) * h);
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    // The exact palette is tried first, so an image of 256 colours or fewer keeps them unchanged;
    // quantizing runs only when that fails.
    if (!exactPalette(rgb, indexes, palette) && !medianCutPalette(rgb, indexes, palette))
        return false;

    // The map always has 256 entries, a power of two as giflib requires; entries the image does
    // not use stay black.
    ColorMapObject *map = GifMakeMapObject(256, palette.data());
    if (!map)
        return false;
    int error = 0;
    GifFileType *gif = EGifOpen(device, writeToDevice, &error);
    bool ok = gif != nullptr;
    if (ok)
        ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * w, w) == GIF_OK;
    // Closing writes the trailer and frees `gif`, so it runs even after a failed line, and its own
    // failure counts too.
    if (gif && EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    // giflib keeps its own copy of the map, so this one is freed here on success and failure
    // alike.
    GifFreeMapObject(map);
    return ok;
}

int writeImageFile(const QImage &image, const QString &target, int formatCode)
{
    if (image.isNull() || target.isEmpty())
        return ImageInvalidParameter;
    // Encoded in memory, then written whole through a temporary file and a rename: a full disk is
    // noticed and leaves the old picture whole.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    bool written = false;
    switch (formatCode) {
    case 0:
    case 1: {
        QImageWriter writer(&out, formatCode == 0 ? "bmp" : "png");
        written = writer.write(image);
        break;
    }
    case 2:
        written = writeGif(image, &out);
        break;
    // Every code other than 0, 1 and 2 means JPEG, the code carrying the quality.
    default: {
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(qualiteJpeg(formatCode));
        written = writer.write(onWhite(image));
        break;
    }
    }
    if (!written)
        return ImageWriteError;
    out.close();
    return FileErrors::writeWhole(target, bytes, nullptr, false, AtLink::Replace) ? ImageOk : ImageWriteError;
}

int Conversion_Image_GDIPlus(const QString &source, const QString &target, int formatCode)
{
    int status = ImageOk;
    const QImage image = loadImage(source, &status);
    if (status != ImageOk)
        return status;
    return writeImageFile(image, target, formatCode);
}

int Convert_Image(const QString &source, const QString &target, int formatCode)
{
    return Conversion_Image_GDIPlus(source, target, formatCode);
}

int Convert_Image_Defaut(const QString &source, const QString &target)
{
    return Conversion_Image_GDIPlus(source, target, 2);
}

} // namespace ombrix
