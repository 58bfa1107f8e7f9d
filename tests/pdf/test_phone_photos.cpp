// Photos as phones, cameras and print shops write them, placed by the writer and rendered by
// poppler: every EXIF orientation shows the picture as an image viewer shows it, at the size of the
// turned picture, the file's bytes embedded unchanged; a CMYK JPEG with an Adobe marker shows its
// true colours.
#include "PhonePhotos.h"
#include "TestUtil.h"
#include "fuzz/PdfParserProperty.h"

#include "outputs/pdf/writer/JpegHeader.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/pictures/UprightPhoto.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrix;
using namespace pdftest;
using ombrix::testsupport::matchPicture;

namespace {

// o1.jpg with its Orientation tag set to `tag`: the entry (tag 0112, SHORT, one value) is found in
// the EXIF directory PIL wrote, in either byte order, and its value changed.
QByteArray withOrientation(QByteArray jpeg, int tag)
{
    static const QByteArray motorola("\x01\x12\x00\x03\x00\x00\x00\x01\x00", 9);
    static const QByteArray intel("\x12\x01\x03\x00\x01\x00\x00\x00", 8);
    if (const qsizetype at = jpeg.indexOf(motorola); at >= 0)
        jpeg[at + 9] = char(tag);
    else if (const qsizetype at = jpeg.indexOf(intel); at >= 0)
        jpeg[at + 8] = char(tag);
    else
        return {};
    return jpeg;
}

// The picture as Qt's reader shows it (the orientation applied): the viewer's view.
QImage shownByReader(const QByteArray &jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(true);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Page 1 of a PDF rendered by poppler at `dpi`.
QImage render(const QString &pdf, int dpi = 72)
{
    const QString prefix = pdf + QStringLiteral("-render");
    const ToolResult r = runTool("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile",
                                              pdf, prefix});
    if (r.exitCode != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

double meanLevel(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
        }
    return image.isNull() ? 0 : sum / (image.width() * image.height());
}

void begin(ZeltPDF &pdf, const QString &path)
{
    pdf.PDFTitle(QStringLiteral("Visagerie"));
    pdf.PDFFileName(path);
    pdf.PDFLoadAfm(fontsFolder());
    pdf.PDFSetUnit(0);
    pdf.PDFSetLayoutMode(0);
    pdf.PDFFormatPage(4);
    pdf.PDFOrientation(1);
    pdf.PDFBeginDoc();
}

} // namespace

TEST(PdfPhonePhotos, EveryExifOrientationShowsAsAViewerShowsItAtTheTurnedSize)
{
    QTemporaryDir dir;
    ASSERT_EQ(testsupport::writePhonePhotos(dir.path()), QString());
    const QByteArray upright = readFile(dir.filePath("o1.jpg"));
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        const QByteArray jpeg = withOrientation(upright, tag);
        ASSERT_FALSE(jpeg.isEmpty());
        // Stored as o1 (240 x 320): the tags 5 to 8 show it 320 wide and 240 high.
        const QImage want = shownByReader(jpeg);
        ASSERT_EQ(want.size(), tag >= 5 ? QSize(320, 240) : QSize(240, 320));
        ombrix::pdf::JpegInfo info;
        ASSERT_EQ(ombrix::pdf::readJpegHeader(jpeg, info), ombrix::pdf::JpegCheck::Ok);
        EXPECT_EQ(info.orientation, tag);

        const QString jpg = dir.filePath(QStringLiteral("tag%1.jpg").arg(tag));
        writeFile(jpg, jpeg);
        const QString path = dir.filePath(QStringLiteral("tag%1.pdf").arg(tag));
        {
            MsgBoxResponder boxes;
            ZeltPDF pdf;
            // The size it is placed at by default, upright, as the platform's reader tells it.
            EXPECT_EQ(QSize(int(pdf.PDFImageWidth(jpg)), int(pdf.PDFImageHeight(jpg))), want.size());
            EXPECT_EQ(ombrix::uprightPhotoSize(jpg), want.size());
            begin(pdf, path);
            pdf.PDFImage(jpg, 40, 40, 0, 0);     // its own size, one pixel a point
            pdf.PDFImage(jpg, 400, 40, 160, 0);  // 160 wide, as high as the turned picture says
            EXPECT_TRUE(boxes.boxes().isEmpty());
            pdf.PDFEndDoc();
        }
        QString report;
        EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
        // The file's bytes are the image's stream, unchanged.
        EXPECT_TRUE(readFile(path).contains(jpeg));
        const QImage page = render(path);
        ASSERT_FALSE(page.isNull());
        const auto whole = matchPicture(page.copy(40, 40, want.width(), want.height()), want);
        EXPECT_TRUE(whole.close()) << whole.mean << " " << whole.worst;
        const int fittedHeight = 160 * want.height() / want.width();
        const auto fitted = matchPicture(page.copy(400, 40, 160, fittedHeight), want);
        EXPECT_TRUE(fitted.close()) << fitted.mean << " " << fitted.worst;
        // Nothing below or beside the fitted picture: it is not drawn at the stored proportions.
        EXPECT_GT(meanLevel(page.copy(400, 40 + fittedHeight + 2, 160, 40)), 250);
        EXPECT_GT(meanLevel(page.copy(400 + 160 + 2, 40, 20, fittedHeight)), 250);
    }
}

