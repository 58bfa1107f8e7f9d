/*
 * Turns a path into a decoded picture or a French reason, with each refusal returning early on a
 * null picture. The path is checked first, then the size known to the reader decides whether to
 * decode reduced, and only then are the pixels read.
 */
#include "photos/picture/PictureFile.h"

#include <QFileInfo>

namespace ombrix::photo {

LoadedPicture loadPicture(const QString &path, const QSize &target)
{
    LoadedPicture out;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        out.error = QStringLiteral("Le fichier ") + path + QStringLiteral(" n'existe pas.");
        return out;
    }
    if (!info.isFile()) {
        out.error = QStringLiteral("Le chemin ") + path + QStringLiteral(" ne désigne pas un fichier.");
        return out;
    }
    // Upright, as every viewer shows it: a copy written from this picture carries no orientation
    // tag, so its pixels are turned here once (a phone's photo stored sideways comes out upright).
    PhotoReader reader(path);
    const QSize size = reader.size();
    // Both sides must shrink strictly. For a 4000 x 3000 photo, a target of 800 x 600 is decoded
    // reduced, while 4000 x 600 fails the width test and the photo comes out at its own size.
    const bool reduced = size.isValid() && target.isValid() && !target.isEmpty() && target.width() < size.width()
                         && target.height() < size.height();
    QImage img = reader.read(reduced ? target : QSize());
    // Tested ahead of the general null case, which would otherwise report an oversized picture as
    // unreadable.
    if (img.isNull() && reader.tooLarge()) {
        out.error = QStringLiteral("L'image ") + path + QStringLiteral(" est trop grande (")
                    + QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height())
                    + QStringLiteral(" pixels). Réduisez ses dimensions.");
        return out;
    }
    if (img.isNull()) {
        out.error = QStringLiteral("Le fichier ") + path + QStringLiteral(" n'est pas une image lisible");
        if (reader.error() != QImageReader::UnknownError || !reader.errorString().isEmpty())
            out.error += QStringLiteral(" (format inconnu ou fichier endommagé)");
        out.error += QLatin1Char('.');
        return out;
    }
    out.picture = img;
    return out;
}

QSize pictureSize(const QString &path)
{
    return uprightPhotoSize(path);
}

} // namespace ombrix::photo
