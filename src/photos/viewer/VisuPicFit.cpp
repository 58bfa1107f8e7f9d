/*
 * Computes the viewer's sizes without touching a window or a file, so the same inputs give the
 * same layout.
 */
#include "photos/viewer/VisuPicFit.h"

#include "platform/pictures/UprightPhoto.h"

#include <cmath>

namespace ombrix::photos {

QSize openingSize(QSize picture, QSize mainWindow)
{
    QSize s = visuDesignSize();
    if (picture.isValid() && picture.height() > picture.width())
        s.setHeight(mainWindow.height() / 2);
    else
        s.setWidth(mainWindow.width() / 2);
    return s;
}

QRect viewerPhotoPlace(QSize window, QSize picture)
{
    if (!picture.isValid() || picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    double w = window.width();
    double h = picture.height() * w / picture.width();
    // A 400 x 300 picture in a 422 x 348 window gets h = 316.5, over the 313 left, so h becomes
    // 313 and w about 417.3.
    if (h > window.height() - kVisuBottom) {
        h = window.height() - kVisuBottom;
        w = picture.width() * h / picture.height();
    }
    // Also catches a window no higher than the bottom space, where h is zero or negative.
    if (w <= 5 || h <= 5)
        return QRect();
    const int iw = int(std::nearbyint(w)), ih = int(std::nearbyint(h));
    return QRect(int(std::nearbyint((window.width() - w) / 2)) - kVisuShift,
                 int(std::nearbyint((window.height() - kVisuBottom - h) / 2)), iw, ih);
}

QSize visuDecodeSize(QSize picture, QSize shown, QSize screen)
{
    return fittedSize(picture, shown.expandedTo(screen), false);
}

} // namespace ombrix::photos
