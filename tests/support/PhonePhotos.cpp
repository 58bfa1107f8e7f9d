/*
 * Supplies test photos in several orientations and colour kinds, and measures how closely a shown
 * picture matches them. The small photos come from a Python script, run once per process into a
 * temporary folder, as a .jpg with an upright .png for reference. The large ones are compressed
 * here row by row from one of those references, so they need the script to have succeeded. The
 * comparisons use mean colour differences, over the whole picture or by region. The last functions
 * look into a PDF with qpdf, pdfinfo and pdftoppm to find where photos are placed and how a page
 * renders.
 */
#include "PhonePhotos.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace ombrix::testsupport {

QStringList phonePhotoNames()
{
    return {QStringLiteral("o1"),   QStringLiteral("o3"),   QStringLiteral("o6"),         QStringLiteral("o8"),
            QStringLiteral("cmyk"), QStringLiteral("grey"), QStringLiteral("progressive")};
}

QString writePhonePhotos(const QString &folder)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OMBRIX_PHONE_PHOTOS_SCRIPT), folder});
    if (!p.waitForFinished(120000))
        return QStringLiteral("phone_photos.py did not finish: ") + p.errorString();
    // The exit code means nothing after a crash, so the exit status is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("phone_photos.py failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString();
}

// The script runs on the first call and is not tried again: a failure is kept, and later callers
// get the same message and an empty folder name. The folder itself lasts until the process ends.
QString phonePhotosFolder(QString *why)
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString failure;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        failure = writePhonePhotos(dir->path());
    }
    if (why)
        *why = failure;
    return failure.isEmpty() ? dir->path() : QString();
}

QString phonePhoto(const QString &name) { return phonePhotosFolder() + u'/' + name + QStringLiteral(".jpg"); }

