/*
 * Makes repeatable JPEG photos, then measures written PDFs by parsing what the pdfimages and
 * pdftotext command-line tools print.
 */
#include "Fixture.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace pltest {

using namespace ombrix;

QString writeJpeg(const QString &path, int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on each run; the noisy red channel keeps the JPEG from
    // compressing to almost nothing.
    QRandomGenerator rng(quint32(seed + 1));
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            img.setPixel(xx, yy, qRgb(int(rng.bounded(256)), (xx * 4) % 256, (yy * 3 + seed * 40) % 256));
    img.save(path, "JPG", 80);
    return path;
}

void LayoutTest::SetUp()
{
    PdfBoardTest::SetUp();
    settings.chkOption = {0, 0, 0, 1, 1, 0, 0, 0, 0};
}

QString LayoutTest::photo(int seed, int w, int h)
{
    // The name holds only the seed, so a second call with the same seed and another size
    // overwrites the first photo.
    return writeJpeg(dir.filePath(QStringLiteral("photo%1.jpg").arg(seed)), w, h, seed);
}

int LayoutTest::imageCount(const QString &path) const
{
    const Tool t = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // -1 keeps a failed run apart from a PDF without images, which gives 0.
    if (t.code != 0)
        return -1;
    // Two heading lines come first: 5 lines mean 3 images.
    return std::max(0, int(t.out.split(u'\n', Qt::SkipEmptyParts).size()) - 2);
}

QList<QRectF> LayoutTest::wordBoxes(const QString &path, const QString &word, int page) const
{
    const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                     QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QRectF> out;
    for (auto it = re.globalMatch(t.out); it.hasNext();) {
        const auto m = it.next();
        // Compared as pdftotext escapes it: "&" reads "&amp;".
        if (m.captured(5) == word)
            out.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return out;
}

double LayoutTest::wordX(const QString &path, const QString &word, int page) const
{
    const QList<QRectF> boxes = wordBoxes(path, word, page);
    // The pattern accepts no minus sign, so -1 can't be a real position.
    return boxes.isEmpty() ? -1 : boxes.first().left();
}

} // namespace pltest
