#pragma once
// The JPEG header reader of the PDF writer: checks the file and reads
// its pixel size and colour model from the frame header. It reads only the bytes it is given and
// never past their end.
#include <QByteArray>
#include <QString>

namespace ombrix::pdf {

struct JpegInfo {
    int width = 0;
    int height = 0;
    QString colorSpace; // "DeviceGray", "DeviceRGB" or "DeviceCMYK"
    int bitsPerComponent = 8;
};

enum class JpegCheck {
    Ok,
    NotJpeg,       // fewer than 250 bytes (or unreadable)
    BadMarker,     // no FF D8 at the start or no FF D9 at the end
    BadResolution, // JFIF density unit above 2
    Damaged,       // a segment that runs past the end of the file, no frame header, no scan
    Unsupported,   // a frame the PDF image cannot describe: components other than 1, 3, 4; not 8 bits;
                   // lossless or hierarchical coding; or a second frame header
};

// `badUnit` receives the density unit of a BadResolution answer.
JpegCheck readJpegHeader(const QByteArray &bytes, JpegInfo &info, int *badUnit = nullptr);
// The same check from the first bytes of a file of `size` bytes whose last two bytes form
// `endMarker`; `needMore` is set (and Damaged returned) when the headers run past the prefix.
JpegCheck readJpegHeader(const QByteArray &prefix, qint64 size, int endMarker, JpegInfo &info, int *badUnit,
                         bool *needMore);

} // namespace ombrix::pdf
