// JPEG images, links, bad input and the real PDF clients.
#include "TestUtil.h"
#include "fuzz/PdfParserProperty.h"

#include "outputs/pdf/writer/JpegHeader.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ombrix;
using namespace pdftest;

namespace {
// The tests run the PDF writer through whole documents and judge the result from outside. setUp
// fixes the title, target, fonts, unit and page format and must come before PDFBeginDoc; drawing
// calls then fill the page, and PDFEndDoc writes the file. The finished file is read back by the
// test parser and by tools such as qpdf, pdfimages, pdftotext and pdfinfo. Refused images come
// back as notices while the document carries on, whereas failures that stop the work arrive as
// VbError. The JPEG header reader is also fed hand-made bytes directly, without a document.
void setUp(ZeltPDF &pdf, const QString &path, const QString &title = QStringLiteral("Visagerie"))
{
    pdf.PDFTitle(title);
    pdf.PDFFileName(path);
    pdf.PDFAuthor(QStringLiteral("École Saint-Jean-Baptiste"));
    pdf.PDFLoadAfm(fontsFolder());
    pdf.PDFSetUnit(0);
    pdf.PDFSetLayoutMode(0);
    pdf.PDFFormatPage(4);
    pdf.PDFOrientation(1);
    pdf.PDFUseOutlines(true);
    pdf.PDFView(true);
}
} // namespace

// Follows each photo from its source bytes to the page operators, then to the PDF objects, and
// last to what pdfimages makes of them. The closing brace around the writer ends its life before
// the file is parsed.
TEST(PdfImages, ColourSpacesAndTrueSizes)
{
    QTemporaryDir dir;
    const struct {
        const char *kind;
        int w, h;
        const char *space;
        const char *pdfimages;
    } cases[] = {{"gray", 40, 30, "DeviceGray", "gray"}, {"rgb", 64, 48, "DeviceRGB", "rgb"},
                 {"cmyk", 33, 21, "DeviceCMYK", "cmyk"}};
    const QString path = dir.filePath("images.pdf");
    // Keeps the exact bytes given to the writer, in placement order, so that the streams in the
    // PDF can be compared with them byte for byte.
    QList<QByteArray> sources;
    {
        MsgBoxResponder boxes;
        ZeltPDF pdf;
        setUp(pdf, path);
        pdf.PDFBeginDoc();
        double y = 50;
        for (const auto &c : cases) {
            // The upper-case extension is deliberate input: the writer has to take .JPG as it
            // takes .jpg.
            const QString jpg = dir.filePath(QStringLiteral("%1.JPG").arg(c.kind));
            sources.append(makeJpeg(c.w, c.h, c.kind));
            writeFile(jpg, sources.last());
            // Width and height of 0 ask for the photo's own size, one point a pixel with this
            // unit: the 64 by 48 photo is drawn 64.00 by 48.00.
            pdf.PDFImage(jpg, 50, y, 0, 0);
            y += 100;
        }
        // w = 100, h = 0 for a 64 by 48 photo: drawn 100 by 75.
        pdf.PDFImage(dir.filePath("rgb.JPG"), 300, 50, 100, 0);
        // PDF counts y from the bottom of the page and places an image by its lower edge. On a
        // page 842 points high, a top of 50 and a height of 75 give 842 - 50 - 75 = 717. The name
        // ends in 4 because this is the fourth placement, though the file was already used.
        EXPECT_TRUE(pdf.pageContent().contains("q\r\n100.00 0 0 75.00 300.00 717.00 cm /ImgJPEG4 Do Q\r\n"));
        // The second photo was placed at y = 150, so its lower edge is 842 - 150 - 48 = 644.
        EXPECT_TRUE(pdf.pageContent().contains("q\r\n64.00 0 0 48.00 50.00 644.00 cm /ImgJPEG2 Do Q\r\n"));
        EXPECT_TRUE(boxes.boxes().isEmpty());
        pdf.PDFEndDoc();
    }
    Document doc;
    QString error;
    ASSERT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
    // Images follow the resources object (pages tree 18, resources 19, images 20-23).
    for (int i = 0; i < 3; ++i) {
        // The object numbers depend on the order in which the writer lays out the file; an object
        // added before the images would shift them and this lookup would have to follow.
        const Object &o = doc.object(20 + i);
        EXPECT_EQ(o.value["Width"].toInt(), cases[i].w);
        EXPECT_EQ(o.value["Height"].toInt(), cases[i].h);
        EXPECT_EQ(o.value["ColorSpace"].text, QByteArray(cases[i].space));
        EXPECT_EQ(o.value["BitsPerComponent"].toInt(), 8);
        EXPECT_EQ(o.value["Filter"].items.value(0).text, QByteArray("DCTDecode"));
        EXPECT_EQ(o.stream, sources[i]) << "the JPEG bytes go in unchanged";
    }
    EXPECT_EQ(doc.object(23).stream, sources[1]); // placed twice, written twice
    EXPECT_TRUE(doc.bytes().contains("/Name /ImgJPEG1>>\r\nstream\r\n"));

    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
    const ToolResult list = runTool("pdfimages", {"-list", path});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // The first two lines of the listing are the column titles and the dashes under them.
    const QStringList lines = QString::fromLocal8Bit(list.out).split('\n', Qt::SkipEmptyParts).mid(2);
    // Four rows for three files, since the colour photo was placed twice; the loop below compares
    // the first three, which match the table in order.
    ASSERT_EQ(lines.size(), 4) << list.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        // After the runs of blanks are reduced to one, the columns count from 0: 3 is the width, 4
        // the height, 5 the colour space and 8 the encoding. "jpeg" there means the data was not
        // recompressed.
        const QStringList f = lines[i].simplified().split(' ');
        EXPECT_EQ(f.value(3).toInt(), cases[i].w) << lines[i].toStdString();
        EXPECT_EQ(f.value(4).toInt(), cases[i].h) << lines[i].toStdString();
        EXPECT_EQ(f.value(5), QString::fromLatin1(cases[i].pdfimages)) << lines[i].toStdString();
        EXPECT_EQ(f.value(8), "jpeg") << lines[i].toStdString();
    }
}

