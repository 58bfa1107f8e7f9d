#include "outputs/print/layouts/PrintPhoto.h"

#include "core/routines/PathRoutines.h"
#include "outputs/toolkit/CellGeometry.h"
#include "platform/pictures/UprightPhoto.h"
#include "platform/jobs/WorkAside.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace ombrix::printlayouts {

namespace {
constexpr double kMaxDpi = 300.0;
// Entries read ahead for each worker thread: enough to keep them busy across a cell that waits.
constexpr int kAheadPerThread = 3;
// More readers gain little while the job's own thread compresses each photo for the printer, and
// each holds a photo being decoded.
constexpr int kMaxThreads = 8;
} // namespace

PrintPicture probePicture(const QString &path)
{
    PrintPicture p;
    p.path = path.trimmed();
    const QSize size = uprightPhotoSize(p.path);
    if (size.isValid())
        p.size = size;
    return p;
}

double printDpi(const print::PrintCanvas &canvas)
{
    const double device = canvas.resolution();
    return device > 0 ? std::min(kMaxDpi, device) : kMaxDpi;
}

QSize printPixels(const QSize &natural, double widthMm, double heightMm, double dpi)
{
    // Rounded up, but a size that comes out whole is not pushed to the next pixel by the division.
    const int w = std::max(1, int(std::ceil(widthMm / 25.4 * dpi - 1e-6)));
    const int h = std::max(1, int(std::ceil(heightMm / 25.4 * dpi - 1e-6)));
    if (w >= natural.width() || h >= natural.height())
        return natural;
    return QSize(w, h);
}

QImage decodeForPrint(const PrintPicture &picture, const QSizeF &sizeMm, double dpi)
{
    if (!picture.present() || !(sizeMm.width() > 0) || !(sizeMm.height() > 0))
        return QImage();
    // Upright, as the picture shows on screen, reduced while decoding.
    QImage image = readUprightPhoto(picture.path, printPixels(picture.size, sizeMm.width(), sizeMm.height(), dpi));
    // An opaque picture goes to the printer as RGB32, which the PDF writer takes without a copy.
    if (!image.isNull() && !image.hasAlphaChannel() && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

bool drawPicture(print::PrintCanvas &canvas, const PrintPicture &picture, const QRectF &target)
{
    const QImage image = decodeForPrint(picture, target.size(), printDpi(canvas));
    if (image.isNull())
        return false;
    canvas.drawImage(image, target);
    return true;
}

bool drawSharedPicture(print::PrintCanvas &canvas, PrintPicture &picture, const QRectF &target)
{
    if (!picture.present() || !(target.width() > 0) || !(target.height() > 0))
        return false;
    const QSize pixels = printPixels(picture.size, target.width(), target.height(), printDpi(canvas));
    if (picture.kept.isNull() || picture.kept.size() != pixels)
        picture.kept = decodeForPrint(picture, target.size(), printDpi(canvas));
    if (picture.kept.isNull())
        return false;
    canvas.drawImage(picture.kept, target);
    return true;
}

PhotoReadAhead::PhotoReadAhead(QStringList paths, QList<int> pages, double dpi, std::function<void()> answer,
                               int threads)
    : m_paths(std::move(paths)), m_pages(std::move(pages)), m_dpi(dpi), m_answer(std::move(answer))
{
    if (threads <= 0)
        threads = std::clamp(QThread::idealThreadCount() - 1, 1, kMaxThreads);
    m_pool = std::make_unique<QThreadPool>();
    m_pool->setMaxThreadCount(threads);
    m_window = kAheadPerThread * threads;
}

PhotoReadAhead::~PhotoReadAhead()
{
    // The reads not yet started are dropped and those under way waited for, without the window's
    // events: after `finish` nothing runs, and on an error's way out no handler may run here.
    m_pool->clear();
    m_pool->waitForDone();
}

void PhotoReadAhead::finish()
{
    // The reads not yet started are dropped; those under way end while the window answers.
    m_pending.clear();
    m_pool->clear();
    while (!m_pool->waitForDone(kAnswerSliceMs))
        if (m_answer)
            m_answer();
}

PhotoReadAhead::Photo PhotoReadAhead::read(const QString &path, double w, double h, double dpi)
{
    Photo p;
    p.picture = probePicture(path);
    if (!p.picture.present()) {
        p.unreadable = FileExists(p.picture.path);
        return p;
    }
    p.box = print::fitPicture(p.picture.size.width(), p.picture.size.height(), w, h);
    p.image = decodeForPrint(p.picture, p.box, dpi);
    p.unreadable = p.image.isNull() && p.box.width() > 0 && p.box.height() > 0;
    return p;
}

std::future<PhotoReadAhead::Photo> PhotoReadAhead::start(const QString &path, double w, double h)
{
    auto task = std::make_shared<std::packaged_task<Photo()>>([path, w, h, dpi = m_dpi] {
        passAsideGate();
        return read(path, w, h, dpi);
    });
    std::future<Photo> photo = task->get_future();
    m_pool->start([task] { (*task)(); });
    return photo;
}

PhotoReadAhead::Photo PhotoReadAhead::take(int i, const QString &path, double w, double h)
{
    // What lies behind the current entry is no longer wanted.
    m_pending.erase(m_pending.begin(), m_pending.lower_bound(i));
    if (path.trimmed().isEmpty()) {
        // A cell without photo: nothing to read, the next ones are on their way.
        readAhead(i + 1, w, h);
        return Photo();
    }
    std::future<Photo> photo;
    const auto it = m_pending.find(i);
    if (it != m_pending.end() && it->second.path == path && it->second.w == w && it->second.h == h) {
        photo = std::move(it->second.photo);
        m_pending.erase(it);
    } else {
        if (it != m_pending.end())
            m_pending.erase(it); // read for another box: read again, for this one
        photo = start(path, w, h);
    }
    // The next ones are on their way while this one is awaited.
    readAhead(i + 1, w, h);
    waitAnswering(photo, m_answer);
    return photo.get();
}

void PhotoReadAhead::readAhead(int from, double w, double h)
{
    const auto start = [this, w, h](int j) {
        const auto it = m_pending.find(j);
        if (it != m_pending.end() && it->second.w == w && it->second.h == h)
            return;
        if (m_paths[j].trimmed().isEmpty()) {
            if (it != m_pending.end())
                m_pending.erase(it);
            return;
        }
        Pending p;
        p.path = m_paths[j];
        p.w = w;
        p.h = h;
        p.photo = this->start(p.path, w, h);
        m_pending[j] = std::move(p); // a read for another box is dropped (it still runs to its end)
    };
    // The rest of the page, and the first photo of the next page in case its box stays the same
    // (when it does not, that one photo is read again).
    const int last = std::min(int(m_paths.size()), from + m_window);
    const int page = m_pages.value(from - 1, -1);
    for (int j = from; j < last; ++j) {
        start(j);
        if (m_pages.value(j, -1) != page)
            break;
    }
}

} // namespace ombrix::printlayouts
