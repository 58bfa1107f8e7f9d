/*
 * Decides whether a chosen file can serve as a picture, words the refusal, sizes its thumbnail and
 * records the logo and title picture paths. The value checkPicture returns is the one
 * pictureMessage turns into text, so a caller runs them in that order. The two store functions
 * change only the document they are given and save nothing; they return false, with the document
 * untouched, when the element they need is absent.
 */
#include "outputs/pdf/dialog/tabs/PdfPictures.h"

#include "outputs/tabs/CategoryImages.h"
#include "outputs/tabs/StoredElements.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "platform/boxes/MsgBox.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/xml/Win1252.h"

#include <cmath>

namespace ombrix::pdfdialog {

using outputtabs::stored::setText;

PictureCheck checkPicture(const QString &path)
{
    // Tested before the disk, so a path with a separator gives BadPath even when no file is there.
    if (outputtabs::holdsListSeparator(path))
        return PictureCheck::BadPath;
    if (!FileExists(path))
        return PictureCheck::Missing;
    PhotoReader reader(path);
    if (reader.format() != "jpeg" || !reader.canRead())
        return PictureCheck::NotJpeg;
    // A picture that passes has two sides above zero, so proportions can be computed from it.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return PictureCheck::NotJpeg;
    return PictureCheck::Ok;
}

PictureMessage pictureMessage(PictureCheck check, const QString &path)
{
    PictureMessage m;
    switch (check) {
    case PictureCheck::Ok: break;
    case PictureCheck::Missing:
        m.text = QStringLiteral("Le fichier image %1 est introuvable.").arg(path);
        m.title = QStringLiteral("Ombrix - Erreur sur format d'image");
        m.style = vbInformation;
        break;
    case PictureCheck::NotJpeg:
        m.text = QStringLiteral("Votre image au format jpeg n'est pas correcte.\r\nVeuillez retoucher cette image avec "
                                "un logiciel de traitement d'images.");
        m.title = QStringLiteral("Ombrix - Erreur sur format d'image");
        m.style = vbInformation;
        break;
    case PictureCheck::BadPath:
        // Both values go through one arg call, so a "%2" inside the path itself is not replaced.
        m.text = QStringLiteral("Le chemin de l'image %1 contient le caractère « %2 » ou une espace insécable.\r\n"
                                "Veuillez renommer le fichier ou son répertoire.")
                     .arg(path, QString(Win1252::sepList()));
        m.title = QStringLiteral("Ombrix - Erreur sur format d'image");
        m.style = vbInformation;
        break;
    }
    return m;
}

QSize thumbnailSize(const QSize &picture, const QSize &area, int boxHeight)
{
    // Both picture sides serve as divisors below, so zero must stop here.
    if (picture.width() <= 0 || picture.height() <= 0 || boxHeight <= 0)
        return {};
    double h = boxHeight;
    // A 3000 x 1000 picture in a box 1035 high would be 3105 wide; the logo area allows 1995, so
    // the result is 1995 x 665.
    double w = double(boxHeight) * picture.width() / picture.height();
    if (w > area.width()) {
        h = double(picture.height()) * area.width() / picture.width();
        w = area.width();
    }
    // A very flat picture can round to height 0; one twip is kept.
    return {int(std::lround(w)), qMax(1, int(std::lround(h)))};
}

bool storeLogoPath(QDomDocument &doc, const QString &path)
{
    QDomElement logo = doc.elementsByTagName(QStringLiteral("PDFLogo")).item(0).toElement();
    if (logo.isNull())
        return false;
    logo.setAttribute(QStringLiteral("PDFLogo_Path"), path.trimmed());
    return true;
}

bool storeTitlePicturePath(QDomDocument &doc, const QString &path)
{
    QDomElement e = doc.elementsByTagName(QStringLiteral("PDFPicTitle")).item(0).toElement();
    if (e.isNull()) {
        // Only the picture element is created on demand; its parent must already exist.
        QDomElement parent = doc.elementsByTagName(QStringLiteral("PDFDisposition")).item(0).toElement();
        if (parent.isNull())
            return false;
        e = doc.createElement(QStringLiteral("PDFPicTitle"));
        parent.appendChild(e);
    }
    setText(e, path.trimmed());
    return true;
}

} // namespace ombrix::pdfdialog