// One document receives all the bad images in turn, which also shows that a refusal leaves the
// writer usable: a good photo is placed at the end and the file must still pass qpdf.
TEST(PdfImages, RefusalsShowTheirMessageAndPlaceNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("refus.pdf");
    MsgBoxResponder boxes;
    int told = 0;
    ZeltPDF pdf;
    pdf.setTeller([&told](const ZeltPDF::Notice &) { ++told; });
    setUp(pdf, path);
    pdf.PDFBeginDoc();

    const QByteArray good = makeJpeg(64, 48, "rgb");
    writeFile(dir.filePath("vide.jpg"), QByteArray());
    // The pixel values vary irregularly so that the PNG compresses badly and stays above the
    // 250-byte minimum; a plain image could be refused for its size before its content is looked
    // at.
    QImage png(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            png.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (y * 53) & 255));
    png.save(dir.filePath("image.png.tmp"), "PNG");
    // The format is named when saving and the extension changed afterwards, which gives PNG
    // content under a .jpg name.
    QFile::rename(dir.filePath("image.png.tmp"), dir.filePath("image-png.jpg"));
    writeFile(dir.filePath("tronque.jpg"), good.left(good.size() / 2)); // no FF D9
    QByteArray cut = good.left(300); // a segment runs past the end
    // With the end marker put back, the file gets past the check on its last two bytes, and it is
    // the broken segment that has to be noticed.
    cut.append("\xFF\xD9", 2);
    writeFile(dir.filePath("coupe.jpg"), cut);
    writeFile(dir.filePath("249.jpg"), QByteArray(249, 'x'));
    // The JPEG itself is whole, but its last two bytes are no longer FF D9, so it is refused like
    // the truncated one.
    QByteArray trailing = good + "xx";
    writeFile(dir.filePath("traine.jpg"), trailing);
    QByteArray badUnit = good;
    const qsizetype app0 = badUnit.indexOf("\xFF\xE0");
    ASSERT_GE(app0, 0);
    badUnit[app0 + 11] = 3; // density unit (position p + 11, counted from 1)
    writeFile(dir.filePath("unite.jpg"), badUnit);
    QFile::copy(QStringLiteral(OMBRIX_PDF_FUZZ_CORPUS "/jpeg/two-frames.jpg"), dir.filePath("deux_trames.jpg"));

    // Only the start of each text is compared. absent.jpg, photo.png and photo.jpe are never
    // created: the first gets the answer of a file that is too short, the other two are refused on
    // their extension, which is therefore judged before the file is opened.
    struct {
        QString file, title, start;
    } refusals[] = {
        {"vide.jpg", "OMBRIX - Fichier Image - OMBRIX", "Le fichier image n'est pas au format JPEG."},
        {"249.jpg", "OMBRIX - Fichier Image - OMBRIX", "Le fichier image n'est pas au format JPEG."},
        {"image-png.jpg", "Fichier Image - OMBRIX", "Marqueur JPEG invalide\r\nImpossibilité d'ajouter l'image : "},
        {"tronque.jpg", "Fichier Image - OMBRIX", "Marqueur JPEG invalide"},
        {"traine.jpg", "Fichier Image - OMBRIX", "Marqueur JPEG invalide"},
        {"coupe.jpg", "Fichier Image - OMBRIX", "Fichier JPEG endommagé ou tronqué."},
        {"unite.jpg", "OMBRIX - Fichier Image - OMBRIX", "Résolution image invalide.3Valid resolution is: 0, 1, 2."},
        {"deux_trames.jpg", "Fichier Image - OMBRIX",
         "Type de fichier JPEG non pris en charge.\r\nSeules les images JPEG simples ou progressives, en 8 bits, "
         "en niveaux de gris, en RVB ou en CMJN sont acceptées.\r\nImpossibilité d'ajouter l'image : "},
        {"absent.jpg", "OMBRIX - Fichier Image - OMBRIX", "Le fichier image n'est pas au format JPEG."},
        {"photo.png", "Image File - OMBRIX", "Module PDFImage : Format image non valide."},
        {"photo.jpe", "Image File - OMBRIX", "Module PDFImage : Format image non valide."},
        {"sans_extension", "Fichier image - OMBRIX", "Le fichier "},
    };
    for (const auto &r : refusals) {
        const qsizetype before = pdf.notices().size();
        const QString file = r.file == "sans_extension" ? QStringLiteral("/tmp/sans_extension") : dir.filePath(r.file);
        // A link is passed with each image so that the test can also see that a refused image
        // leaves no link area behind.
        pdf.PDFImage(file, 10, 10, 50, 0, QStringLiteral("http://example.org"));
        // Exactly one more notice for each refusal: neither silence nor a second message for the
        // same image.
        ASSERT_EQ(pdf.notices().size(), before + 1) << r.file.toStdString();
        EXPECT_EQ(pdf.notices().last().title, r.title) << r.file.toStdString();
        EXPECT_TRUE(pdf.notices().last().text.startsWith(r.start)) << pdf.notices().last().text.toStdString();
    }
    EXPECT_EQ(pdf.imageCount(), 0);
    // One call for each of the twelve rows of the table; a row added there changes this figure.
    EXPECT_EQ(told, 12); // each handed to the caller, which shows it
    EXPECT_TRUE(boxes.boxes().isEmpty()); // the writer shows none itself
    EXPECT_FALSE(pdf.pageContent().contains("Do Q"));
    EXPECT_FALSE(pdf.pageContent().contains("%DEBUT_LINK/%"));
    // 250 bytes or more is read: a valid JPEG padded inside a comment segment... the real one is.
    writeFile(dir.filePath("bon.jpeg"), good);
    pdf.PDFImage(dir.filePath("bon.jpeg"), 10, 10);
    EXPECT_EQ(pdf.imageCount(), 1);
    pdf.PDFEndDoc();
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
    // Measuring needs neither setUp nor an open document, so a fresh writer is enough.
    EXPECT_EQ(ZeltPDF().PDFImageWidth(dir.filePath("bon.jpeg")), 64);
    EXPECT_EQ(ZeltPDF().PDFImageHeight(dir.filePath("bon.jpeg")), 48);
    // This writer has a name because its notices are read after the call: an unsupported extension
    // returns 0 and leaves the reason there.
    ZeltPDF measure;
    EXPECT_EQ(measure.PDFImageWidth(dir.filePath("x.gif")), 0);
    EXPECT_EQ(measure.notices().value(0).text,
              "Image format not supported.\r\nOnly JPEG images are supported.\r\nImpossible to include image in PDF file.");
}

