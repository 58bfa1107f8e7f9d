#include "outputs/pdf/writer/JpegHeader.h"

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

PlacementMatrix placementMatrix(int orientation, double x, double y, double w, double h)
{
    // The image's unit square (u to the right along its stored rows, v upwards from its last row) is
    // the stored picture with y = 1 - v; the upright picture lands in the rectangle with its top at
    // y + h. Every corner maps to 0 or 1, so the matrix holds w, h, x, y and their sums exactly.
    const auto page = [&](double u, double v) {
        const QPointF p = uprightPoint(orientation, QPointF(u, 1 - v));
        return QPointF(p.x(), 1 - p.y());
    };
    const QPointF o = page(0, 0), pu = page(1, 0), pv = page(0, 1);
    const auto at = [](double origin, double extent, double unit) { return unit == 0 ? origin : origin + extent; };
    return {(pu.x() - o.x()) * w, (pu.y() - o.y()) * h, (pv.x() - o.x()) * w, (pv.y() - o.y()) * h,
            at(x, w, o.x()), at(y, h, o.y())};
}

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

    // The orientation tag of an EXIF segment whose data runs from `from` to `last` (positions):
    // "Exif" and two zeros, then a TIFF header (byte order, 42, the offset of the first directory)
    // and that directory's entries. A segment that does not hold a well-formed tag changes nothing.
    auto exifOrientation = [&](qint64 from, qint64 last) -> int {
        const qint64 t = from + 6; // the TIFF header; its offsets count from here
        if (t + 7 > last)
            return 0;
        const bool little = at(t) == 'I' && at(t + 1) == 'I';
        if (!little && !(at(t) == 'M' && at(t + 1) == 'M'))
            return 0;
        auto u16 = [&](qint64 q) { return little ? int(at(q)) | int(at(q + 1)) << 8 : word(q); };
        auto u32 = [&](qint64 q) {
            return little ? qint64(u16(q)) | qint64(u16(q + 2)) << 16 : qint64(u16(q)) << 16 | qint64(u16(q + 2));
        };
        if (u16(t + 2) != 42)
            return 0;
        const qint64 ifd = t + u32(t + 4);
        if (ifd + 1 > last)
            return 0;
        const int entries = u16(ifd);
        for (int i = 0; i < entries; ++i) {
            const qint64 e = ifd + 2 + qint64(12) * i;
            if (e + 11 > last)
                return 0;
            if (u16(e) != 0x0112)
                continue;
            const int type = u16(e + 2);
            const qint64 value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
            return u32(e + 4) >= 1 && value >= 1 && value <= 8 ? int(value) : 0;
        }
        return 0;
    };

    bool frame = false, scan = false, exif = false;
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
        } else if (marker == 0xFFE1 && !exif) {
            // Data from p + 4 to p + 1 + length: "Exif\0\0" opens the EXIF segment.
            static const char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
            bool isExif = length >= 2 + 6;
            for (int i = 0; isExif && i < 6; ++i)
                isExif = at(p + 4 + i) == static_cast<unsigned char>(kExif[i]);
            if (isExif) {
                exif = true; // a viewer reads the first EXIF segment only
                if (const int o = exifOrientation(p + 4, p + 1 + length))
                    info.orientation = o;
            }
        } else if (marker == 0xFFEE) {
            if (length >= 2 + 5 && at(p + 4) == 'A' && at(p + 5) == 'd' && at(p + 6) == 'o' && at(p + 7) == 'b'
                && at(p + 8) == 'e')
                info.adobe = true;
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
