#pragma once
// One page as SANE hands it over, frame by frame, made into a picture: grey frames of depth 1
// (1 is black) give Grayscale8 (0 or 255), of depth 8 Grayscale8, of depth 16 Grayscale16; RGB frames
// (one interleaved frame, or a red, a green and a blue frame) give RGB888 at depth 8, RGBX64 at
// depth 16 and full intensities at depth 1. Samples of 16 bits are in the machine's byte order.
// A null picture when the frames do not make one.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace ombrix::capture {

struct SaneFrame {
    int format = 0;        // SANE_Frame: 0 grey, 1 RGB, 2 red, 3 green, 4 blue
    int depth = 8;
    int pixelsPerLine = 0;
    int bytesPerLine = 0;
    QByteArray data;       // whole lines (a last partial line is ignored)
};
QImage saneFramesToImage(const QList<SaneFrame> &frames);

} // namespace ombrix::capture
