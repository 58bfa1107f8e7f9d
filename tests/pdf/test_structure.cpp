// File structure of ZeltPDF: exact bytes of a small
// document, object order, cross-reference table, trailer, outlines, links, catalog options.
#include "TestUtil.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace pdftest;

namespace {

// A document set up as the exports do, in points.
void setUp(ZeltPDF &pdf, const QString &path, const QString &fonts, const QString &title = QStringLiteral("Classe (2)"))
{
    // The default title holds parentheses so that the information object must escape them: Classe
    // (2) is written Classe \(2\). A test that needs another option sets it again after setUp, as
    // several do with PDFUseOutlines(true).
    pdf.PDFTitle(title);
    pdf.PDFFileName(path);
    pdf.PDFAuthor(QString());
    pdf.PDFLoadAfm(fonts);
    pdf.PDFSetUnit(0);
    pdf.PDFSetLayoutMode(0);
    // Format 4 with orientation 1 gives an upright page of 595 by 842 points. PDF measures y from
    // the bottom, so the positions expected below are 842 minus the y passed to the writer.
    pdf.PDFFormatPage(4);
    pdf.PDFOrientation(1);
    pdf.PDFUseOutlines(false);
    pdf.PDFView(true);
}

// Two fonts instead of the full folder keep the exact-bytes test short: the font objects are then
// just 4 and 5. The second copy ends in .AFM, so the writer must find metrics files whatever the
// case of the extension. The copies live inside `dir` and vanish with it.
QString twoFontFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("fonts"));
    QDir().mkpath(folder);
    QFile::copy(fontsFolder() + "/Helvetica.afm", folder + "/Helvetica.afm");
    QFile::copy(fontsFolder() + "/Times-Roman.afm", folder + "/Times-Roman.AFM");
    return folder;
}

// EXPECT is used because an ASSERT cannot return from a function that gives a value. After a
// failed load the test therefore goes on with whatever was read, and its later checks may fail
// too.
Document load(const QString &path)
{
    Document doc;
    QString error;
    EXPECT_TRUE(doc.load(readFile(path), &error)) << error.toStdString();
    return doc;
}

} // namespace

