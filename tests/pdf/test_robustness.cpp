// Robustness of the writer's parsers and fast paths: nasty AFM and JPEG inputs through the same
// properties as the fuzz targets, number and text forms against their plain definitions, photos
// that are large, or not files at all.
#include "TestUtil.h"
#include "fuzz/PdfParserProperty.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

using namespace ombrix;
using namespace pdftest;

namespace {
QByteArray afmFile()
{
    QFile f(fontsFolder() + QStringLiteral("/Helvetica.afm"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixed form as Qt writes it, "-0.00" written "0.00": what pdf::number must give.
QByteArray referenceNumber(double v, int decimals)
{
    QByteArray s = QByteArray::number(v, 'f', decimals);
    if (s.startsWith('-') && s.count('0') + s.count('.') == s.size() - 1)
        s.remove(0, 1);
    return s;
}

// A JPEG whose headers run far past the first bytes the writer reads: `count` comment segments of
// the largest size right after the start marker.
QByteArray jpegWithLongHeaders(const QByteArray &jpeg, int count)
{
    QByteArray out = jpeg.left(2);
    for (int i = 0; i < count; ++i) {
        out.append("\xFF\xFE\xFF\xFF", 4);
        out.append(QByteArray(65533, char('a' + i % 26)));
    }
    return out + jpeg.mid(2);
}
} // namespace

TEST(PdfParsers, AfmNastyInputs)
{
    const QByteArray real = afmFile();
    ASSERT_FALSE(real.isEmpty());
    ASSERT_TRUE(afmProperty(real));
    // Every cut of a real file, and a table of malformed metrics lines.
    for (qsizetype n = 0; n < real.size(); n += 97)
        ASSERT_TRUE(afmProperty(real.left(n))) << "cut at " << n;
    const QByteArray head = "StartFontMetrics 4.1\nStartCharMetrics 3\n";
    const char *lines[] = {
        "C 65 ; WX nan ; N A ;", "C 65 ; WX inf ; N A ;", "C 65 ; WX -inf ; N A ;", "C 65 ; WX 1e300 ; N A ;",
        "C 99999999999999999999 ; WX 500 ; N A ;", "C -5 ; WX 500 ; N A ;", "CH <FFFFFFFFFFFFFFFF> ; WX 5 ;",
        "CH < ; WX 5 ;", "CH <> ; WX 5 ;", "W 500 ; N A ;", "WX", ";;;;;;", "N", "C 65 ; WX 600 ; N",
        "\r\n\r\n", "C\t65\t;\tWX\t611\t;\tN\tA\t;",
    };
    for (const char *line : lines)
        EXPECT_TRUE(afmProperty(head + line + "\nEndCharMetrics\n")) << line;
    // A width written "nan" is no width at all (it used to become the smallest integer).
    EXPECT_FALSE(pdf::parseAfm(head + "C 65 ; WX nan ; N A ;\n").ok);
    EXPECT_EQ(pdf::parseAfm(head + "C\t65\t;\tWX\t611\t;\tN\tA\t;\n").widths[65], 611);
    // A very long line, and metrics never closed.
    EXPECT_TRUE(afmProperty(head + "C 65 ; WX 600 ; N " + QByteArray(1 << 20, 'A') + " ;"));
    EXPECT_TRUE(afmProperty(head + QByteArray(100000, ';')));
}

TEST(PdfParsers, JpegNastyInputs)
{
    const QByteArray good = makeJpeg(40, 30, "rgb");
    ASSERT_TRUE(jpegProperty(good));
    for (qsizetype n = 0; n <= good.size(); n += 13) {
        ASSERT_TRUE(jpegProperty(good.left(n))) << "cut at " << n;
        ASSERT_TRUE(jpegProperty(good.left(n) + "\xFF\xD9")) << "cut at " << n << " with the end marker";
    }
    // Segment lengths that claim the largest sizes, at every segment start of the headers.
    const qsizetype scan = good.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    for (qsizetype p = 2; p + 3 < scan; ++p) {
        if (static_cast<unsigned char>(good[p]) != 0xFF)
            continue;
        for (const char *length : {"\xFF\xFF", "\x00\x00", "\x00\x01", "\x00\x02"}) {
            QByteArray bad = good;
            bad[p + 2] = length[0];
            bad[p + 3] = length[1];
            ASSERT_TRUE(jpegProperty(bad)) << "segment at " << p;
        }
    }
    // Fill bytes to the very end, a frame header of huge sizes, a start and end marker alone.
    QByteArray fill = good.left(2) + QByteArray(400, '\xFF');
    EXPECT_TRUE(jpegProperty(fill));
    QByteArray huge = good;
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = '\xFF';
    EXPECT_TRUE(jpegProperty(huge));
    EXPECT_TRUE(jpegProperty(QByteArray("\xFF\xD8", 2) + QByteArray(300, '\0') + "\xFF\xD9"));
    // Headers longer than any first read of the writer still read to the same answer.
    const QByteArray longHeaders = jpegWithLongHeaders(good, 5);
    EXPECT_TRUE(jpegProperty(longHeaders));
    pdf::JpegInfo info;
    EXPECT_EQ(pdf::readJpegHeader(longHeaders, info), pdf::JpegCheck::Ok);
    EXPECT_EQ(info.width, 40);
}

TEST(PdfFormat, NumberFormsMatchTheirDefinition)
{
    QRandomGenerator rng(20261212);
    QList<double> values = {0, -0.0, 0.125, -0.125, 0.375, 2.5, 0.005, 0.015, 1.005, 595.275, 841.89, 1e-7,
                            -1e-7, 0.0049999999999999, 1099511627775.5, 1099511627776.0, 1e15, -1e15, 1e300,
                            std::numeric_limits<double>::denorm_min(), 123456.785, 72.0 / 2.54, 72.0 / 25.4};
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, rng.bounded(-6, 12));
        values.append((rng.generateDouble() * 2 - 1) * scale);
        values.append(double(rng.bounded(-2000000, 2000000)) / 8.0); // exact halves, quarters, eighths
        values.append(double(rng.bounded(0, 100000)) / 100.0 + 0.005);
    }
    for (const double v : values)
        for (int d = 0; d <= 9; ++d)
            ASSERT_EQ(pdf::number(v, d), referenceNumber(v, d)) << v << " with " << d << " decimals";
    EXPECT_EQ(pdf::number(std::nan(""), 2), "0.00");
    for (const qint64 v : {qint64(0), qint64(-1), qint64(9), qint64(10), qint64(-1000000007), std::numeric_limits<qint64>::max(),
                           std::numeric_limits<qint64>::min()}) {
        QByteArray out = "x";
        pdf::appendInteger(out, v);
        EXPECT_EQ(out, "x" + QByteArray::number(v));
    }
    // Page text in one pass: the encoding and the escapes of the two-step form.
    for (const QString &t : {QString(), QStringLiteral("Élève (2) \\ ok"), QStringLiteral("œ € ‰ “”"),
                             QStringLiteral("日本 \U0001F600"), QStringLiteral("((\\))")}) {
        QByteArray out = "x";
        pdf::appendLiteralText(out, t);
        EXPECT_EQ(out, "x" + pdf::escapeLiteral(pdf::encodeText(t))) << t.toStdString();
    }
}

TEST(PdfImages, LargePhotoWithLongHeadersCopiedExactly)
{
    // A photo larger than the writer's output buffer, whose headers run past its first reads, between
    // two small ones: each goes in byte for byte and the file reads back whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("large.pdf");
    const QByteArray small = makeJpeg(30, 20, "rgb", 85, 1);
    const QByteArray large = jpegWithLongHeaders(makeJpeg(50, 40, "gray", 85, 2), 20);
    ASSERT_GT(large.size(), 1 << 20);
    writeFile(dir.filePath("a.jpg"), small);
    writeFile(dir.filePath("b.jpg"), large);
    {
        MsgBoxResponder boxes;
        ZeltPDF pdf;
        pdf.PDFFileName(path);
        pdf.PDFLoadAfm(fontsFolder());
        pdf.PDFSetUnit(0);
        pdf.PDFBeginDoc();
        for (int page = 0; page < 3; ++page) {
            if (page > 0) {
                pdf.PDFEndPage();
                pdf.PDFNewPage();
            }
            pdf.PDFImage(dir.filePath("a.jpg"), 10, 10, 30, 20);
            pdf.PDFImage(dir.filePath("b.jpg"), 10, 100, 50, 40);
        }
        EXPECT_TRUE(boxes.boxes().isEmpty());
        pdf.PDFEndDoc();
    }
    Document doc;
    QString error;
    ASSERT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
    int smalls = 0, larges = 0;
    for (const Object &o : doc.objects()) {
        if (!o.value.has("Subtype") || o.value["Subtype"].text != "Image")
            continue;
        if (o.stream == small)
            ++smalls;
        else if (o.stream == large)
            ++larges;
        else
            ADD_FAILURE() << "object " << o.number << " holds other bytes";
        EXPECT_EQ(o.value["Length"].toInt(), o.stream.size());
    }
    EXPECT_EQ(smalls, 3);
    EXPECT_EQ(larges, 3);
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

TEST(PdfImages, PhotoThatIsNotAFileIsRefusedAtOnce)
{
    // A pipe or a folder under a photo's name is refused with the usual message; the writer never
    // waits on a pipe that nobody writes to.
    QTemporaryDir dir;
    const QString pipe = dir.filePath("tube.jpg"), folder = dir.filePath("dossier.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("dossier.jpg"));
    MsgBoxResponder boxes;
    ZeltPDF pdf;
    pdf.PDFFileName(dir.filePath("x.pdf"));
    pdf.PDFLoadAfm(fontsFolder());
    pdf.PDFBeginDoc();
    for (const QString &file : {pipe, folder}) {
        const qsizetype before = pdf.notices().size();
        pdf.PDFImage(file, 1, 1, 2, 2);
        ASSERT_EQ(pdf.notices().size(), before + 1) << file.toStdString();
        EXPECT_EQ(pdf.notices().last().text.left(42), QStringLiteral("Le fichier image n'est pas au format JPEG."));
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(pdf.imageCount(), 0);
}
