#include "platform/pictures/UprightPhoto.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ombrix {

bool orientationTurnsSideways(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize uprightSize(const QSize &stored, int orientation)
{
    return orientationTurnsSideways(orientation) ? stored.transposed() : stored;
}

QPointF uprightPoint(int orientation, const QPointF &p)
{
    const double x = p.x(), y = p.y();
    switch (orientation) {
    case 2: return {1 - x, y};     // mirrored left to right
    case 3: return {1 - x, 1 - y}; // turned half round
    case 4: return {x, 1 - y};     // mirrored top to bottom
    case 5: return {y, x};         // mirrored along the diagonal from the top-left corner
    case 6: return {1 - y, x};     // turned a quarter clockwise: the stored rows run down the right side
    case 7: return {1 - y, 1 - x}; // mirrored along the other diagonal
    case 8: return {y, 1 - x};     // turned a quarter anticlockwise
    default: return {x, y};
    }
}

int orientationOf(QImageIOHandler::Transformations t)
{
    // Qt mirrors or flips first, then turns a quarter clockwise.
    switch (int(t) & 7) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

QSize fittedSize(const QSize &picture, const QSize &box, bool grow)
{
    if (picture.isEmpty() || box.isEmpty())
        return QSize();
    QSize s = picture.scaled(box, Qt::KeepAspectRatio);
    if (!grow && (s.width() > picture.width() || s.height() > picture.height()))
        s = picture;
    return QSize(std::max(1, s.width()), std::max(1, s.height()));
}

QImage scaledSmoothly(const QImage &image, const QSize &target)
{
    if (image.isNull() || target.isEmpty())
        return QImage();
    if (image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize decodingSize(const QByteArray &format, const QSize &stored, const QSize &target)
{
    if (stored.isEmpty() || !target.isValid() || target.isEmpty() || target.width() >= stored.width()
        || target.height() >= stored.height() || format != "jpeg")
        return stored;
    // libjpeg scales by n/8 while decoding; the image reader takes the smallest n that covers the
    // size asked, then brings the result to that size.
    const double f = std::min(double(stored.width()) / target.width(), double(stored.height()) / target.height());
    const int n = std::clamp(int(std::ceil(8 / f)), 1, 8);
    return QSize(int((qint64(stored.width()) * n + 7) / 8), int((qint64(stored.height()) * n + 7) / 8));
}

namespace {
// The image reader's allocation limit is one value for the whole process: set once, before the
// first read, to the program's bound (32-bit pixels), and never changed while readers run.
void setProcessAllocationLimit()
{
    static const bool set = [] {
        QImageReader::setAllocationLimit(int(kMaxPhotoPixels * 4 / (1024 * 1024)) + 1);
        return true;
    }();
    (void)set;
}
} // namespace

PhotoReader::PhotoReader(const QString &path) : m_isFile(!path.isEmpty() && QFileInfo(path).isFile())
{
    setProcessAllocationLimit();
    if (!m_isFile)
        return;
    m_reader.setDecideFormatFromContent(true);
    m_reader.setFileName(path);
    m_reader.setAutoTransform(true);
}

bool PhotoReader::headerRead()
{
    if (!m_probed) {
        m_probed = true;
        if (!m_isFile)
            return false;
        m_orientation = orientationOf(m_reader.transformation());
        m_stored = m_reader.size();
        if (!m_stored.isValid() && m_reader.canRead()) {
            // A format whose header does not tell the size: decoded once, kept for `read`.
            m_decoded = m_reader.read();
            if (!m_decoded.isNull())
                m_stored = uprightSize(m_decoded.size(), m_orientation);
        }
        if (m_stored.isEmpty())
            m_stored = QSize();
    }
    return m_stored.isValid();
}

bool PhotoReader::canRead()
{
    return headerRead() && (!m_decoded.isNull() || m_reader.canRead());
}

QByteArray PhotoReader::format()
{
    return m_isFile ? m_reader.format() : QByteArray();
}

int PhotoReader::orientation()
{
    headerRead();
    return m_orientation;
}

QSize PhotoReader::storedSize()
{
    headerRead();
    return m_stored;
}

QSize PhotoReader::size()
{
    return headerRead() ? uprightSize(m_stored, m_orientation) : QSize();
}

QSize PhotoReader::decodingSize(const QSize &target)
{
    if (!headerRead())
        return QSize();
    if (!target.isValid())
        return m_stored;
    return ombrix::decodingSize(format(), m_stored,
                                orientationTurnsSideways(m_orientation) ? target.transposed() : target);
}

bool PhotoReader::fits(const QSize &target)
{
    const QSize decoded = decodingSize(target);
    if (!decoded.isValid())
        return true; // no picture: nothing to refuse
    // A picture beyond the program's bound is refused at every size: even reduced, its decoder
    // would go through all its pixels, for seconds.
    if (qint64(m_stored.width()) * m_stored.height() > kMaxPhotoPixels)
        return false;
    // An enlarged picture costs its target's pixels besides the decoded ones.
    if (target.isValid() && qint64(target.width()) * target.height() > m_maxPixels)
        return false;
    return qint64(decoded.width()) * decoded.height() <= m_maxPixels;
}

QImage PhotoReader::read(const QSize &target)
{
    m_tooLarge = false;
    if (!headerRead() || (target.isValid() && target.isEmpty()))
        return QImage();
    if (!m_decoded.isNull()) {
        const QImage image = std::exchange(m_decoded, QImage());
        if (target.isValid() && !fits(target)) {
            m_tooLarge = true;
            return QImage();
        }
        return target.isValid() ? scaledSmoothly(image, target) : image;
    }
    // Refused before any decoding when the pixels it would decode pass the bound.
    if (!fits(target)) {
        m_tooLarge = true;
        return QImage();
    }
    const QSize upright = size();
    // The reader reduces the stored pixels, before it turns them; enlarging is left to the end.
    if (target.isValid() && target.width() < upright.width() && target.height() < upright.height())
        m_reader.setScaledSize(orientationTurnsSideways(m_orientation) ? target.transposed() : target);
    const QImage image = m_reader.read();
    if (image.isNull() || !target.isValid())
        return image;
    return scaledSmoothly(image, target);
}

QImage PhotoReader::readWithin(const QSize &box, bool grow)
{
    const QSize target = fittedSize(size(), box, grow);
    return target.isValid() ? read(target) : QImage();
}

void PhotoReader::setAllocationLimit(int megabytes)
{
    m_maxPixels = std::clamp<qint64>(qint64(megabytes) * 1024 * 1024 / 4, 0, kMaxPhotoPixels);
}

QString PhotoReader::errorString() const
{
    if (m_tooLarge)
    {
        const QSize shown = uprightSize(m_stored, m_orientation);
        return QStringLiteral("Image trop grande (%1 x %2 pixels).").arg(shown.width()).arg(shown.height());
    }
    return m_reader.errorString();
}

QImageReader::ImageReaderError PhotoReader::error() const
{
    return m_reader.error();
}

QSize uprightPhotoSize(const QString &path)
{
    PhotoReader reader(path);
    return reader.size();
}

QImage readUprightPhoto(const QString &path, const QSize &target)
{
    PhotoReader reader(path);
    return reader.read(target);
}

QImage readUprightPhotoWithin(const QString &path, const QSize &box, bool grow)
{
    PhotoReader reader(path);
    return reader.readWithin(box, grow);
}

} // namespace ombrix
