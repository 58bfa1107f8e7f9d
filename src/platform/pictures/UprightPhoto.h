#pragma once
// A photo as every image viewer shows it. Phones and cameras store a picture as the sensor saw it
// and write in its EXIF orientation (1 to 8) how to turn and mirror it upright. Every output,
// preview and screen view of the program sizes and draws a picture through this one reader:
//
// - its upright size, from the file's header alone (the sides swapped for a quarter turn);
// - its pixels upright, reduced while decoding when a smaller size is asked (a JPEG is decoded at a
//   fraction of its size, never whole), then brought to exactly that size by smooth, area-averaging
//   scaling (a painter's smoothing samples a few pixels per point and draws a large picture jagged);
// - in true colours: a CMYK picture is decoded to RGB.
//
// The format is found from the file's content, whatever its extension says, and only regular files
// are read (a path naming a folder, a missing file or a pipe is no picture, and never blocks).
// The PDF writer, which places a JPEG's own bytes, takes the orientation rule from here too.
//
// This reader owns the program's bound on decoding (`kMaxPhotoPixels`): a read costs the pixels it
// decodes at, so a phone photo of 108 megapixels read at the size of a window or a cell costs what
// a small photo costs, and only a read at the photo's own size (a format conversion, the retouch
// dialog) decodes it whole. A read that would decode more pixels than the bound is refused before
// any decoding (`tooLarge`); so is every read, even reduced, of a picture whose stored pixels pass
// the bound (its decoder would still go through every one of them). One reader serves one thread; readers on several threads at once are
// independent.
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPointF>
#include <QSize>
#include <QString>

namespace ombrix {

// ---- The orientation rule (EXIF values 1 to 8; any other value counts as 1, as stored) ----

// Orientations 5 to 8 turn the picture a quarter: it shows as wide as it is stored high.
bool orientationTurnsSideways(int orientation);
// The size a stored picture of `stored` pixels shows at.
QSize uprightSize(const QSize &stored, int orientation);
// Where a point of the stored picture shows in the upright one, both in the unit square with y
// downwards ((0, 0) the top-left corner of the stored rows, (1, 1) the bottom-right one).
QPointF uprightPoint(int orientation, const QPointF &stored);
// The EXIF orientation of a reader's transformation (what Qt reads from the same tag).
int orientationOf(QImageIOHandler::Transformations transformation);

// ---- The reader ----

// The most pixels a read decodes at: a 200-megapixel phone photo (16320 x 12240) read whole fits
// (800 MB as 32-bit pixels). The image reader's own allocation limit is set once to match it.
inline constexpr qint64 kMaxPhotoPixels = 200'000'000;

// The size the decoder of `format` works at to give `target` pixels of a picture stored at `stored`
// (both in stored orientation): a JPEG is decoded at n/8 of its size (n from 1 to 8, the smallest
// that still covers the target); any other format, and a read at the picture's own size or larger,
// at the stored size.
QSize decodingSize(const QByteArray &format, const QSize &stored, const QSize &target);

class PhotoReader {
public:
    explicit PhotoReader(const QString &path);
    PhotoReader(const PhotoReader &) = delete;
    PhotoReader &operator=(const PhotoReader &) = delete;

    // Whether the file is a picture this reader can decode (from its header).
    bool canRead();
    // The format found from the content ("jpeg", "png" ...), empty when none.
    QByteArray format();
    // The EXIF orientation of the file (1 when it has none).
    int orientation();
    // The size of the stored pixels; invalid when the file is no picture.
    QSize storedSize();
    // The size the picture shows at, upright; invalid when the file is no picture. Read from the
    // header; a format whose header does not tell it is decoded once (and kept for `read`).
    QSize size();
    // The picture upright, at its own size when `target` is invalid, else at exactly `target`
    // pixels (upright), reduced while decoding; a null image when it cannot be read or `target` is
    // empty. One reader reads once.
    QImage read(const QSize &target = QSize());
    // The picture upright, fitted into `box` with its proportions kept (never enlarged when `grow`
    // is false), reduced while decoding.
    QImage readWithin(const QSize &box, bool grow = true);
    // The pixels the read of `target` (upright; invalid for the picture's own size) decodes at,
    // in stored orientation; invalid when the file is no picture.
    QSize decodingSize(const QSize &target = QSize());
    // Whether `read(target)` stays within this reader's bound (it is refused otherwise).
    bool fits(const QSize &target = QSize());
    // Lowers this reader's bound to `megabytes` of 32-bit pixels (never above `kMaxPhotoPixels`);
    // the image reader's own, process-wide limit is left as this reader set it.
    void setAllocationLimit(int megabytes);
    // Whether the last read was refused because it would have decoded more pixels than the bound.
    bool tooLarge() const { return m_tooLarge; }
    // Why the last read failed (the reader's own text; for a refused size, a French sentence).
    QString errorString() const;
    QImageReader::ImageReaderError error() const;

private:
    bool headerRead();
    QImageReader m_reader;
    bool m_isFile = false;
    bool m_probed = false;
    QSize m_stored;
    int m_orientation = 1;
    QImage m_decoded; // a picture decoded to learn its size
    qint64 m_maxPixels = kMaxPhotoPixels;
    bool m_tooLarge = false;
};

// The upright size of the picture at `path` (header only); invalid when it is no picture.
QSize uprightPhotoSize(const QString &path);
// The picture at `path` upright, at its own size or at exactly `target`; null when unreadable.
QImage readUprightPhoto(const QString &path, const QSize &target = QSize());
// The picture at `path` upright, fitted into `box` keeping its proportions.
QImage readUprightPhotoWithin(const QString &path, const QSize &box, bool grow = true);
// The size of a picture of `picture` pixels fitted into `box`, proportions kept, at least 1 x 1;
// never above its own size when `grow` is false.
QSize fittedSize(const QSize &picture, const QSize &box, bool grow = true);

// A picture already decoded (upright) brought to `target` by smooth scaling; the same picture
// when it has that size already; null for an empty target.
QImage scaledSmoothly(const QImage &image, const QSize &target);

} // namespace ombrix
