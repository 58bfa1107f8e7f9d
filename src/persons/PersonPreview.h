#pragma once
// The preview of the selected person beside the grid: a caption (the name in capitals, a blank and
// the first name) and the photo, scaled into the frame with its proportions kept. Sizes are twips.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace ombrix::persons {

// Photos above this size (length / 1024 > 500) get no thumbnail and no preview.
bool isLargePhoto(qint64 bytes);

struct PreviewState {
    QString caption;
    bool hasPhoto = false;     // false: the empty picture box
    QImage photo;              // the photo upright, decoded within the pixels of its box (null without one)
    QRectF photoRect;          // the picture box in the frame, in twips
    QString photoPath;
    bool largePhoto = false;   // the photo file is above 500 KB (not shown)
    bool noticeDue = false;    // ... and the photo-size advice was due (not yet refused since the rebuild)
    QString photoMessage;      // a photo too large to be shown says so here (no photo then)
};

// "NAME First name" with the ends trimmed, each of the two cut as a grid shows it
// (FlexGridModel::shownText).
QString previewCaption(const QString &name, const QString &firstName);
// Picture box of a photo `imageSize` (any unit) in a frame of `frame` twips.
QRectF photoRectInFrame(const QSizeF &imageSize, const QSizeF &frame);
// The empty picture box: 1215 x 1215, centred horizontally, top 240.
QRectF emptyPhotoRect(const QSizeF &frame);
// The photo of the preview, upright, decoded within the pixels of its box in a frame of `frame`
// twips (a smaller photo keeps its own size; a large one is never decoded whole), and its box
// (twips) in `*rect`. A null image, and `*rect` untouched, when the file holds no readable picture;
// for a picture beyond the program's pixel bound, refused from its header before any decoding,
// `*tooLarge` (when given) then says so in French.
QImage previewPhoto(const QString &path, const QSizeF &frame, QRectF *rect, QString *tooLarge = nullptr);

// Caption of a font label: "<name>; <size>; " and the style words.
struct FontCaption {
    QString caption;
    bool bold = false;
    bool italic = false;
};
FontCaption Affiche_Police(const QString &name, const QString &size, const QString &bold, const QString &italic);

} // namespace ombrix::persons
