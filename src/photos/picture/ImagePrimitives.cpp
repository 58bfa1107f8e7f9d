/*
 * Computes grey levels, exact quarter turns and the twip geometry of the dialog's previews.
 * Rotate_Picture joins the parts: it works out the preview box from the turned dimensions, has
 * quarterTurn move the pixels, then scales the result to that box if the sizes differ. The
 * functions keep no state and leave their source pictures unchanged.
 */
#include "photos/picture/ImagePrimitives.h"

#include <cmath>

namespace ombrix::photo {

quint32 Niveau_Gris(quint32 colour)
{
    const quint32 r = colour & 0xFF;
    const quint32 g = (colour >> 8) & 0xFF;
    const quint32 b = (colour >> 16) & 0xFF;
    // The weights add up to 255, so white gives 65025 / 256 = 254, plus 1 = 255, and the sum
    // cannot overflow a byte.
    const quint32 v = (150 * g + 77 * r + 28 * b) / 256 + 1;
    return v * 0x10101u;
}

QImage greyPicture(const QImage &picture, const std::function<void(int)> &progress)
{
    if (picture.isNull())
        return {};
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int w = out.width();
    const int h = out.height();
    // A table of the grey of every (r, g, b) would be 16 MB; the sum is cheap, so it is computed
    // (`Niveau_Gris`, inlined here).
    // Columns are walked one by one so that the progress goes by columns; within a column the rows
    // are reached through their line pointers.
    QVector<QRgb *> lines(h);
    // The pointers stay valid because out is neither copied nor reassigned until the loops end.
    for (int y = 0; y < h; ++y)
        lines[y] = reinterpret_cast<QRgb *>(out.scanLine(y));
    constexpr int kBand = 64; // columns done together, for the memory cache
    for (int x0 = 0; x0 < w; x0 += kBand) {
        const int x1 = std::min(w, x0 + kBand);
        // Progress runs ahead of the pixels by up to one band: columns 0 to 63 are all reported
        // before the first of them is converted.
        if (progress)
            for (int x = x0; x < x1; ++x)
                progress(x);
        for (int y = 0; y < h; ++y) {
            QRgb *line = lines[y];
            for (int x = x0; x < x1; ++x) {
                const QRgb p = line[x];
                // QRgb keeps blue in the low byte while Niveau_Gris expects red there, so the
                // channels are repacked; the mask takes one of the three equal bytes.
                const quint32 v =
                    Niveau_Gris(quint32(qRed(p)) | quint32(qGreen(p)) << 8 | quint32(qBlue(p)) << 16) & 0xFF;
                line[x] = qRgb(int(v), int(v), int(v));
            }
        }
    }
    return out;
}

QImage quarterTurn(const QImage &picture, int angle)
{
    if (picture.isNull())
        return {};
    // The remainder of a negative number is negative in C++, hence the added 360: -90 becomes 270,
    // and 450 becomes 90.
    const int a = ((angle % 360) + 360) % 360;
    QImage src = picture.convertToFormat(QImage::Format_RGB32);
    if (src.isNull())
        return {};
    if (a == 0)
        return src;
    const int w = src.width();
    const int h = src.height();
    const bool quarter = a == 90 || a == 270;
    QImage out(quarter ? h : w, quarter ? w : h, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // For a 3 x 2 picture turned by 90 the result is 2 x 3, and pixel (2, 1) moves to (0,
            // 2).
            int nx, ny;
            switch (a) {
            case 90: nx = h - 1 - y; ny = x; break;          // clockwise: the top-left goes top right
            case 180: nx = w - 1 - x; ny = h - 1 - y; break;
            case 270: nx = y; ny = w - 1 - x; break;
            default: nx = x; ny = y; break;
            }
            reinterpret_cast<QRgb *>(out.scanLine(ny))[nx] = line[x];
        }
    }
    return out;
}

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
qint64 roundHalfEven(double value) { return qint64(std::nearbyint(value)); }

