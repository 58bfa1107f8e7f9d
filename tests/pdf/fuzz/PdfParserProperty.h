#pragma once
// The properties the two parsers of the PDF writer keep for every input, shared by the libFuzzer
// targets and the regression test: the AFM reader and the JPEG header reader never crash, never
// read past their input, and give answers that hold together.
#include <QByteArray>

#include "outputs/pdf/writer/AfmMetrics.h"
#include "outputs/pdf/writer/JpegHeader.h"

namespace pdftest {

// AFM text: the same answer twice; widths within the reader's bounds; no widths without metrics;
// codes that /WinAnsiEncoding leaves without a glyph measure nothing (unless the font has its own
// encoding). Returns false when the property is broken.
inline bool afmProperty(const QByteArray &bytes)
{
    const ombrix::pdf::AfmWidths a = ombrix::pdf::parseAfm(bytes);
    const ombrix::pdf::AfmWidths b = ombrix::pdf::parseAfm(bytes);
    if (a.ok != b.ok || a.widths != b.widths)
        return false;
    const bool ownEncoding = bytes.contains("FontSpecific");
    for (int c = 0; c < 256; ++c) {
        const int w = a.widths[size_t(c)];
        if (w < -1000000 || w > 1000000)
            return false;
        if (!a.ok && w != 0)
            return false;
        if (!ownEncoding && !ombrix::pdf::winAnsiGlyphName(c) && w != 0)
            return false;
    }
    return true;
}

// JPEG bytes: an accepted image has a size and a colour model PDF can describe; a refused one says
// why consistently; and the reader working from a prefix of the file (as the writer does) either
// asks for more bytes or gives exactly the answer of the whole file.
inline bool jpegProperty(const QByteArray &bytes)
{
    using namespace ombrix::pdf;
    JpegInfo info;
    int unit = -1;
    const JpegCheck whole = readJpegHeader(bytes, info, &unit);
    if (bytes.size() < 250 && whole != JpegCheck::NotJpeg)
        return false;
    if (whole == JpegCheck::Ok
        && (info.width <= 0 || info.height <= 0 || info.bitsPerComponent != 8
            || !(info.colorSpace == u"DeviceGray" || info.colorSpace == u"DeviceRGB" || info.colorSpace == u"DeviceCMYK")
            || info.orientation < 1 || info.orientation > 8))
        return false;
    if (whole == JpegCheck::BadResolution && unit <= 2)
        return false;
    const qsizetype n = bytes.size();
    const int end = n >= 2 ? int(static_cast<unsigned char>(bytes[n - 2])) * 256 + static_cast<unsigned char>(bytes[n - 1]) : 0;
    for (const qsizetype cut : {qsizetype(0), qsizetype(2), n / 3, n / 2, n - 1, n}) {
        if (cut < 0 || cut > n)
            continue;
        JpegInfo part;
        int partUnit = -1;
        bool more = false;
        const JpegCheck check = readJpegHeader(bytes.left(cut), n, end, part, &partUnit, &more);
        if (more) {
            if (cut == n)
                return false; // the whole file cannot lack bytes
            continue;
        }
        if (check != whole || part.width != info.width || part.height != info.height
            || part.colorSpace != info.colorSpace || part.bitsPerComponent != info.bitsPerComponent
            || part.orientation != info.orientation || part.adobe != info.adobe)
            return false;
    }
    return true;
}

} // namespace pdftest