TEST(PdfPhonePhotos, CmykGreyAndProgressivePhotosShowTheirTrueColours)
{
    QTemporaryDir dir;
    ASSERT_EQ(testsupport::writePhonePhotos(dir.path()), QString());
    for (const char *name : {"cmyk", "grey", "progressive", "o6"}) {
        SCOPED_TRACE(name);
        const QString jpg = dir.filePath(QStringLiteral("%1.jpg").arg(name));
        const QImage want(dir.filePath(QStringLiteral("%1.png").arg(name)));
        ASSERT_FALSE(want.isNull());
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(name));
        {
            MsgBoxResponder boxes;
            ZeltPDF pdf;
            begin(pdf, path);
            pdf.PDFImage(jpg, 40, 40, 120, 0);
            EXPECT_TRUE(boxes.boxes().isEmpty());
            pdf.PDFEndDoc();
        }
        EXPECT_TRUE(readFile(path).contains(readFile(jpg)));
        const QImage page = render(path, 144);
        ASSERT_FALSE(page.isNull());
        const auto m = matchPicture(page.copy(80, 80, 240, 320), want);
        EXPECT_TRUE(m.close()) << m.mean << " " << m.worst;
    }
}

TEST(PdfPhonePhotos, OnlyAnAdobeMarkerMakesTheInksInverted)
{
    QTemporaryDir dir;
    ASSERT_EQ(testsupport::writePhonePhotos(dir.path()), QString());
    const QByteArray adobe = readFile(dir.filePath("cmyk.jpg"));
    // The same picture with its APP14 segment renamed to an unknown APP15: no marker, inks as stored.
    QByteArray plain = adobe;
    const qsizetype at = plain.indexOf(QByteArray("\xFF\xEE", 2));
    ASSERT_GT(at, 0);
    ASSERT_EQ(plain.mid(at + 4, 5), QByteArray("Adobe"));
    plain[at + 1] = char(0xEF);
    const struct {
        const char *name;
        QByteArray bytes;
        bool decode;
    } cases[] = {{"adobe", adobe, true}, {"plain", plain, false}, {"rgb", readFile(dir.filePath("o1.jpg")), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ombrix::pdf::JpegInfo info;
        ASSERT_EQ(ombrix::pdf::readJpegHeader(c.bytes, info), ombrix::pdf::JpegCheck::Ok);
        const QString jpg = dir.filePath(QStringLiteral("%1.jpg").arg(c.name));
        writeFile(jpg, c.bytes);
        const QString path = dir.filePath(QStringLiteral("%1.pdf").arg(c.name));
        {
            MsgBoxResponder boxes;
            ZeltPDF pdf;
            begin(pdf, path);
            pdf.PDFImage(jpg, 40, 40, 0, 0);
            pdf.PDFEndDoc();
        }
        Document doc;
        QString error;
        ASSERT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
        bool found = false;
        for (const Object &o : doc.objects()) {
            if (o.value["Subtype"].text != "Image")
                continue;
            found = true;
            EXPECT_EQ(o.stream, c.bytes);
            EXPECT_EQ(o.value.has("Decode"), c.decode);
            if (c.decode) {
                QList<double> decode;
                for (const auto &v : o.value["Decode"].items)
                    decode.append(v.number);
                EXPECT_EQ(decode, QList<double>({1, 0, 1, 0, 1, 0, 1, 0}));
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST(PdfPhonePhotos, TheOrientationIsReadFromTheFirstWellFormedExifSegmentOnly)
{
    // An EXIF segment holding one directory entry: byte order, tag, type, count and value as given.
    const auto exif = [](bool intel, int tag, int type, quint32 count, quint32 value, int entries = 1) {
        QByteArray tiff;
        auto u16 = [&](int v) {
            if (intel)
                tiff.append(char(v & 255)).append(char(v >> 8 & 255));
            else
                tiff.append(char(v >> 8 & 255)).append(char(v & 255));
        };
        auto u32 = [&](quint32 v) {
            if (intel) {
                u16(int(v & 0xFFFF));
                u16(int(v >> 16));
            } else {
                u16(int(v >> 16));
                u16(int(v & 0xFFFF));
            }
        };
        tiff.append(intel ? "II" : "MM");
        u16(42);
        u32(8);
        u16(entries);
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3) { // a SHORT value sits in the first two bytes of the field
            u16(int(value));
            u16(0);
        } else {
            u32(value);
        }
        const QByteArray data = QByteArray("Exif\0\0", 6) + tiff;
        const int length = int(data.size()) + 2;
        return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 255) + data;
    };
    const QByteArray plain = makeJpeg(48, 32, "rgb");
    ASSERT_EQ(plain.left(2), QByteArray("\xFF\xD8", 2));
    const auto withSegments = [&](const QList<QByteArray> &segments) {
        QByteArray out = plain.left(2);
        for (const QByteArray &s : segments)
            out += s;
        return out + plain.mid(2);
    };
    const struct {
        const char *what;
        QList<QByteArray> segments;
        int orientation;
    } cases[] = {
        {"no EXIF", {}, 1},
        {"Motorola order", {exif(false, 0x0112, 3, 1, 6)}, 6},
        {"Intel order", {exif(true, 0x0112, 3, 1, 8)}, 8},
        {"a LONG value", {exif(true, 0x0112, 4, 1, 5)}, 5},
        {"out of range", {exif(false, 0x0112, 3, 1, 9)}, 1},
        {"another tag", {exif(false, 0x0110, 3, 1, 6)}, 1},
        {"no value", {exif(false, 0x0112, 3, 0, 6)}, 1},
        {"more entries than the segment holds", {exif(true, 0x0110, 3, 1, 6, 500)}, 1},
        {"the first segment counts", {exif(false, 0x0112, 3, 1, 3), exif(false, 0x0112, 3, 1, 6)}, 3},
        {"a first segment without the tag counts", {exif(false, 0x0110, 3, 1, 3), exif(false, 0x0112, 3, 1, 6)}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray jpeg = withSegments(c.segments);
        ombrix::pdf::JpegInfo info;
        ASSERT_EQ(ombrix::pdf::readJpegHeader(jpeg, info), ombrix::pdf::JpegCheck::Ok);
        EXPECT_EQ(info.orientation, c.orientation);
        EXPECT_EQ(QSize(info.width, info.height), QSize(48, 32));
        EXPECT_EQ(QSize(info.shownWidth(), info.shownHeight()), c.orientation >= 5 ? QSize(32, 48) : QSize(48, 32));
        EXPECT_TRUE(jpegProperty(jpeg));
    }
}