PreviewPlace fitInSquare(double width, double height, double squareLeft)
{
    PreviewPlace p;
    if (width <= 0 || height <= 0)
        return p;
    // A 400 x 200 picture has d = 2: it gets 3780 x 1890 twips and a top of 945 + 600 = 1545,
    // centred vertically. A size of zero or less returns a place of all zeros.
    const double d = width / height;
    if (d > 1) {
        p.width = kPreviewSide;
        p.height = kPreviewSide / d;
        p.left = squareLeft;
        p.top = (1 - 1 / d) * kPreviewSide / 2 + kPreviewTop;
    } else {
        p.width = kPreviewSide * d;
        p.height = kPreviewSide;
        p.left = (1 - d) * kPreviewSide / 2 + squareLeft;
        p.top = kPreviewTop;
    }
    return p;
}

QString imageTooLargeMessage() { return QStringLiteral("Image trop grande. Réduisez ses dimensions."); }

TurnedPicture Rotate_Picture(const QImage &source, double angle, bool keepSize, int frameWidthTwips)
{
    TurnedPicture t;
    if (source.isNull())
        return t;
    const int w = source.width() > 0 ? source.width() : 500;
    const int h = source.height() > 0 ? source.height() : 500;
    // The diagonal is the side of a square that holds the picture at any angle: 300 x 400 gives
    // 500, with the unturned picture at (100, 50).
    const double diagonal = std::sqrt(double(w) * w + double(h) * h);
    t.workBoxSide = int(roundHalfEven(diagonal));
    t.workBoxOrigin = QPoint(int(roundHalfEven((diagonal - w) / 2)), int(roundHalfEven((diagonal - h) / 2)));
    const int degrees = int(((roundHalfEven(angle) % 360) + 360) % 360);
    const bool quarter = degrees % 180 != 0;
    double pw = double(quarter ? h : w) * kTwipsPerPixel;
    double ph = double(quarter ? w : h) * kTwipsPerPixel;
    if (!keepSize) {
        // Fitted on the turned size: a quarter-turned picture is measured as it will be shown.
        const double r = pw / ph;
        const double maxWidth = frameWidthTwips - 120;
        // Width is limited first, then height; the second step can only narrow the picture
        // further, so both limits hold. A 400 x 300 picture measures 6000 x 4500 twips and ends at
        // 5040 x 3780. Smaller pictures are not enlarged.
        if (pw > maxWidth) {
            pw = maxWidth;
            ph = pw / r;
        }
        if (ph > kPreviewSide) {
            ph = kPreviewSide;
            pw = r * kPreviewSide;
        }
    }
    const int pwTw = int(roundHalfEven(pw));
    const int phTw = int(roundHalfEven(ph));
    t.previewTwips = QSize(pwTw, phTw);
    // A preview wider than the square gets a negative offset and starts left of it: 5040 twips
    // gives -630 + 4140 = 3510.
    t.previewPosTwips = QPoint(int(roundHalfEven((kPreviewSide - pwTw) / 2.0 + kRightPreviewLeft)),
                               int(roundHalfEven((kPreviewSide - phTw) / 2.0 + kPreviewTop)));
    QImage turned = quarterTurn(source, degrees - degrees % 90);
    // The source was not null, so a null result means the turned image could not be made; the box
    // geometry is already filled in.
    if (turned.isNull()) {
        t.tooLarge = true;
        return t;
    }
    // The minimum of 1 keeps a very thin picture drawable: 1 x 2000 pixels fitted to 3780 twips
    // would otherwise round to a width of 0.
    const QSize px(std::max(1, int(roundHalfEven(pw / kTwipsPerPixel))), std::max(1, int(roundHalfEven(ph / kTwipsPerPixel))));
    // With keepSize and a quarter turn the sizes match, so the pixels are kept exactly, without
    // smoothing.
    if (px != turned.size()) {
        turned = turned.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (turned.isNull()) {
            t.tooLarge = true;
            return t;
        }
    }
    t.picture = turned;
    return t;
}

} // namespace ombrix::photo
