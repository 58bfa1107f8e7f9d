#pragma once
// The retouch state that the photo dialog's second tab and the retouch save share, kept for the
// whole run (it outlives the dialog): the crop in twips of the full-size loaded photo (15 twips a
// pixel), its size in pixels, and the angles of the quarter turns.
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace ombrix::photos {

struct RetouchState {
    double Angle_Rotation = 0;  // step of the last turn button: 90 right, 270 left
    double Angle_Cumule = 0;    // total turn of the modified photo, 0 ... 360
    double Sel_Gauche = 0;      // crop, twips of the full-size picture
    double Sel_Haut = 0;
    double Sel_Largeur = 0;
    double Sel_Hauteur = 0;
    int Largeur_Pixels = 0;     // crop size in pixels
    int Hauteur_Pixels = 0;
};

// The run's one retouch state.
RetouchState &retouchState();

// After a load (`Charger_Photo`): the crop is the whole picture, both angles 0.
void resetForPicture(RetouchState &s, QSize picturePixels);

// The size label `lblPixelsPic`: "<a> x <b> pixels", a and b the slider's percentage of the crop's
// pixel size (halves to even), exchanged after a quarter or three-quarter turn.
QString sizeLabel(const RetouchState &s, int slider);
inline QString noPictureLabel() { return QStringLiteral("aucune image"); }

// The turn buttons: Angle_Rotation 90 (right) or 270 (left); the total kept within 0 ... 360.
void turnRight(RetouchState &s);
void turnLeft(RetouchState &s);

// The crop rectangle drawn on the left preview: from the button-down point `origin` to `end`
// (twips of the preview, `end` clamped to the preview). Returns false, changing nothing, when the
// drag is shorter than 10 twips either way; otherwise converts it to the full-size picture
// (`pictureTwips` its size in twips), sets the pixel size and Angle_Cumule 0.
bool applyCrop(RetouchState &s, QPointF origin, QPointF end, QSizeF previewTwips, QSizeF pictureTwips);
// The point clamped to the preview (0 ... width, 0 ... height).
QPointF clampToPreview(QPointF p, QSizeF previewTwips);

} // namespace ombrix::photos
