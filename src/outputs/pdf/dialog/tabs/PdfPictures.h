#pragma once
// The pictures of the PDF dialog: the logo and the title picture of the page headers and the
// category images of the sort-title bands. Pictures are JPEG files (the PDF writer embeds JPEG
// data as it is). Here: the test of a chosen file, the thumbnail sizes, and the storage of a
// category image and of the logo and title paths in the board document.
#include "platform/boxes/MsgBox.h"
#include "outputs/tabs/CategoryImages.h"

#include <QDomDocument>
#include <QSize>
#include <QString>

namespace ombrix::pdfdialog {

enum class PictureCheck {
    Ok,
    Missing,      // no file at the path
    NotJpeg,      // the file cannot be read as a JPEG picture
    BadPath,      // the path holds a character the stored lists use as separator
};

// Whether a file can serve as a picture of the PDF board.
PictureCheck checkPicture(const QString &path);

// The message shown for a chosen picture that cannot be used (empty for Ok).
struct PictureMessage {
    QString text;
    QString title;
    MsgBoxStyle style;
};
PictureMessage pictureMessage(PictureCheck check, const QString &path);

// A thumbnail in a box of the given height that may grow up to `area`: the picture at the box's
// height with its proportions, or, when that is wider than the area, at the area's width and the
// proportional height. Sizes in twips; an empty size for an empty picture.
QSize thumbnailSize(const QSize &picture, const QSize &area, int boxHeight);

// Thumbnail areas of the logo and title boxes (twips).
inline QSize logoArea() { return {1995, 1035}; }
inline QSize titleArea() { return {5115, 975}; }

// The logo path (`PDFLogo_Path`); false when the document has no `PDFLogo` element.
bool storeLogoPath(QDomDocument &doc, const QString &path);
// The title picture path (`PDFPicTitle`, created under `PDFDisposition` when missing); false
// when it has nowhere to go.
bool storeTitlePicturePath(QDomDocument &doc, const QString &path);

// Widths of the category-images grid: the output tabs' own.
using outputtabs::ImageGridWidths;
using outputtabs::imageGridWidths;

} // namespace ombrix::pdfdialog