// Builds the whole expected file by hand, offsets included, and compares it with the written one.
// Any change to a key, a line end or the object order shows here first.
TEST(PdfStructure, EmptyDocumentExactBytes)
{
    QTemporaryDir dir;
    const QString fonts = twoFontFolder(dir);
    const QString path = dir.filePath("vide.pdf");
    {
        ZeltPDF pdf;
        setUp(pdf, path, fonts);
        EXPECT_EQ(pdf.afmFonts(), QStringList({"Helvetica", "Times-Roman"}));
        pdf.PDFBeginDoc();
        EXPECT_EQ(pdf.PDFNbPage(), 1);
        // The page is still open here: PDFEndDoc closes it itself, and the count stays at 1.
        pdf.PDFEndDoc();
        EXPECT_EQ(pdf.PDFNbPage(), 1);
    }
    QByteArray bytes = readFile(path);
    // The creation date is the clock's: check its form, then fix it for the comparison.
    QRegularExpression date(QStringLiteral("/CreationDate \\(D:(\\d{14})\\)"));
    // Latin-1 turns each byte into one character, so the text can be searched without any byte
    // being lost or merged.
    const QRegularExpressionMatch stamp = date.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(stamp.hasMatch());
    // The local time of the writing, to the second (not the universal time, not a stale value).
    const QDateTime written = QDateTime::fromString(stamp.captured(1), QStringLiteral("yyyyMMddHHmmss"));
    ASSERT_TRUE(written.isValid());
    // Five seconds of slack cover a slow run, while a time in another zone would be off by far
    // more.
    EXPECT_LE(std::abs(written.secsTo(QDateTime::currentDateTime())), 5);
    // The replacement has the same 16 characters as the stamp, "D:" and 14 digits. A different
    // length would shift the later objects and make the offsets in the file's own table disagree
    // with those computed below.
    bytes.replace(QRegularExpression(QStringLiteral("D:\\d{14}")).match(QString::fromLatin1(bytes)).captured(0).toLatin1(),
                  "D:20240102030405");

    // One piece for the header and one for each of the nine objects, in file order; the offsets
    // below depend on this split. The stream's length is an object of its own (3), and here it is
    // 0 because nothing was drawn.
    const QList<QByteArray> pieces = {
        "%PDF-1.3\r\n",
        "1 0 obj\r\n<<\r\n/Producer ()\r\n/Author ()\r\n/CreationDate (D:20240102030405)\r\n/Creator ()\r\n"
        "/Keywords ()\r\n/Subject ()\r\n/Title (Classe \\(2\\))\r\n/ModDate ()\r\n>>\r\nendobj\r\n\r\n",
        "2 0 obj\r\n<< /Length 3 0 R\r\n >>\r\nstream\r\nendstream\r\nendobj\r\n\r\n",
        "3 0 obj\r\n0\r\nendobj\r\n\r\n",
        "4 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Helvetica\r\n"
        "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n\r\n",
        "5 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F2\r\n/BaseFont /Times-Roman\r\n"
        "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n\r\n",
        "%DEBUT_OBJ/%\r\n6 0 obj\r\n<< /Type /Pages\r\n/Kids [\r\n8 0 R\r\n]\r\n/Count 1\r\n>>\r\nendobj\r\n\r\n",
        "7 0 obj\r\n<< /ProcSet [ /PDF /Text /ImageC]\r\n/XObject << \r\n>>\r\n/Font << \r\n/F1 4 0 R \r\n"
        "/F2 5 0 R \r\n>>\r\n>>\r\nendobj\r\n\r\n",
        "8 0 obj\r\n<< /Type /Page\r\n/Parent 6 0 R\r\n/MediaBox [ 0 0 595 842]\r\n/Resources 7 0 R\r\n"
        "/Contents 2 0 R\r\n>>\r\nendobj\r\n%FIN_OBJ/%\r\n\r\n",
        "9 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 6 0 R\r\n/OpenAction [8 0 R /Fit]\r\n/PageLayout /SinglePage\r\n"
        ">>\r\nendobj\r\n\r\n",
    };
    QByteArray expected;
    QList<qint64> offsets;
    for (const QByteArray &p : pieces) {
        expected += p;
        offsets.append(expected.size()); // offset after write k = where object k begins
    }
    QByteArray xref = "xref\r\n0 10\r\n0000000000 65535 f\r\n";
    // The header is 10 bytes, so object 1 is at offsets[0] = 10. Object 6's piece opens with its
    // marker line, so its entry points to that line, 14 bytes before "6 0 obj"; the marker is a
    // PDF comment, which a reader skips. Each entry must be exactly 20 bytes, line end included.
    for (int k = 1; k <= 9; ++k)
        xref += QByteArray::number(offsets[k - 1]).rightJustified(10, '0') + " 00000 n\r\n";
    // offsets[9] is the length after the tenth and last piece, which is where the table itself
    // starts.
    xref += "trailer\r\n<< /Size 10\r\n/Root 9 0 R\r\n/Info 1 0 R\r\n>>\r\nstartxref\r\n"
            + QByteArray::number(offsets[9]) + "\r\n\r\n%%EOF\r\n";
    expected += xref;
    EXPECT_EQ(bytes.toStdString(), expected.toStdString());
    EXPECT_TRUE(bytes.contains("0000000010 00000 n\r\n"));

    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

// Checks the numbering once there is more than one page, plus an image and bookmarks. Each page
// takes two numbers at the front, its stream and that stream's length (2 and 3, then 4 and 5), so
// every later number moves when a page is added.
TEST(PdfStructure, ObjectNumbersTwoPagesImageBookmarks)
{
    // P = 2, F = 14, I = 1, B = 3: fonts 6-19, pages tree 20, resources 21, image 22, pages 23
    // and 24, outline entries 25-27, outline root 28, catalog 29, and the table reads "0 30".
    QTemporaryDir dir;
    const QString jpg = dir.filePath("photo.jpg");
    writeFile(jpg, makeJpeg(64, 48, "rgb"));
    const QString path = dir.filePath("deux.pdf");
    {
        ZeltPDF pdf;
        setUp(pdf, path, fontsFolder());
        pdf.PDFUseOutlines(true);
        pdf.PDFBeginDoc();
        pdf.PDFSetFont(0, 10, 0);
        pdf.PDFSetBookmark(QStringLiteral("Page de garde"), 0, 0);
        pdf.PDFSetBookmark(QStringLiteral("Titre"), 1, 100);
        pdf.PDFTextOut(QStringLiteral("Première page"), 20, 30);
        // Height 0 means in proportion: 64 by 48 pixels at 100 wide gives 100 * 48 / 64 = 75 high.
        // The parentheses in the address must come out escaped in the link.
        pdf.PDFImage(jpg, 50, 200, 100, 0, QStringLiteral("http://example.org/a(1)"));
        pdf.PDFEndPage();
        pdf.PDFNewPage();
        pdf.PDFSetBookmark(QStringLiteral("De A à B"), 0, 0);
        pdf.PDFTextOut(QStringLiteral("Deuxième page"), 20, 30);
        pdf.PDFEndPage();
        // The last page was already closed above, so PDFEndDoc must not add another; the count
        // stays at 2.
        pdf.PDFEndDoc();
        EXPECT_EQ(pdf.PDFNbPage(), 2);
    }
    const Document doc = load(path);
    // The size counts entry 0 of the table as well as the objects 1 to 29.
    ASSERT_EQ(doc.size(), 30);
    EXPECT_EQ(doc.object(1).value["Title"].text, QByteArray("Classe (2)"));
    for (int n = 6; n <= 19; ++n)
        EXPECT_EQ(doc.object(n).value["Type"].text, QByteArray("Font")) << n;
    EXPECT_EQ(doc.object(6).value["Name"].text, QByteArray("F1"));
    EXPECT_EQ(doc.object(20).value["Type"].text, QByteArray("Pages"));
    EXPECT_EQ(doc.object(20).value["Count"].toInt(), 2);
    EXPECT_EQ(doc.object(21).value["XObject"]["ImgJPEG1"].ref, 22);
    EXPECT_EQ(doc.object(21).value["Font"]["F14"].ref, 19);
    EXPECT_EQ(doc.object(22).value["Subtype"].text, QByteArray("Image"));
    EXPECT_EQ(doc.pageObjects(), QList<int>({23, 24}));
    EXPECT_EQ(doc.object(23).value["Contents"].ref, 2);
    EXPECT_EQ(doc.object(24).value["Contents"].ref, 4);
    for (int n = 25; n <= 27; ++n)
        EXPECT_TRUE(doc.object(n).value.has("Title")) << n;
    EXPECT_EQ(doc.object(28).value["Type"].text, QByteArray("Outlines"));
    EXPECT_EQ(doc.object(29).value["Type"].text, QByteArray("Catalog"));
    EXPECT_EQ(doc.object(29).value["Outlines"].ref, 28);
    EXPECT_EQ(doc.trailer()["Root"].ref, 29);
    EXPECT_EQ(doc.trailer()["Size"].toInt(), 30);
    EXPECT_EQ(doc.startxref(), doc.bytes().indexOf("xref\r\n0 30"));
    // Page 2's content begins with the marker line, which its length counts; page 1's stream
    // object is followed by "%FIN_OBJ/%", the last one is not.
    EXPECT_TRUE(doc.pageContent(1).startsWith("%DEBUT_OBJ/%\r\n"));
    EXPECT_TRUE(doc.bytes().contains("endstream\r\nendobj\r\n%FIN_OBJ/%\r\n\r\n%DEBUT_OBJ/%\r\n3 0 obj\r\n"));
    EXPECT_TRUE(doc.bytes().contains("endstream\r\nendobj\r\n\r\n5 0 obj\r\n"));
    // The link annotation of the image: 100 by 75 at (50, 200) on an A4 page of 842 points.
    EXPECT_TRUE(doc.bytes().contains(
        "/Annots [<</Type /Annot /Subtype /Link /Rect [50 642 150 567] /Border [0 0 0] "
        "/A <</S /URI /URI (http://example.org/a\\(1\\))>>>>\r\n]\r\n/Contents 2 0 R\r\n"));
    EXPECT_FALSE(doc.object(24).value.has("Annots"));
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

// The levels 0, 1, 0, 1, 1 make two top entries, the first with one child and the second with two.
// Siblings are chained past the children between them, so entry 0's Next is entry 2, not entry 1.
TEST(PdfStructure, OutlineTreeLinks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("signets.pdf");
    {
        ZeltPDF pdf;
        setUp(pdf, path, fontsFolder());
        pdf.PDFUseOutlines(true);
        pdf.PDFBeginDoc();
        pdf.PDFSetBookmark(QStringLiteral("Page de garde"), 0, 0);
        pdf.PDFSetBookmark(QStringLiteral("Titre (1)"), 1, 100);
        pdf.PDFSetBookmark(QStringLiteral("De A à B"), 0, 0);
        pdf.PDFSetBookmark(QStringLiteral("A"), 1, 200);
        pdf.PDFSetBookmark(QStringLiteral("B"), 1, -1);
        pdf.PDFEndDoc();
    }
    const Document doc = load(path);
    // 1 info, 2-3 stream, 4-17 fonts, 18 pages, 19 resources, 20 page, 21-25 entries, 26 root.
    const int n = 21;
    // Takes an entry's position from 0, so e(2) is object 23; n + 5 is the outline root, the
    // parent of the top entries.
    auto e = [&](int i) { return doc.object(n + i).value; };
    EXPECT_EQ(e(0)["Next"].ref, n + 2);
    EXPECT_EQ(e(0)["First"].ref, n + 1);
    EXPECT_EQ(e(0)["Last"].ref, n + 1);
    EXPECT_EQ(e(0)["Parent"].ref, n + 5);
    EXPECT_EQ(e(1)["Parent"].ref, n);
    // The bookmark after entry 1 is back at level 0, so it is no sibling and the chain ends here.
    EXPECT_FALSE(e(1).has("Next"));
    EXPECT_EQ(e(2)["Prev"].ref, n);
    EXPECT_EQ(e(2)["First"].ref, n + 3);
    EXPECT_EQ(e(2)["Last"].ref, n + 4);
    EXPECT_EQ(e(3)["Parent"].ref, n + 2);
    EXPECT_EQ(e(3)["Next"].ref, n + 4);
    EXPECT_EQ(e(4)["Prev"].ref, n + 3);
    EXPECT_EQ(doc.object(n + 5).value["First"].ref, n);
    EXPECT_EQ(doc.object(n + 5).value["Last"].ref, n + 2);
    EXPECT_EQ(doc.object(27).value["Outlines"].ref, n + 5);
    // Titles: escaped, and PDFDocEncoding for "à".
    EXPECT_TRUE(doc.bytes().contains("<</Title (Titre \\(1\\))\r\n"));
    EXPECT_EQ(e(2)["Title"].text, QByteArray("De A \xE0 B"));
    EXPECT_TRUE(doc.bytes().contains("/Dest [20 0 R /XYZ 0 842.00 null]\r\n/Count 0>>"));
    // The bookmark set at y = 100: 842 - 100 = 742.
    EXPECT_TRUE(doc.bytes().contains("/Dest [20 0 R /XYZ 0 742.00 null]"));
    EXPECT_TRUE(doc.bytes().contains("/Dest [20 0 R /XYZ 0 841.00 null]")); // y = -1: curY, the top margin 1
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

// Level 2 straight after level 0 has no level 1 entry to hang from. The bookmark call accepts it
// and the error comes from PDFEndDoc, even though setUp left the outlines off.
TEST(PdfStructure, BadBookmarkLevelFailsAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("niveaux.pdf");
    ZeltPDF pdf;
    setUp(pdf, path, fontsFolder());
    pdf.PDFBeginDoc();
    pdf.PDFSetBookmark(QStringLiteral("A"), 0, 0);
    pdf.PDFSetBookmark(QStringLiteral("B"), 2, 0);
    try {
        pdf.PDFEndDoc();
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 9);
    }
    // The writer object is still alive here, so the file must already be absent when the error
    // reaches the caller.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfStructure, CatalogOptions)
{
    QTemporaryDir dir;
    // Writes an empty document with the options of `configure`, which runs after setUp so that it
    // can override it, and returns the catalog from its type to just before "endobj". With 14
    // fonts and one page, the page tree is object 18 and the page object 20.
    auto catalog = [&](auto configure) {
        const QString path = dir.filePath("cat.pdf");
        ZeltPDF pdf;
        setUp(pdf, path, fontsFolder());
        configure(pdf);
        pdf.PDFBeginDoc();
        pdf.PDFEndDoc();
        const QByteArray bytes = readFile(path);
        const qsizetype at = bytes.indexOf("/Type /Catalog");
        return bytes.mid(at, bytes.indexOf("endobj", at) - at);
    };
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetZoomMode(150); }).contains("/OpenAction [20 0 R /XYZ null null 1.50]\r\n"));
    // Values 1 and 2 select fixed views, as the next two lines show, while 3 is already a
    // percentage: 3 / 100 = 0.03.
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetZoomMode(3); }).contains("/OpenAction [20 0 R /XYZ null null 0.03]\r\n"));
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetZoomMode(1); }).contains("/OpenAction [20 0 R /FitH null]\r\n"));
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetZoomMode(2); }).contains("/OpenAction [20 0 R /XYZ null null 1]\r\n"));
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetViewerPreferences(126); })
                    .contains("/ViewerPreferences<<\r\n/HideMenubar true\r\n/HideToolbar true\r\n/DisplayDocTitle true\r\n>>\r\n"));
    // Matching up to the end of the object also shows that layout mode 3 writes no /PageLayout,
    // and that /Fit is the opening view when no zoom is set.
    EXPECT_TRUE(catalog([](ZeltPDF &p) {
                    p.PDFUseThumbs(true);
                    p.PDFUseOutlines(true);
                    p.PDFSetLayoutMode(3);
                }).endsWith("/Pages 18 0 R\r\n/OpenAction [20 0 R /Fit]\r\n/PageMode /UseThumbs\r\n/PageMode /UseOutlines\r\n>>\r\n"));
    EXPECT_TRUE(catalog([](ZeltPDF &p) { p.PDFSetLayoutMode(2); }).contains("/PageLayout /TwoColumnLeft\r\n"));
}