// The answers for the shortened files are not compared; what counts is that the reader comes back
// from each of them. Only the whole file and the altered frame have an expected result.
TEST(PdfImages, HeaderReaderNeverReadsPastTheEnd)
{
    const QByteArray good = makeJpeg(32, 32, "rgb");
    pdf::JpegInfo info;
    ASSERT_EQ(pdf::readJpegHeader(good, info), pdf::JpegCheck::Ok);
    EXPECT_EQ(info.width, 32);
    // Every truncation, with the end marker put back, is refused or read within bounds.
    for (qsizetype n = 0; n <= good.size(); n += 7) {
        QByteArray cut = good.left(n);
        if (n > 4)
            cut.append("\xFF\xD9", 2);
        pdf::readJpegHeader(cut, info); // must not crash (ASan/valgrind runs catch reads past the end)
    }
    // A frame of two components cannot be described in PDF: refused, not written broken.
    QByteArray two = good;
    // In a baseline frame segment the component count is the tenth byte from the marker: two
    // marker bytes, two of length, one of precision, two of height and two of width come before
    // it, hence sof + 9.
    const qsizetype sof = two.indexOf("\xFF\xC0");
    ASSERT_GE(sof, 0);
    two[sof + 9] = 2;
    EXPECT_EQ(pdf::readJpegHeader(two, info), pdf::JpegCheck::Unsupported);
}

