/*
 * Turns the frames of one page into a single QImage, or a null one when they do not fit together.
 * The first frame fixes the depth, the width and the number of lines. A lone grey frame is
 * converted line by line; whatever else comes goes through one colour loop, which sees an
 * interleaved frame and three separate frames alike, as a start, a stride and an offset per
 * channel. The sizes are checked before the loops, which check nothing themselves.
 */
#include "platform/capture/SaneFrames.h"

#include <sane/sane.h>

#include <cstring>

namespace ombrix::capture {

namespace {

// The leftmost pixel is the highest bit of its byte: index 10 reads byte 1 shifted right by 5.
bool bitAt(const uchar *line, int index)
{
    return (line[index / 8] >> (7 - index % 8)) & 1;
}

// Copied rather than read through a quint16 pointer, since a line of odd length puts the next one
// at an odd address.
quint16 sample16(const uchar *line, int index)
{
    quint16 v;
    std::memcpy(&v, line + 2 * index, 2);
    return v;
}

// Bytes a line needs at least for `samples` samples of `depth` bits.
qint64 lineBytes(qint64 samples, int depth)
{
    // Rounded up to whole bytes: 10 samples of 1 bit need (10 + 7) / 8 = 2 bytes.
    return (samples * depth + 7) / 8;
}

} // namespace

QImage saneFramesToImage(const QList<SaneFrame> &frames)
{
    if (frames.isEmpty())
        return {};
    const SaneFrame &first = frames.first();
    const int depth = first.depth;
    const int ppl = first.pixelsPerLine;
    const int bpl = first.bytesPerLine;
    if (ppl <= 0 || bpl <= 0 || (depth != 1 && depth != 8 && depth != 16))
        return {};
    // The division drops a partial last line: 1050 bytes at 100 a line give 10 lines.
    const int lines = int(first.data.size() / bpl);
    if (lines <= 0)
        return {};

    if (frames.size() == 1 && first.format == SANE_FRAME_GRAY) {
        if (bpl < lineBytes(ppl, depth))
            return {};
        QImage image(ppl, lines, depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
        if (image.isNull())
            return {};
        for (int y = 0; y < lines; ++y) {
            const uchar *in = reinterpret_cast<const uchar *>(first.data.constData()) + qint64(y) * bpl;
            uchar *out = image.scanLine(y);
            if (depth == 1) {
                for (int x = 0; x < ppl; ++x)
                    out[x] = bitAt(in, x) ? 0 : 255;   // lineart: 1 is black
            } else {
                // Line by line, because a device line may carry padding and a QImage line is
                // aligned to 4 bytes, so the two lengths can differ.
                std::memcpy(out, in, size_t(lineBytes(ppl, depth)));
            }
        }
        return image;
    }

    // Colour: one interleaved frame, or one frame per channel.
    const uchar *channelData[3] = {nullptr, nullptr, nullptr};
    int channelStride = 0;   // samples between two pixels of a channel
    int channelOffset[3] = {0, 0, 0};
    int channelBpl[3] = {bpl, bpl, bpl};
    if (frames.size() == 1 && first.format == SANE_FRAME_RGB) {
        if (bpl < lineBytes(qint64(ppl) * 3, depth))
            return {};
        for (int c = 0; c < 3; ++c) {
            channelData[c] = reinterpret_cast<const uchar *>(first.data.constData());
            channelOffset[c] = c;
        }
        channelStride = 3;
    } else {
        for (const SaneFrame &f : frames) {
            const int c = f.format - SANE_FRAME_RED;
            // A grey or interleaved frame among several gives a negative channel, and a channel
            // met twice already has its data: both are refused. A frame longer than the first is
            // accepted and its extra lines are left out.
            if (c < 0 || c > 2 || channelData[c] || f.depth != depth || f.pixelsPerLine != ppl || f.bytesPerLine <= 0
                || f.bytesPerLine < lineBytes(ppl, depth) || f.data.size() / f.bytesPerLine < lines)
                return {};
            channelData[c] = reinterpret_cast<const uchar *>(f.data.constData());
            channelBpl[c] = f.bytesPerLine;
        }
        if (!channelData[0] || !channelData[1] || !channelData[2])
            return {};
        channelStride = 1;
    }
    QImage image(ppl, lines, depth == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < lines; ++y) {
        const uchar *in[3];
        for (int c = 0; c < 3; ++c)
            in[c] = channelData[c] + qint64(y) * channelBpl[c];
        uchar *out = image.scanLine(y);
        for (int x = 0; x < ppl; ++x) {
            if (depth == 16) {
                quint16 v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = sample16(in[c], x * channelStride + channelOffset[c]);
                reinterpret_cast<QRgba64 *>(out)[x] = QRgba64::fromRgba64(v[0], v[1], v[2], 0xFFFF);
            } else {
                for (int c = 0; c < 3; ++c) {
                    // Green of pixel 2 is sample 2 * 3 + 1 = 7 in an interleaved frame, and sample
                    // 2 in a frame of its own.
                    const int index = x * channelStride + channelOffset[c];
                    out[3 * x + c] = depth == 8 ? in[c][index] : (bitAt(in[c], index) ? 255 : 0);
                }
            }
        }
    }
    return image;
}

} // namespace ombrix::capture