// setUp is not used, so page 1 shows the writer's own default size, with decimals. Choosing format
// 4 explicitly gives whole points instead, and landscape swaps them to 842 by 595.
TEST(PdfStructure, PageSizesPerPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("formats.pdf");
    {
        ZeltPDF pdf;
        pdf.PDFFileName(path);
        pdf.PDFLoadAfm(fontsFolder());
        pdf.PDFBeginDoc(); // page 1 keeps the A4 default 595.28 by 841.89
        pdf.PDFEndPage();
        pdf.PDFFormatPage(4);
        pdf.PDFOrientation(0); // page 2 landscape
        pdf.PDFNewPage();
        pdf.PDFEndPage();
        pdf.PDFNewPage(); // page 3 inherits it
        pdf.PDFEndDoc();
    }
    const Document doc = load(path);
    const QList<int> pages = doc.pageObjects();
    ASSERT_EQ(pages.size(), 3);
    auto box = [&](int i) {
        QList<double> v;
        for (const Value &x : doc.object(pages[i]).value["MediaBox"].items)
            v.append(x.number);
        return v;
    };
    EXPECT_EQ(box(0), QList<double>({0, 0, 595.28, 841.89}));
    EXPECT_EQ(box(1), QList<double>({0, 0, 842, 595}));
    EXPECT_EQ(box(2), QList<double>({0, 0, 842, 595}));
    EXPECT_TRUE(doc.bytes().contains("/MediaBox [ 0 0 595.28 841.89]\r\n"));
    EXPECT_TRUE(doc.bytes().contains("/MediaBox [ 0 0 842 595]\r\n"));
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
}

