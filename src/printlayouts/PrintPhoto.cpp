/*
 * Handles a picture file in two passes: probePicture takes its size from the header, and
 * drawPicture later opens the same path again and decodes it. The size found first decides whether
 * anything is drawn and whether printPixels asks for a smaller decode, so a picture has to be
 * probed before it is drawn.
 */
#include "printlayouts/PrintPhoto.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace ombrix::printlayouts {

namespace {
constexpr double kMaxDpi = 300.0;
} // namespace

PrintPicture probePicture(const QString &path)
{
    PrintPicture p;
    p.path = path.trimmed();
    if (p.path.isEmpty() || !QFileInfo(p.path).isFile())
        return p;
    QImageReader reader(p.path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        p.size = size;
    return p;
}

QSize printPixels(const QSize &natural, double widthMm, double heightMm)
{
    // Rounded up and at least one pixel: 10 mm is 118.11 pixels at 300 dpi, so 119, and 0 mm gives
    // 1.
    const int w = std::max(1, int(std::ceil(widthMm / 25.4 * kMaxDpi)));
    const int h = std::max(1, int(std::ceil(heightMm / 25.4 * kMaxDpi)));
    if (w >= natural.width() || h >= natural.height())
        return natural;
    return QSize(w, h);
}

bool drawPicture(print::PrintCanvas &canvas, const PrintPicture &picture, const QRectF &target)
{
    if (!picture.present() || !(target.width() > 0) || !(target.height() > 0))
        return false;
    QImageReader reader(picture.path);
    reader.setDecideFormatFromContent(true);
    // Keeps the stored orientation, the one in which probePicture measured the size.
    reader.setAutoTransform(false);
    const QSize pixels = printPixels(picture.size, target.width(), target.height());
    if (pixels != picture.size)
        reader.setScaledSize(pixels);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    canvas.drawImage(image, target);
    return true;
}

} // namespace ombrix::printlayouts