namespace {
// A frame header: start-of-frame marker byte, sample precision, component count (at most four
// components are listed; a larger count leaves the segment shorter than the count says).
QByteArray frame(int marker, int precision, int count)
{
    const int listed = std::min(count, 4);
    QByteArray f;
    for (const int b : {0xFF, marker, 0, 8 + 3 * listed, precision, 0, 16, 0, 16, count})
        f.append(char(b));
    // Three bytes a component: its number, its sampling factors (1 by 1) and its quantisation
    // table.
    for (int c = 1; c <= listed; ++c)
        f.append(char(c)).append(char(0x11)).append(char(0));
    return f;
}

// A 300-byte JPEG whose headers are a JFIF segment, the given frames and a scan.
QByteArray jpegWithFrames(const QList<QByteArray> &frames)
{
    QByteArray b = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000");
    for (const QByteArray &f : frames)
        b += f;
    b += QByteArray::fromHex("FFDA000C03010002110311003F00");
    b += QByteArray(300 - 2 - b.size(), '\0');
    return b + "\xFF\xD9";
}
} // namespace

TEST(PdfImages, OnlyOneDctFrameOfEightBitsIsAccepted)
{
    using pdf::JpegCheck;
    // Refusals come in two kinds: Unsupported when a frame is found but cannot be used, Damaged
    // when no usable frame header turns up at all. The arithmetic coding marker falls in the
    // second kind, like a file without a frame. The colour space is left empty for refused rows,
    // as it is not compared.
    const struct {
        const char *what;
        QList<QByteArray> frames;
        JpegCheck check;
        const char *colorSpace;
    } cases[] = {
        {"baseline RGB", {frame(0xC0, 8, 3)}, JpegCheck::Ok, "DeviceRGB"},
        {"extended sequential grey", {frame(0xC1, 8, 1)}, JpegCheck::Ok, "DeviceGray"},
        {"progressive CMYK", {frame(0xC2, 8, 4)}, JpegCheck::Ok, "DeviceCMYK"},
        // A second frame header once made bits per component 8 x its count (0, 160, 2040) and
        // kept the first frame's colour space: the PDF got /BitsPerComponent 0.
        {"second frame of 0 components", {frame(0xC0, 8, 3), frame(0xC0, 8, 0)}, JpegCheck::Unsupported, ""},
        {"second frame of 20 components", {frame(0xC0, 8, 3), frame(0xC0, 8, 20)}, JpegCheck::Unsupported, ""},
        {"second frame of 255 components", {frame(0xC0, 8, 1), frame(0xC2, 8, 255)}, JpegCheck::Unsupported, ""},
        {"two frames alike", {frame(0xC0, 8, 3), frame(0xC0, 8, 3)}, JpegCheck::Unsupported, ""},
        {"lossless", {frame(0xC3, 8, 3)}, JpegCheck::Unsupported, ""},
        {"hierarchical", {frame(0xC5, 8, 3)}, JpegCheck::Unsupported, ""},
        {"hierarchical lossless", {frame(0xC7, 8, 1)}, JpegCheck::Unsupported, ""},
        {"12-bit samples", {frame(0xC1, 12, 1)}, JpegCheck::Unsupported, ""},
        {"two components", {frame(0xC0, 8, 2)}, JpegCheck::Unsupported, ""},
        {"no component", {frame(0xC0, 8, 0)}, JpegCheck::Unsupported, ""},
        {"no frame", {}, JpegCheck::Damaged, ""},
        {"arithmetic coding only", {frame(0xC9, 8, 3)}, JpegCheck::Damaged, ""},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = jpegWithFrames(c.frames);
        // Guards the helper itself: frames too long for the padding would give another size and
        // blur what the row tests.
        ASSERT_EQ(bytes.size(), 300) << c.what;
        pdf::JpegInfo info;
        EXPECT_EQ(pdf::readJpegHeader(bytes, info), c.check) << c.what;
        // The header's values are looked at only on acceptance. The component count decides the
        // colour space: 1 for grey, 3 for RGB, 4 for CMYK.
        if (c.check == JpegCheck::Ok) {
            EXPECT_EQ(info.colorSpace, QLatin1String(c.colorSpace)) << c.what;
            EXPECT_EQ(info.bitsPerComponent, 8) << c.what;
            EXPECT_EQ(info.width, 16) << c.what;
        }
        EXPECT_TRUE(jpegProperty(bytes)) << c.what; // the same answer from every prefix the writer reads
    }
}

