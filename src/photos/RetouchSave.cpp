/*
 * Turns the selection of the retouch dialog, held in twips, into a preview or a saved picture.
 * cropPixels gives both paths the same pixel rectangle. The preview scales that crop to a small
 * square and rotates it, while saving crops, optionally greys, scales, turns, and then hands the
 * result to Redimensionner with the target path. Null images travel up as the sign of failure, and
 * Enregistrer_Photo turns them into a refusal text.
 */
#include "photos/RetouchSave.h"

#include "core/routines/PathRoutines.h"
#include "photos/picture/ImagePrimitives.h"

#include <QDir>

namespace ombrix::photos {

using photo::kTwipsPerPixel;
using photo::roundHalfEven;

QRect cropPixels(const RetouchState &s, QSize picture)
{
    const int x = int(roundHalfEven(s.Sel_Gauche / kTwipsPerPixel));
    const int y = int(roundHalfEven(s.Sel_Haut / kTwipsPerPixel));
    const int w = std::max(1, int(roundHalfEven(s.Sel_Largeur / kTwipsPerPixel)));
    const int h = std::max(1, int(roundHalfEven(s.Sel_Hauteur / kTwipsPerPixel)));
    // The selection may overhang the picture: x 90 and w 20 on a width of 100 leave 10 columns. If
    // nothing remains, the top left pixel is used, so a non-empty picture always gives a non-empty
    // crop.
    QRect r = QRect(x, y, w, h).intersected(QRect(QPoint(0, 0), picture));
    if (r.isEmpty())
        r = QRect(0, 0, std::min(1, picture.width()), std::min(1, picture.height()));
    return r;
}

photo::TurnedPicture colourPreview(const QImage &fullPhoto, const RetouchState &s)
{
    if (fullPhoto.isNull())
        return {};
    const QRect crop = cropPixels(s, fullPhoto.size());
    const photo::PreviewPlace place = photo::fitInSquare(crop.width(), crop.height(), photo::kRightPreviewLeft);
    // A very narrow crop could round to 0 on one side, and scaling to that would give a null
    // image, hence the minimum of 1.
    const QSize px(std::max(1, int(roundHalfEven(place.width / kTwipsPerPixel))),
                   std::max(1, int(roundHalfEven(place.height / kTwipsPerPixel))));
    const QImage shown = fullPhoto.copy(crop).scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return photo::Rotate_Picture(shown, s.Angle_Cumule, false);
}

QString formatExtension(int format)
{
    switch (format) {
    case 1: return QStringLiteral(".jpg");
    case 2: return QStringLiteral(".gif");
    default: return QStringLiteral(".bmp");
    }
}

int formatOfName(const QString &name)
{
    // Only the last three characters count, not the dot: "a.JPG" gives 1, while "a.jpeg" ends in
    // "peg" and gives -1.
    const QString end = name.trimmed().right(3).toLower();
    if (end == QLatin1String("bmp"))
        return 0;
    if (end == QLatin1String("jpg"))
        return 1;
    if (end == QLatin1String("gif"))
        return 2;
    return -1;
}

QImage buildRetouchedPicture(const RetouchSaveRequest &r)
{
    if (r.fullPhoto.isNull())
        return {};
    const QRect crop = cropPixels(r.state, r.fullPhoto.size());
    QImage picture = r.fullPhoto.copy(crop);
    if (picture.isNull())
        return {};
    if (r.grey) {
        // The grey of each pixel does not depend on its neighbours: the crop alone is turned grey.
        const int columns = picture.width();
        picture = photo::greyPicture(picture, [&](int x) {
            if (r.progress)
                r.progress(x, columns);
        });
        if (picture.isNull())
            return {};
    }
    // The reduction depends on the full photo's width, not the crop's. For a photo 3000 wide k is
    // 0.5, and slider 50 makes the scale 0.25, so a selection 2000 pixels wide comes out 500 wide.
    const double k = r.fullPhoto.width() > 1500 ? 1500.0 / r.fullPhoto.width() : 1.0;
    const double scale = k * std::clamp(r.slider, 10, 100) / 100.0;
    const QSize size(std::max(1, int(roundHalfEven(r.state.Sel_Largeur * scale / kTwipsPerPixel))),
                     std::max(1, int(roundHalfEven(r.state.Sel_Hauteur * scale / kTwipsPerPixel))));
    if (size != picture.size())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (picture.isNull())
        return {};
    // The turn comes last because the size above follows the unturned selection; turning earlier
    // would swap the sides and distort the picture.
    return photo::quarterTurn(picture, int(roundHalfEven(r.state.Angle_Cumule)));
}

RetouchSaveResult Enregistrer_Photo(const RetouchSaveRequest &r)
{
    RetouchSaveResult out;
    // An extension typed in the box is dropped and the chosen format decides: "ana.gif" with
    // format 1 becomes "ana.jpg".
    const QString name = Nom_Sans_Extension(Nom_Fichier(r.nameBox.trimmed()));
    if (name.trimmed().isEmpty()) {
        out.refusal = QStringLiteral("Veuillez indiquer le nom du fichier image à enregistrer.");
        return out;
    }
    QString folder = r.folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    out.target = folder + name + formatExtension(r.format);
    if (r.fullPhoto.isNull()) {
        out.refusal = QStringLiteral("Aucune photographie n'est chargée.");
        return out;
    }
    const QImage picture = buildRetouchedPicture(r);
    // The photo itself was present, so a null picture here means a step could not produce its
    // image.
    if (picture.isNull()) {
        out.refusal = photo::imageTooLargeMessage();
        return out;
    }
    // Measured after the turn: a 400 by 300 crop given a quarter turn is 300 by 400, so not wide.
    // A square is not wide either, and exactly one of the two flags passed is true.
    const bool wide = picture.width() > picture.height();
    out.redim = photo::Redimensionner(picture, 800, 600, out.target, 100, wide, !wide, 500);
    return out;
}

} // namespace ombrix::photos