TEST(PdfStructure, MissingPageSizeEntryFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sans-format.pdf");
    ZeltPDF pdf;
    pdf.PDFFileName(path);
    pdf.PDFLoadAfm(fontsFolder());
    pdf.PDFBeginDoc();
    // This call itself must not throw; the error is due only when PDFEndDoc puts the document
    // together.
    pdf.PDFNewPage(); // without PDFEndPage
    EXPECT_THROW(pdf.PDFEndDoc(), VbError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfStructure, NumbersIgnoreAFrenchLocale)
{
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call. The locale belongs to the whole process, so it is put back below for the tests that
    // follow; an ASSERT failing in between would return with French still set.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "scripts/deps.sh generates fr_FR.UTF-8";
    // Qt keeps its own default locale apart from the C library's, so both are switched to cover
    // either way of formatting a number.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 0.57);
    // Without this check, a locale that kept the point would let the test pass while proving
    // nothing.
    EXPECT_STREQ(probe, "0,57"); // the C library does write a comma now
    QTemporaryDir dir;
    const QString path = dir.filePath("fr.pdf");
    {
        ZeltPDF pdf;
        setUp(pdf, path, fontsFolder());
        pdf.PDFBeginDoc();
        pdf.PDFSetLineColor(QStringLiteral("#FF8000"));
        pdf.PDFDrawRectangle(10, 20, 100.5, 50.25);
        pdf.PDFSetZoomMode(150);
        pdf.PDFEndDoc();
    }
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.contains("0.57 w S"));
    // The top edge is 842 - 20 = 822, and the height is negative because the rectangle is drawn
    // downwards from it.
    EXPECT_TRUE(bytes.contains("10.00 822.00 100.50 -50.25 re s"));
    // Each colour byte is divided by 255: FF gives 1.000, 80 is 128 / 255 = 0.502, and 00 gives
    // 0.000.
    EXPECT_TRUE(bytes.contains("1.000 0.502 0.000 RG"));
    EXPECT_TRUE(bytes.contains("null null 1.50]"));
    EXPECT_FALSE(bytes.contains("0,57"));
    // Searches the whole file for a comma between two digits, which catches numbers that the
    // checks above do not name.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d,\\d")).match(QString::fromLatin1(bytes)).hasMatch());
}