QImage phoneReference(const QString &name)
{
    return QImage(phonePhotosFolder() + u'/' + name + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

double meanDifference(const QImage &a, const QImage &b)
{
    // A null b has size 0 x 0 and so fails the size test against a valid a. The result -1 cannot
    // be a real mean, which is 0 or more.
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
    // The mean is per channel: pictures that differ by 30 in red alone, at every pixel, give 10.
    return total / (3.0 * x.width() * x.height());
}

double differenceFromReference(const QImage &shown, const QImage &reference)
{
    if (shown.isNull() || reference.isNull())
        return -1;
    // The reference is stretched to the shown size, so the two sizes agree even for a view turned
    // by a quarter.
    return meanDifference(shown, reference.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QList<QPair<QString, QImage>> wrongViews(const QImage &reference)
{
    QImage negative = reference.convertToFormat(QImage::Format_RGB32);
    negative.invertPixels();
    return {{QStringLiteral("turned clockwise"), reference.transformed(QTransform().rotate(90))},
            {QStringLiteral("turned anticlockwise"), reference.transformed(QTransform().rotate(-90))},
            {QStringLiteral("upside down"), reference.transformed(QTransform().rotate(180))},
            {QStringLiteral("mirrored"), reference.mirrored(true, false)},
            {QStringLiteral("negative"), negative}};
}

void expectShownAsViewersShow(const QImage &shown, const QString &name, const QString &where)
{
    const QImage reference = phoneReference(name);
    ASSERT_FALSE(reference.isNull()) << qPrintable(name);
    ASSERT_FALSE(shown.isNull()) << qPrintable(where + ": " + name + " not shown");
    const double d = differenceFromReference(shown, reference);
    // A result of -1 would pass the upper limit below, so it is ruled out here.
    EXPECT_GE(d, 0) << qPrintable(where + ": " + name);
    EXPECT_LT(d, kShownTolerance) << qPrintable(where + ": " + name) << " differs from the upright picture by " << d;
    // Being close to the right picture proves little if a wrong view is just as close, so each
    // wrong view has to lie beyond the same tolerance.
    for (const auto &[label, wrong] : wrongViews(reference))
        EXPECT_GT(differenceFromReference(shown, wrong), kShownTolerance)
            << qPrintable(where + ": " + name + " is as close to the picture " + label);
}

QByteArray withOrientationTag(const QByteArray &bytes, int tag)
{
    // The byte counts are given because the data holds zero bytes, at which a plain C string would
    // end.
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);                  // big-endian, first IFD at 8
    tiff += QByteArray("\x00\x01", 2);                                    // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8);          // Orientation, SHORT, 1 value
    // A SHORT sits at the start of its four-byte field: tag 6 is written 00 06 00 00.
    tiff += char(0) + QByteArray(1, char(tag)) + QByteArray(2, '\0');      // the value, padded
    tiff += QByteArray(4, '\0');                                           // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 bytes of Exif header and
    // 26 of TIFF make 32, so 34 is written, as 00 22.
    const int length = int(payload.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    int at = 2;
    // The new segment goes after the start marker, or after a JFIF segment when one follows it.
    // That segment's length counts from byte 4, so a length of 16 puts the insertion at byte 20.
    if (bytes.size() > 6 && uchar(bytes[2]) == 0xFF && uchar(bytes[3]) == 0xE0)
        at = 4 + ((uchar(bytes[4]) << 8) | uchar(bytes[5]));
    return bytes.left(at) + segment + bytes.mid(at);
}

bool writeStripes(const QString &path, const QSize &size, int orientation)
{
    // The size is that of the stored picture; it is not swapped for the sideways orientations.
    QImage img(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = x % 2 ? 255 : 0;
    }
    // A PNG is saved without a tag, so the orientation counts for JPEG files alone.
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

namespace {
// Where stored pixel (x, y) of a picture stored w x h shows in the upright picture, for an EXIF
// orientation (the tag's own definition, written out here independently of the program).
QPoint shownAt(int orientation, int x, int y, int w, int h)
{
    // Orientations 5 to 8 swap the axes, so the upright picture is h x w. With orientation 6 and a
    // stored picture of 4 x 3, the stored corner (0, 0) shows at (2, 0), the top right of a 3 x 4
    // picture.
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {h - 1 - y, x};
    case 7: return {h - 1 - y, w - 1 - x};
    case 8: return {y, w - 1 - x};
    default: return {x, y};
    }
}
} // namespace

namespace {
struct JpegFailure {
    // Must stay the first member: libjpeg hands back a pointer to it, which error_exit casts to
    // the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Compresses a w x h picture whose rows `fill` writes, into memory; kept apart from any C++ object
// with a destructor (longjmp crosses it). False when libjpeg failed.
bool compressRows(int w, int h, bool cmyk, void (*fill)(const void *, int, JSAMPLE *), const void *context,
                  unsigned char **buffer, unsigned long *length)
{
    jpeg_compress_struct cinfo;
    JpegFailure err;
    cinfo.err = jpeg_std_error(&err.pub);
    // The library's own error_exit ends the process; this one jumps back to the setjmp below
    // instead.
    err.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegFailure *>(c->err)->jump, 1); };
    // The pointer itself is volatile because it changes after setjmp; otherwise its value would be
    // indeterminate after the jump and could not be freed.
    JSAMPLE *volatile row = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(row);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // Given a null buffer, libjpeg allocates one and grows it as needed; the pointer and length
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, buffer, length);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, and the quality after,
    // since the defaults would reset it.
    jpeg_set_defaults(&cinfo); // a CMYK picture gets its Adobe marker
    jpeg_set_quality(&cinfo, 90, TRUE);
    row = static_cast<JSAMPLE *>(std::malloc(size_t(w) * cinfo.input_components));
    if (!row) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // One row is held at a time: a stored picture of 12000 x 9000 in RGB needs a row of 36000
    // bytes instead of 324 million for the whole.
    for (int y = 0; y < h; ++y) {
        fill(context, y, row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(row);
    return true;
}

// What compressRows passes on to fillRow through its untyped context pointer. The stored size is
// the upright one with its sides swapped for orientations 5 to 8.
struct LargePhoto {
    QImage reference;
    QSize upright;
    int orientation = 1;
    int w = 0, h = 0; // stored
    bool cmyk = false;
};

// Works backwards: for each stored pixel it finds the place in the upright picture, then takes the
// reference pixel at the same proportion, without smoothing.
void fillRow(const void *context, int y, JSAMPLE *row)
{
    const LargePhoto &l = *static_cast<const LargePhoto *>(context);
    const int components = l.cmyk ? 4 : 3;
    const int rw = l.reference.width(), rh = l.reference.height();
    for (int x = 0; x < l.w; ++x) {
        const QPoint u = shownAt(l.orientation, x, y, l.w, l.h);
        // The product is formed in 64 bits. An upright x of 4500 out of 9000 falls on column 150
        // of a reference 300 wide, and since x stays below the upright width the column stays
        // inside the reference.
        const QRgb c = l.reference.pixel(int(qint64(u.x()) * rw / l.upright.width()),
                                         int(qint64(u.y()) * rh / l.upright.height()));
        JSAMPLE *p = row + size_t(x) * components;
        // Adobe's CMYK is stored inverted (255 less the ink): a colour's inks, stored, are its
        // red, green and blue, and no black ink is 255.
        p[0] = JSAMPLE(qRed(c));
        p[1] = JSAMPLE(qGreen(c));
        p[2] = JSAMPLE(qBlue(c));
        if (l.cmyk)
            p[3] = 255;
    }
}
} // namespace

bool writeLargePhonePhoto(const QString &path, const QSize &upright, int orientation, bool cmyk)
{
    LargePhoto l;
    l.reference = phoneReference(QStringLiteral("o1"));
    if (l.reference.isNull() || upright.isEmpty())
        return false;
    l.upright = upright;
    l.orientation = orientation;
    l.cmyk = cmyk;
    // An upright 6000 x 8000 picture with orientation 6 is stored as 8000 x 6000.
    const bool sideways = orientation >= 5 && orientation <= 8;
    l.w = sideways ? upright.height() : upright.width();
    l.h = sideways ? upright.width() : upright.height();
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    const bool done = compressRows(l.w, l.h, cmyk, fillRow, &l, &buffer, &length);
    const QByteArray bytes = done ? QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(length)) : QByteArray();
    // The buffer came from libjpeg's malloc, and the byte array above has taken its own copy.
    std::free(buffer);
    if (bytes.isEmpty())
        return false;
    QFile f(path);
    const QByteArray tagged = orientation == 1 ? bytes : withOrientationTag(bytes, orientation);
    // A short write counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(tagged) == tagged.size();
}

QList<LargePhonePhoto> largePhonePhotos()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QList<LargePhonePhoto> photos;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        struct Kind {
            const char *name;
            QSize upright;
            int orientation;
            bool cmyk;
        };
        // Both kinds have a sideways orientation, which is why the stored size below is simply the
        // transposed one; a kind with orientation 1 to 4 would need it unswapped.
        for (const Kind &k : {Kind{"48mp", QSize(6000, 8000), 6, true}, Kind{"108mp", QSize(9000, 12000), 8, false}}) {
            LargePhonePhoto p;
            p.name = QString::fromLatin1(k.name);
            p.upright = k.upright;
            p.stored = k.upright.transposed();
            const QString path = dir->filePath(p.name + QStringLiteral(".jpg"));
            if (writeLargePhonePhoto(path, k.upright, k.orientation, k.cmyk))
                p.path = path;
            // A photo that could not be written is still listed, without its path being set.
            photos.append(p);
        }
    }
    return photos;
}

double greySpread(const QImage &image)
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
    // The standard deviation of the grey levels. Equal numbers of 0 and 255, as in the stripes,
    // give a mean of 127.5 and a spread of 127.5, while stripes blurred to an even grey give about
    // 0. The lower bound keeps a rounding error on a flat picture from reaching the square root as
    // a negative number.
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

namespace {
// Regions along each side, so a picture is divided into 16.
constexpr int kRegions = 4;

// Mean colour (r, g, b) of each region, regions row by row.
std::array<std::array<double, 3>, kRegions * kRegions> regionMeans(const QImage &image)
{
    std::array<std::array<double, 3>, kRegions * kRegions> out{};
    std::array<int, kRegions * kRegions> counts{};
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        // Pixels are read as QRgb, so the image must already be in a 32-bit format; matchPicture
        // converts both of its pictures first.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Integer division spreads uneven sizes: of 10 rows, 0 to 2 fall in region row 0, 3 and 4
        // in 1, 5 to 7 in 2, 8 and 9 in 3.
        const int ry = y * kRegions / h;
        for (int x = 0; x < w; ++x) {
            const int r = ry * kRegions + x * kRegions / w;
            out[r][0] += qRed(line[x]);
            out[r][1] += qGreen(line[x]);
            out[r][2] += qBlue(line[x]);
            ++counts[r];
        }
    }
    for (int r = 0; r < kRegions * kRegions; ++r)
        for (double &c : out[r])
            c /= std::max(1, counts[r]);
    return out;
}
} // namespace

