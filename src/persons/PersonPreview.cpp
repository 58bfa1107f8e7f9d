/*
 * Prepares what the preview of a person shows: the caption, the photo scaled to its frame and the
 * rectangle it is drawn in, and also builds the caption of a font choice. Rectangles are in twips;
 * previewPhoto converts them to pixels for reading.
 */
#include "persons/PersonPreview.h"

#include "persons/NameText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/pictures/UprightPhoto.h"

namespace ombrix::persons {

// Strictly above 500 KiB: 512000 bytes are not large, 512001 are.
bool isLargePhoto(qint64 bytes) { return double(bytes) / 1024.0 > 500.0; }

// Trimming the joined text removes the separating space when either name is empty.
QString previewCaption(const QString &name, const QString &firstName)
{
    // The caption's label shows a few lines: a name of megabytes is shown as far as it can be seen.
    return trimSpaces(upperChars(FlexGridModel::shownText(name)) + QLatin1Char(' ') + FlexGridModel::shownText(firstName));
}

QRectF photoRectInFrame(const QSizeF &imageSize, const QSizeF &frame)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return emptyPhotoRect(frame);
    const float fw = float(frame.width()), fh = float(frame.height());
    const float iw = float(imageSize.width()), ih = float(imageSize.height());
    // Fits the height first: in a frame of 1455 x 1575, a 300 x 400 photo gets h = 1245 and w =
    // 933.75, at left 260.625.
    float h = fh - 330.0f;
    float top = 210.0f;
    float w = iw * h / ih;
    float left = (fw - w) / 2.0f;
    // Too wide, so the width decides: a 400 x 300 photo would need 1660, gets w = 1215 and h =
    // 911.25, at top 391.875.
    if (w > fw - 240.0f) {
        w = fw - 240.0f;
        left = 120.0f;
        h = ih * w / iw;
        top = (fh - h) / 2.0f + 60.0f;
    }
    return QRectF(left, top, w, h);
}

QRectF emptyPhotoRect(const QSizeF &frame) { return QRectF((frame.width() - 1215.0) / 2.0, 240.0, 1215.0, 1215.0); }

QImage previewPhoto(const QString &path, const QSizeF &frame, QRectF *rect, QString *tooLarge)
{
    PhotoReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return QImage();
    const QRectF box = photoRectInFrame(QSizeF(size), frame);
    // At least one pixel each way, since a very narrow photo could round down to 0.
    const QImage photo = reader.readWithin(QSize(qMax(1, Units::twipsToPixels(int(box.width()))),
                                                 qMax(1, Units::twipsToPixels(int(box.height())))),
                                           false);
    // The caller's rectangle is written only when a photo was read; otherwise it keeps its value.
    if (!photo.isNull())
        *rect = box;
    else if (reader.tooLarge() && tooLarge)
        *tooLarge = reader.errorString();
    return photo;
}

FontCaption Affiche_Police(const QString &name, const QString &size, const QString &bold, const QString &italic)
{
    FontCaption f;
    f.caption = name + QStringLiteral("; ") + size + QStringLiteral("; ");
    if (bold == QLatin1String("0")) {
        f.caption += italic == QLatin1String("1") ? QStringLiteral(" Italique") : QStringLiteral("Standard");
    } else {
        f.caption += QStringLiteral("Gras");
        if (italic == QLatin1String("1"))
            f.caption += QStringLiteral(" italique");
    }
    f.bold = bold == QLatin1String("1");
    f.italic = italic == QLatin1String("1");
    return f;
}

} // namespace ombrix::persons
