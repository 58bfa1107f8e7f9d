#pragma once
// The JPEG header reader of the PDF writer: checks the file and reads
// its pixel size and colour model from the frame header, the EXIF orientation a camera or phone
// wrote, and whether an Adobe marker says the CMYK inks are stored inverted. It reads only the bytes
// it is given and never past their end.
#include "platform/pictures/UprightPhoto.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace ombrix::pdf {

struct JpegInfo {
    int width = 0;
    int height = 0;
    QString colorSpace; // "DeviceGray", "DeviceRGB" or "DeviceCMYK"
    int bitsPerComponent = 8;
    // The EXIF orientation (1 to 8) of the first EXIF segment: how a viewer turns and mirrors the
    // stored pixels to show the picture upright. 1 (as stored) when absent or out of range.
    int orientation = 1;
    // An Adobe (APP14) marker: a CMYK picture's inks are then stored inverted, as Adobe writes them.
    bool adobe = false;

    // The size a viewer shows the picture at (the platform's orientation rule: a quarter turn swaps
    // the sides).
    QSize shownSize() const { return uprightSize(QSize(width, height), orientation); }
    int shownWidth() const { return shownSize().width(); }
    int shownHeight() const { return shownSize().height(); }
};

// The placement matrix [a b c d e f] of a picture shown upright in the rectangle of width w and
// height h whose bottom-left corner is at (x, y) (PDF user space, y upwards), for an EXIF
// orientation: the image's unit square is turned and mirrored so that it shows as a viewer shows it
// (the platform's `uprightPoint`).
// Orientation 1 (or any value out of 1..8) gives [w 0 0 h x y].
struct PlacementMatrix {
    double a, b, c, d, e, f;
};
PlacementMatrix placementMatrix(int orientation, double x, double y, double w, double h);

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
