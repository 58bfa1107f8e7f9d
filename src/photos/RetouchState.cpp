/*
 * Keeps one crop and turn state for the whole run and does its arithmetic. A loaded picture resets
 * the state to its full extent, the turn steps add to the total angle, and an accepted crop
 * replaces the rectangle and puts the total back to 0. The rectangle is held in twips, with the
 * rounded pixel size stored beside it for the label.
 */
#include "photos/RetouchState.h"

#include "photos/picture/ImagePrimitives.h"

#include <cmath>

namespace ombrix::photos {

using photo::kTwipsPerPixel;
using photo::roundHalfEven;

RetouchState &retouchState()
{
    static RetouchState s;
    return s;
}

void resetForPicture(RetouchState &s, QSize px)
{
    s.Angle_Rotation = 0;
    s.Angle_Cumule = 0;
    s.Sel_Gauche = 0;
    s.Sel_Haut = 0;
    s.Sel_Largeur = double(px.width()) * kTwipsPerPixel;
    s.Sel_Hauteur = double(px.height()) * kTwipsPerPixel;
    s.Largeur_Pixels = px.width();
    s.Hauteur_Pixels = px.height();
}

QString sizeLabel(const RetouchState &s, int slider)
{
    int w = s.Largeur_Pixels, h = s.Hauteur_Pixels;
    // 90 and 270 leave a remainder of 90 and swap the sides; 0, 180 and 360 do not.
    if (roundHalfEven(s.Angle_Cumule) % 180 != 0)
        std::swap(w, h);
    // At slider 50, a crop of 101 x 75 gives 50.5 and 37.5, shown as 50 x 38.
    const qint64 a = roundHalfEven(double(slider) * w / 100.0);
    const qint64 b = roundHalfEven(double(slider) * h / 100.0);
    return QString::number(a) + QStringLiteral(" x ") + QString::number(b) + QStringLiteral(" pixels");
}

void turnRight(RetouchState &s)
{
    s.Angle_Rotation = 90;
    s.Angle_Cumule += 90;
    // 360 itself stays, so four right turns from 0 end at 360 and a fifth at 90.
    if (s.Angle_Cumule > 360)
        s.Angle_Cumule -= 360;
}

void turnLeft(RetouchState &s)
{
    s.Angle_Rotation = 270;
    s.Angle_Cumule -= 90;
    if (s.Angle_Cumule < 0)
        s.Angle_Cumule += 360;
}

QPointF clampToPreview(QPointF p, QSizeF preview)
{
    return QPointF(std::clamp(p.x(), 0.0, preview.width()), std::clamp(p.y(), 0.0, preview.height()));
}

bool applyCrop(RetouchState &s, QPointF origin, QPointF end, QSizeF previewTwips, QSizeF pictureTwips)
{
    const QPointF e = clampToPreview(end, previewTwips);
    if (std::abs(e.x() - origin.x()) < 10 || std::abs(e.y() - origin.y()) < 10)
        return false;
    if (previewTwips.width() <= 0 || previewTwips.height() <= 0)
        return false;
    // With a preview 3000 twips wide and a picture of 30000, rx is 10: a drag from x 1000 back to
    // 400 gives a left edge of 4000 and a width of 6000, which is 400 pixels.
    const double rx = pictureTwips.width() / previewTwips.width();
    const double ry = pictureTwips.height() / previewTwips.height();
    s.Sel_Gauche = std::min(e.x(), origin.x()) * rx;
    s.Sel_Haut = std::min(e.y(), origin.y()) * ry;
    s.Sel_Largeur = std::abs(e.x() - origin.x()) * rx;
    s.Sel_Hauteur = std::abs(e.y() - origin.y()) * ry;
    s.Angle_Cumule = 0;
    s.Largeur_Pixels = int(roundHalfEven(s.Sel_Largeur / kTwipsPerPixel));
    s.Hauteur_Pixels = int(roundHalfEven(s.Sel_Hauteur / kTwipsPerPixel));
    return true;
}

} // namespace ombrix::photos