// Four items go on the page but only two become link annotations: the first image and the "Site"
// text. The second image has no address, and the script text is given an empty one.
TEST(PdfLinks, ImageLinkAndDirectLink)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("p.jpg");
    writeFile(jpg, makeJpeg(200, 150, "rgb"));
    const QString path = dir.filePath("liens.pdf");
    {
        ZeltPDF pdf;
        setUp(pdf, path);
        pdf.PDFBeginDoc();
        pdf.PDFSetFont(0, 10, 0);
        pdf.PDFImage(jpg, 50, 200, 99.7, 0, QStringLiteral("https://example.org/élève"));
        EXPECT_EQ(pdf.PDFGetTextColor(), "0.000 0.000 1.000 rg"); // blue after a linked image
        EXPECT_TRUE(pdf.pageContent().contains("%DEBUT_LINK/%\r\nq 0.000 0.000 1.000 rg \r\n"));
        pdf.PDFImage(jpg, 50, 400, 50, 0);
        // The linked image left the text colour blue, so it is put back to black before the next
        // texts.
        pdf.PDFSetTextColor(0.0);
        // Both parts hold brackets, which delimit strings in PDF: unescaped, the lone one in the
        // address would end the string early.
        pdf.PDFLink(20, 700, QStringLiteral("Site (école)"), QStringLiteral("http://example.org/a)b"));
        pdf.PDFLink(20, 720, QStringLiteral("javascript:alert(1)"), QString()); // never a script link
        pdf.PDFEndDoc();
    }
    Document doc;
    QString error;
    ASSERT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
    const Value &page = doc.object(doc.pageObjects()[0]).value;
    const QList<Value> &annots = page["Annots"].items;
    ASSERT_EQ(annots.size(), 2);
    // 99.7 wide gives a link area 99 wide; 99.7 x 150/200 = 74.775 high gives 74.
    QList<double> rect;
    for (const Value &v : annots[0]["Rect"].items)
        rect.append(v.number);
    // The left edge is 50 and the right 50 + 99 = 149; the top is 842 - 200 = 642 and the bottom
    // 642 - 74 = 568. The top is written before the bottom, so the order of the numbers matters
    // here.
    EXPECT_EQ(rect, QList<double>({50, 642, 149, 568}));
    // Accented letters are percent-encoded from their UTF-8 bytes: é is C3 A9 and è is C3 A8.
    EXPECT_EQ(annots[0]["A"]["URI"].text, QByteArray("https://example.org/%C3%A9l%C3%A8ve"));
    EXPECT_EQ(annots[1]["A"]["URI"].text, QByteArray("http://example.org/a)b"));
    // The parser gives the address back unescaped, so the raw bytes are searched as well to see
    // the backslash before the bracket.
    EXPECT_TRUE(doc.bytes().contains("/URI (http://example.org/a\\)b)"));
    EXPECT_FALSE(doc.bytes().contains("javascript:alert(1))>>"));
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

