#pragma once
// A person's photo (or a logo, a category image) as the print layouts place it: whether the file
// is a picture and its pixel size, read from its header only; then the picture decoded at the size
// it prints, never finer than 300 dpi nor than the printer's own resolution, and drawn scaled into
// its rectangle. A path naming a folder, a missing file or a file that is no picture (whatever its
// extension says) counts as no picture. A photo is sized and drawn upright, as every viewer shows
// it: its EXIF orientation (a phone's or camera's turn and mirror) is applied.
//
// The platform's photo reader (`PhotoReader`) shrinks a photo while decoding it (libjpeg's scaling by
// eighths, to the nearest size above the one asked), then smooths it to the exact size: a 600 x 800 photo that prints
// 31 x 42 mm is never decoded whole. The image comes out opaque (RGB32), the form the PDF writer
// of the printing system compresses as it is, without a converted copy.
#include "outputs/toolkit/PrintCanvas.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <future>
#include <map>
#include <memory>

class QThreadPool;

namespace ombrix::printlayouts {

struct PrintPicture {
    QString path;
    QSize size; // pixels, shown upright; empty when the file is no picture
    bool present() const { return !size.isEmpty(); }

    // A picture drawn again and again (a logo, a category image) keeps the image it was decoded
    // to, so that every copy is the same image: decoded once, and embedded once by a PDF writer.
    QImage kept;
};

// Reads the picture's header (the format found from its content).
PrintPicture probePicture(const QString &path);

// The finest resolution a picture is decoded at for a canvas: 300 dpi, or the device's own when it
// is coarser.
double printDpi(const print::PrintCanvas &canvas);

// The pixel size a picture is decoded at to print w x h mm at `dpi`, never above its own.
QSize printPixels(const QSize &natural, double widthMm, double heightMm, double dpi = 300.0);

// The picture decoded to print in w x h mm at `dpi`; a null image when it cannot be decoded.
QImage decodeForPrint(const PrintPicture &picture, const QSizeF &sizeMm, double dpi);

// Draws the picture scaled into the rectangle (mm), decoded at the canvas's `printDpi` of that
// rectangle. False when it could not be decoded (nothing drawn).
bool drawPicture(print::PrintCanvas &canvas, const PrintPicture &picture, const QRectF &target);
// The same for a picture that prints again and again: the image decoded for the first rectangle
// is kept in `picture` and drawn again while the pixel size it prints at stays the same.
bool drawSharedPicture(print::PrintCanvas &canvas, PrintPicture &picture, const QRectF &target);

// The photos of a print job read ahead: while a cell prints, worker threads probe and decode the
// photos of the next cells, fitted to the same photo box, so that a job waits on the decoding only
// when the box changes. Every photo is decoded on a worker, exactly as `decodeForPrint` decodes it,
// whether it was read ahead or not; while the job waits for one, `answer` runs the window's events
// (every kAnswerSliceMs), so the window and its "Annuler" keep answering. The job calls `finish`
// once its last photo is taken (or on a cancel): the reads under way end while the window answers.
// The destructor only waits for what still runs, without the window's events: it also runs while an
// error unwinds the job, where no handler may run.
class PhotoReadAhead {
public:
    struct Photo {
        PrintPicture picture;
        QSizeF box;  // the picture fitted into the photo box (mm)
        QImage image; // null when there is no picture or it cannot be decoded
        // The file is there (a regular file) but could not be read as a picture: empty, cut short
        // before its pixels, or of a format no reader of the program takes.
        bool unreadable = false;
    };

    // `paths`: the photo path of each entry of the job in print order ("" for none); `pages`: the
    // page of each entry (a page's cells share one photo box, which the next page may change, so
    // the reading ahead stops after the first photo of the next page); `dpi` as `printDpi`.
    // `threads` 0: as many as the machine has cores, less one for the job itself, at least 1 and at
    // most 8.
    PhotoReadAhead(QStringList paths, QList<int> pages, double dpi, std::function<void()> answer = {},
                   int threads = 0);
    ~PhotoReadAhead();
    PhotoReadAhead(const PhotoReadAhead &) = delete;
    PhotoReadAhead &operator=(const PhotoReadAhead &) = delete;

    // The photo of entry i, at `path`, fitted into a box of w x h mm; then the next entries are
    // read ahead for the same box.
    Photo take(int i, const QString &path, double w, double h);
    // Drops the reads not yet started and waits for those under way, the window answering
    // meanwhile. Nothing is read ahead afterwards.
    void finish();

    // Reads one photo as `take` does, on the calling thread.
    static Photo read(const QString &path, double w, double h, double dpi);

private:
    struct Pending {
        QString path;
        double w = 0, h = 0;
        std::future<Photo> photo;
    };
    void readAhead(int from, double w, double h);
    std::future<Photo> start(const QString &path, double w, double h);

    QStringList m_paths;
    QList<int> m_pages;
    double m_dpi;
    std::function<void()> m_answer;
    int m_window = 0; // entries read ahead of the current one
    std::unique_ptr<QThreadPool> m_pool;
    std::map<int, Pending> m_pending;
};

} // namespace ombrix::printlayouts