TEST(PdfStructure, ReusedWriterAfterInit)
{
    // The business-card export runs PDFInit again before each card.
    QTemporaryDir dir;
    ZeltPDF pdf;
    for (int card = 0; card < 2; ++card) {
        const QString path = dir.filePath(QStringLiteral("carte%1.pdf").arg(card));
        // Runs on the first pass too, on a writer just constructed, so both cards go through the
        // same steps. The title, file name, fonts and page settings are all given again after it.
        pdf.PDFInit();
        pdf.PDFTitle(QStringLiteral("Carte"));
        pdf.PDFFileName(path);
        pdf.PDFLoadAfm(fontsFolder());
        pdf.PDFSetUnit(0);
        pdf.PDFFormatPage(8);
        pdf.PDFOrientation(0);
        pdf.PDFBeginDoc();
        pdf.PDFSetFont(0, 9, 0);
        pdf.PDFTextOut(QStringLiteral("Carte de visite"), 10, 20);
        pdf.PDFEndDoc();
        QString report;
        EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
        // 241 by 156 points is about 85 by 55 mm, lying on its long side.
        EXPECT_TRUE(readFile(path).contains("/MediaBox [ 0 0 241 156]"));
        // The single page takes objects 2 and 3, so the first font is 4. On the second card this
        // shows that the numbering started afresh instead of running on from the first.
        EXPECT_TRUE(readFile(path).contains("/F1 4 0 R "));
    }
}