TEST(PdfClients, FrenchTextTitleAndAuthor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("français.pdf");
    // The line mixes accents, characters outside Latin-1 (’ € œ Œ), a no-break space, and the
    // brackets and backslash that have to be escaped in a PDF string.
    const QString line = QStringLiteral("Élève à l’école : ça coûte 5\u00A0€, œuvre ; Œ « guillemets » (1) \\ fin");
    {
        ZeltPDF pdf;
        setUp(pdf, path, QStringLiteral("Visagerie de l’année — classe de 6e (Saint-Exupéry)"));
        pdf.PDFBeginDoc();
        pdf.PDFSetFont(2, 12, 0);
        pdf.PDFSetTextColor(0.0);
        pdf.PDFTextOut(line, 20, 60);
        pdf.PDFSetFont(0, 10, 0);
        pdf.PDFSetBorder(1);
        pdf.PDFCell(QStringLiteral("Cellule de François"), 20, 100, 200, 20);
        pdf.PDFEndDoc();
    }
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
    // The final "-" sends the extracted text to standard output instead of a file.
    const ToolResult text = runTool("pdftotext", {"-enc", "UTF-8", path, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    // The no-break space is written as the WinAnsi byte A0; poppler's text output gives every
    // Unicode space back as U+0020 (with a ToUnicode map to U+00A0 as well), so either is taken.
    EXPECT_TRUE(readFile(path).contains("5\xA0\x80, \x9Cuvre ; \x8C \xAB guillemets \xBB \\(1\\) \\\\ fin) Tj"));
    QString got = QString::fromUtf8(text.out);
    got.replace(QChar(0xA0), u' ');
    // Both sides have their no-break spaces turned into plain ones, so the comparison holds
    // whichever kind the tool returned.
    EXPECT_TRUE(got.contains(QString(line).replace(QChar(0xA0), u' '))) << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("Cellule de François")));
    const ToolResult info = runTool("pdfinfo", {"-enc", "UTF-8", path});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    const QString meta = QString::fromUtf8(info.out);
    // pdfinfo pads its labels into columns; simplified() brings each run of blanks down to one so
    // that "Title: " can be matched.
    EXPECT_TRUE(meta.simplified().contains(QStringLiteral("Title: Visagerie de l’année — classe de 6e (Saint-Exupéry)")))
        << meta.toStdString();
    EXPECT_TRUE(meta.simplified().contains(QStringLiteral("Author: École Saint-Jean-Baptiste"))) << meta.toStdString();
}

