#pragma once
// The photos phones, cameras and print shops write, and the check that a view shows them as an
// image viewer does (link ombrix_test_shown_photos). The photos are written once per test program
// by phone_photos.py (next to this header, run with /usr/bin/python3 and PIL): a portrait picture stored turned with the EXIF
// orientations 1, 3, 6 and 8, as a CMYK JPEG with an Adobe marker, in grey and as a progressive
// JPEG, each with its upright reference (<name>.png).
//
// A shown picture is compared by pixels with its reference scaled to the shown size. The same
// comparison is made with the reference turned a quarter each way, upside down, mirrored and as a
// negative: each of these must differ by more than the tolerance, so the check can tell them apart.
// Large stripes pictures (tagged or not) show smoothing: reduced smoothly they are an even grey.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace ombrix::test {

// The fixture photos, by name (<name>.jpg and its reference <name>.png).
inline QStringList phonePhotoNames()
{
    return {QStringLiteral("o1"),   QStringLiteral("o3"),   QStringLiteral("o6"),         QStringLiteral("o8"),
            QStringLiteral("cmyk"), QStringLiteral("grey"), QStringLiteral("progressive")};
}

// The folder of the fixture photos, written on first use; "" when they could not be written (the
// reason in `*why`).
inline QString phonePhotosFolder(QString *why = nullptr)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString failure;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        const QString script = QStringLiteral(OMBRIX_PHONE_PHOTOS_SCRIPT);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {script, dir->path()});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            failure = QStringLiteral("phone_photos.py failed: ") + QString::fromUtf8(p.readAllStandardError())
                      + p.errorString();
    }
    if (why)
        *why = failure;
    return failure.isEmpty() ? dir->path() : QString();
}

inline QString phonePhoto(const QString &name) { return phonePhotosFolder() + u'/' + name + QStringLiteral(".jpg"); }
inline QImage phoneReference(const QString &name)
{
    return QImage(phonePhotosFolder() + u'/' + name + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The mean difference of two pictures of one size, per colour channel (0 to 255); -1 when the
// sizes differ or one is empty.
inline double meanDifference(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                     + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return total / (3.0 * x.width() * x.height());
}

// The difference of a shown picture from a reference scaled (smoothly) to its size.
inline double differenceFromReference(const QImage &shown, const QImage &reference)
{
    if (shown.isNull() || reference.isNull())
        return -1;
    return meanDifference(shown, reference.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A picture of the right orientation and colours stays below this; the wrong views of the fixture
// are far above it.
inline constexpr double kShownTolerance = 14.0;

// The reference as a wrong output would show it.
inline QList<QPair<QString, QImage>> wrongViews(const QImage &reference)
{
    QImage negative = reference.convertToFormat(QImage::Format_RGB32);
    negative.invertPixels();
    return {{QStringLiteral("turned clockwise"), reference.transformed(QTransform().rotate(90))},
            {QStringLiteral("turned anticlockwise"), reference.transformed(QTransform().rotate(-90))},
            {QStringLiteral("upside down"), reference.transformed(QTransform().rotate(180))},
            {QStringLiteral("mirrored"), reference.mirrored(true, false)},
            {QStringLiteral("negative"), negative}};
}

// Checks that `shown` is the picture `name` upright and in true colours: close to its reference,
// and far from each wrong view of it.
inline void expectShownAsViewersShow(const QImage &shown, const QString &name, const QString &where)
{
    const QImage reference = phoneReference(name);
    ASSERT_FALSE(reference.isNull()) << qPrintable(name);
    ASSERT_FALSE(shown.isNull()) << qPrintable(where + ": " + name + " not shown");
    const double d = differenceFromReference(shown, reference);
    EXPECT_GE(d, 0) << qPrintable(where + ": " + name);
    EXPECT_LT(d, kShownTolerance) << qPrintable(where + ": " + name) << " differs from the upright picture by " << d;
    for (const auto &[label, wrong] : wrongViews(reference))
        EXPECT_GT(differenceFromReference(shown, wrong), kShownTolerance)
            << qPrintable(where + ": " + name + " is as close to the picture " + label);
}

// A JPEG `bytes` with an EXIF block saying orientation `tag` (1 to 8), placed after its JFIF
// header as cameras write it.
inline QByteArray withOrientationTag(const QByteArray &bytes, int tag)
{
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);                  // big-endian, first IFD at 8
    tiff += QByteArray("\x00\x01", 2);                                    // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);          // Orientation, SHORT, 1 value
    tiff += char(0) + QByteArray(1, char(tag)) + QByteArray(2, '\0');      // the value, padded
    tiff += QByteArray(4, '\0');                                           // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = int(payload.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    int at = 2;
    if (bytes.size() > 6 && uchar(bytes[2]) == 0xFF && uchar(bytes[3]) == 0xE0)
        at = 4 + ((uchar(bytes[4]) << 8) | uchar(bytes[5]));
    return bytes.left(at) + segment + bytes.mid(at);
}

// A large picture of one-pixel black and white stripes (columns), saved as `path` (JPEG, tagged
// with `orientation` when it is not 1, or PNG). Reduced smoothly it is an even grey; sampled, it
// keeps stripes or bands.
inline bool writeStripes(const QString &path, const QSize &size, int orientation = 1)
{
    QImage img(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = x % 2 ? 255 : 0;
    }
    if (path.endsWith(QLatin1String(".png")))
        return img.save(path, "PNG");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "JPEG", 100))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(orientation == 1 ? bytes : withOrientationTag(bytes, orientation)) > 0;
}

// The spread (standard deviation) of the grey levels of a picture: a few units for an even grey,
// near 128 for black and white stripes.
inline double greySpread(const QImage &image)
{
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0, squares = 0;
    const double n = double(g.width()) * g.height();
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const double v = g.constScanLine(y)[x];
            sum += v;
            squares += v * v;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

} // namespace ombrix::test
