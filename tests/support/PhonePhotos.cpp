#include "PhonePhotos.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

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
    if (!p.waitForFinished(60000))
        return QStringLiteral("phone_photos.py did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("phone_photos.py failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString();
}

namespace {
constexpr int kRegions = 4;

// Mean colour (r, g, b) of each region, regions row by row.
std::array<std::array<double, 3>, kRegions * kRegions> regionMeans(const QImage &image)
{
    std::array<std::array<double, 3>, kRegions * kRegions> out{};
    std::array<int, kRegions * kRegions> counts{};
    const int w = image.width(), h = image.height();
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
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
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QList<ImagePlacement> imagePlacements(const QString &pdf, const QString &scratch)
{
    QList<ImagePlacement> out;
    const QString qdf = scratch + QStringLiteral("/placements-qdf.pdf");
    QFile::remove(qdf);
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), pdf, qdf});
    QFile f(qdf);
    if (!f.open(QIODevice::ReadOnly))
        return out;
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
            const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
            const double bottom = *std::min_element(ys, ys + 4), top = *std::max_element(ys, ys + 4);
            out.append({page, c.captured(7).toInt(), QRectF(left, height - top, right - left, top - bottom)});
        }
    }
    return out;
}

QImage renderPage(const QString &pdf, int page, int dpi, const QString &scratch)
{
    const QString prefix = scratch + QStringLiteral("/render-page%1").arg(page);
    QFile::remove(prefix + QStringLiteral(".png"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace ombrix::testsupport