TEST(PdfBadInput, FolderThatDoesNotExist)
{
    ZeltPDF pdf;
    // The process number in the path keeps the folder from existing by chance. Setting the name
    // stands outside the try block: the error is expected when the document begins, not here.
    pdf.PDFFileName(QStringLiteral("/tmp/ombrix-absent-%1/sous/x.pdf").arg(QCoreApplication::applicationPid()));
    try {
        pdf.PDFBeginDoc();
        // Without this line a writer that raised no error would pass the test unnoticed.
        FAIL() << "no error";
    } catch (const VbError &e) {
        // 76 is Visual Basic's number for a path that is not found, and the description carries
        // the French wording of that error.
        EXPECT_EQ(e.number(), 76);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Chemin d'accès introuvable")));
    }
}

TEST(PdfBadInput, LongTitleAndUnfinishedDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("titre.pdf");
    // 10,005 characters, with brackets at the very end: a title cut short or badly escaped would
    // lose "(fin)", which the pdfinfo check below would show.
    const QString title = QString(10000, u'é') + QStringLiteral("(fin)");
    {
        ZeltPDF pdf;
        setUp(pdf, path, title);
        pdf.PDFBeginDoc();
        pdf.PDFEndDoc();
    }
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
    const ToolResult info = runTool("pdfinfo", {"-enc", "UTF-8", path});
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(title));

    // A writer released before PDFEndDoc leaves the earlier file whole and no temporary file.
    const QByteArray before = readFile(path);
    {
        ZeltPDF pdf;
        // The same target as the finished document above, so that an early write by the second
        // writer would alter or replace it.
        setUp(pdf, path);
        pdf.PDFBeginDoc();
        pdf.PDFSetFont(0, 10, 0);
        pdf.PDFTextOut(QStringLiteral("jamais fini"), 10, 10);
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"titre.pdf"}));
}

// setUp is not used here because it loads the font metrics. Beginning the document and choosing
// the font succeed without them; the error comes with the first text, when its width is needed.
TEST(PdfBadInput, TextWithoutFontsFails)
{
    QTemporaryDir dir;
    ZeltPDF pdf;
    pdf.PDFPathConfiguration(dir.path()); // no AFM there: the width cannot be measured
    pdf.PDFFileName(dir.filePath("x.pdf"));
    pdf.PDFBeginDoc();
    pdf.PDFSetFont(0, 10, 0);
    EXPECT_THROW(pdf.PDFTextOut(QStringLiteral("x"), 1, 1), VbError);
}

TEST(PdfImages, PhotoChangedBeforeTheEndIsReported)
{
    // The photo's bytes are read again when the document is written; a file that changed or went
    // away meanwhile stops the document with a clear error and leaves nothing at the target.
    QTemporaryDir dir;
    const QString path = dir.filePath("change.pdf");
    const QString jpg = dir.filePath("p.jpg");
    writeFile(jpg, makeJpeg(40, 40, "rgb"));
    // The order of the rounds matters: the first rewrites the photo, which leaves a file for the
    // second to place, and the second deletes it. The other way round, there would be no photo
    // left to place.
    for (bool remove : {false, true}) {
        ZeltPDF pdf;
        setUp(pdf, path);
        pdf.PDFBeginDoc();
        pdf.PDFImage(jpg, 10, 10, 40, 40);
        if (remove)
            QFile::remove(jpg);
        else
            writeFile(jpg, makeJpeg(48, 40, "rgb"));
        try {
            pdf.PDFEndDoc();
            FAIL() << "no error";
        } catch (const VbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("a changé ou disparu"))) << e.description().toStdString();
        }
        // Both rounds share this target and neither may create it, so a file left by the first
        // would also show up in the second.
        EXPECT_FALSE(QFile::exists(path));
    }
}
