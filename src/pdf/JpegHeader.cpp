#include "pdf/JpegHeader.h"

namespace ombrix::pdf {

JpegCheck readJpegHeader(const QByteArray &bytes, JpegInfo &info, int *badUnit)
{
    const qsizetype n = bytes.size();
    const int end = n >= 2 ? int(static_cast<unsigned char>(bytes[n - 2])) * 256 + static_cast<unsigned char>(bytes[n - 1]) : 0;
    return readJpegHeader(bytes, n, end, info, badUnit, nullptr);
}

namespace {
struct NeedMore {};

// Start-of-frame markers (C4 defines Huffman tables, C8 is reserved, C9 and above are arithmetic
// coding, which the frames below do not cover: such files end up without a frame and are refused).
bool isFrameMarker(int marker)
{
    return marker == 0xFFC0 || marker == 0xFFC1 || marker == 0xFFC2 || marker == 0xFFC3 || marker == 0xFFC5
           || marker == 0xFFC6 || marker == 0xFFC7;
}

// The frames a PDF reader decodes: baseline, extended sequential and progressive Huffman coding.
// Lossless (C3) and hierarchical (C5 to C7) frames are not DCT images it can show.
bool isDctFrameMarker(int marker)
{
    return marker == 0xFFC0 || marker == 0xFFC1 || marker == 0xFFC2;
}

QString colorSpaceOf(int components)
{
    switch (components) {
    case 1:
        return QStringLiteral("DeviceGray");
    case 3:
        return QStringLiteral("DeviceRGB");
    case 4:
        return QStringLiteral("DeviceCMYK");
    default:
        return QString();
    }
}
} // namespace

JpegCheck readJpegHeader(const QByteArray &bytes, qint64 size, int endMarker, JpegInfo &info, int *badUnit,
                         bool *needMore)
{
    info = JpegInfo();
    if (needMore)
        *needMore = false;
    if (size < 250)
        return JpegCheck::NotJpeg;
    // Positions count from 1; at(p) is the byte at position p. Callers check every
    // position against `size` first; one past the prefix asks for more bytes.
    auto at = [&](qint64 p) {
        if (p > bytes.size())
            throw NeedMore{};
        return static_cast<unsigned char>(bytes[p - 1]);
    };
    auto word = [&](qint64 p) { return int(at(p)) * 256 + int(at(p + 1)); };
    try {
    if (word(1) != 0xFFD8 || endMarker != 0xFFD9)
        return JpegCheck::BadMarker;

    bool frame = false, scan = false;
    qint64 p = 3;
    while (p < size - 1) {
        if (p + 3 > size)
            return JpegCheck::Damaged; // the segment's length would lie past the end
        int marker = word(p);
        if ((marker >> 8) != 0xFF)
            return JpegCheck::Damaged; // no marker where a segment should begin
        if (marker == 0xFFFF) {          // fill bytes
            while (p + 1 <= size && at(p + 1) == 0xFF)
                ++p;
            if (p + 3 > size)
                return JpegCheck::Damaged;
            p += word(p + 2) + 2;
            continue;
        }
        const int length = word(p + 2);
        if (length < 2 || p + 1 + length > size)
            return JpegCheck::Damaged; // a segment that runs past the end of the file
        if (marker == 0xFFE0) {
            if (length >= 10) { // a JFIF header holding its density unit
                const int unit = at(p + 11);
                if (unit > 2) {
                    if (badUnit)
                        *badUnit = unit;
                    return JpegCheck::BadResolution;
                }
            }
        } else if (isFrameMarker(marker)) {
            if (length < 8)
                return JpegCheck::Damaged;
            // One frame, sequential or progressive, 8 bits, 1, 3 or 4 components: the only kind a
            // DCT-compressed PDF image can carry and describe. A second frame header would leave
            // the colour model of one frame with the component count of another.
            if (frame || !isDctFrameMarker(marker) || at(p + 4) != 8)
                return JpegCheck::Unsupported;
            info.height = word(p + 5);
            info.width = word(p + 7);
            info.colorSpace = colorSpaceOf(at(p + 9));
            if (info.colorSpace.isEmpty())
                return JpegCheck::Unsupported;
            frame = true;
        } else if (marker == 0xFFDA) {
            scan = true; // the entropy-coded data follows: its bytes are not segments
            break;
        }
        p += length + 2;
    }
    if (!frame || !scan || info.width <= 0 || info.height <= 0)
        return JpegCheck::Damaged;
    return JpegCheck::Ok;
    } catch (const NeedMore &) {
        if (needMore)
            *needMore = true;
        return JpegCheck::Damaged;
    }
}

} // namespace ombrix::pdf