// Here the shown picture is scaled to the reference's size. The worst region is kept beside the
// mean because a local difference is diluted there: one region off by 80 with the others exact
// gives a mean of 5 and a worst of 80.
PictureMatch matchPicture(const QImage &shown, const QImage &reference)
{
    PictureMatch m;
    if (shown.isNull() || reference.isNull() || shown.width() < kRegions || shown.height() < kRegions)
        return m;
    const QImage ref = reference.convertToFormat(QImage::Format_RGB32);
    const QImage got = shown.convertToFormat(QImage::Format_RGB32)
                           .scaled(ref.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto a = regionMeans(got), b = regionMeans(ref);
    double sum = 0, worst = 0;
    for (int r = 0; r < kRegions * kRegions; ++r) {
        const double d = (std::abs(a[r][0] - b[r][0]) + std::abs(a[r][1] - b[r][1]) + std::abs(a[r][2] - b[r][2])) / 3;
        sum += d;
        worst = std::max(worst, d);
    }
    m.mean = sum / (kRegions * kRegions);
    m.worst = worst;
    return m;
}

namespace {
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Failure and a run that prints nothing both give an empty string, so callers that expect a
    // file judge by the file.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QList<ImagePlacement> imagePlacements(const QString &pdf, const QString &scratch)
{
    QList<ImagePlacement> out;
    const QString qdf = scratch + QStringLiteral("/placements-qdf.pdf");
    // A file left by an earlier call must not be read as this one's result if qpdf fails.
    QFile::remove(qdf);
    // The QDF form unpacks the streams and marks page contents with the comment lines searched for
    // below.
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, qdf});
    QFile f(qdf);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // Latin-1 turns each byte into one character, so binary data in the file cannot upset the
    // decoding.
    const QString text = QString::fromLatin1(f.readAll());
    const QString sizes = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), pdf});
    static const QRegularExpression contents(QStringLiteral("%% Contents for page (\\d+)\\n"));
    static const QRegularExpression draw(QStringLiteral(
        "(-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) cm /ImgJPEG(\\d+) Do"));
    for (auto it = contents.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int page = m.captured(1).toInt();
        const QRegularExpression size(QStringLiteral("Page +%1 size: +([0-9.]+) x ([0-9.]+) pts").arg(page));
        const double height = size.match(sizes).captured(2).toDouble();
        // The search for drawings stops at the end of this page's stream, so they are credited to
        // the right page.
        const qsizetype end = text.indexOf(QStringLiteral("endstream"), m.capturedEnd());
        const QString stream = text.mid(m.capturedEnd(), end - m.capturedEnd());
        for (auto d = draw.globalMatch(stream); d.hasNext();) {
            const auto c = d.next();
            double v[6];
            for (int i = 0; i < 6; ++i)
                v[i] = c.captured(i + 1).toDouble();
            // The corners of the unit square (0,0), (1,0), (0,1), (1,1) through [a b c d e f].
            const double xs[4] = {v[4], v[0] + v[4], v[2] + v[4], v[0] + v[2] + v[4]};
            const double ys[4] = {v[5], v[1] + v[5], v[3] + v[5], v[1] + v[3] + v[5]};
            // The smallest and largest corners also fit a turned picture: the matrix 0 200 -100 0
            // 300 50 spans x from 200 to 300 and y from 50 to 250.
            const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
            const double bottom = *std::min_element(ys, ys + 4), top = *std::max_element(ys, ys + 4);
            // PDF measures upwards from the bottom of the page and the rectangle downwards from
            // the top: with a page height of 842, a top edge at 250 becomes 592.
            out.append({page, c.captured(7).toInt(), QRectF(left, height - top, right - left, top - bottom)});
        }
    }
    return out;
}

QImage renderPage(const QString &pdf, int page, int dpi, const QString &scratch)
{
    const QString prefix = scratch + QStringLiteral("/render-page%1").arg(page);
    // With the old picture gone, a failed rendering gives a null image and not an earlier page.
    // The -singlefile option makes pdftoppm write exactly this name, without a page number added.
    QFile::remove(prefix + QStringLiteral(".png"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace ombrix::testsupport
