// Page content of ZeltPDF: number forms, fonts and AFM widths, graphics, colours, text, cells
//.
#include "TestUtil.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrix;
using namespace pdftest;

namespace {
// Each test gets its own writer with a document already begun, measured in points. File name,
// metrics and unit are set before PDFBeginDoc. The folder is declared before the writer, so it is
// destroyed after it.
struct Page : ::testing::Test {
    QTemporaryDir dir;
    ZeltPDF pdf;
    void SetUp() override
    {
        pdf.PDFFileName(dir.filePath("page.pdf"));
        pdf.PDFLoadAfm(fontsFolder());
        pdf.PDFSetUnit(0);
        pdf.PDFBeginDoc();
    }
    QByteArray content() const { return pdf.pageContent(); }
    // Takes the copy before the new page replaces the content. Only the content starts again: a
    // draw mode or line style set earlier still holds, so the order of steps inside a test
    // matters.
    QByteArray take()
    {
        QByteArray c = pdf.pageContent();
        pdf.PDFNewPage(); // starts a fresh content
        return c;
    }
};
} // namespace

TEST(PdfFormat, Numbers)
{
    EXPECT_EQ(pdf::number(0.567, 2), "0.57");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(pdf::number(-0.001, 2), "0.00");
    EXPECT_EQ(pdf::number(1.5, 0), "2");
    EXPECT_EQ(pdf::number(842, 2), "842.00");
    // The general form keeps just the digits needed and never turns to an exponent, which PDF
    // numbers do not allow: 1e-7 is written out in full.
    EXPECT_EQ(pdf::general(595.28), "595.28");
    EXPECT_EQ(pdf::general(842), "842");
    EXPECT_EQ(pdf::general(240.975), "240.975");
    EXPECT_EQ(pdf::general(156.7), "156.7");
    EXPECT_EQ(pdf::general(1e-7), "0.0000001");
    EXPECT_EQ(ZeltPDF::PadOffset10("123"), "0000000123");
    // Padding fills up to ten digits but does not cut: eleven digits come back unchanged.
    EXPECT_EQ(ZeltPDF::PadOffset10("12345678901"), "12345678901");
    EXPECT_EQ(pdf::escapeLiteral("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(pdf::textString(QStringLiteral("Élève (2)")), "\xC9l\xE8ve \\(2\\)");
    EXPECT_EQ(pdf::textString(QStringLiteral("E\u0301le\u0300ve (2)")), "\xC9l\xE8ve \\(2\\)"); // combining accents
    // Œ is U+0152, outside Latin-1, so the whole string turns to big-endian UTF-16 after the mark
    // FE FF: 2 + 5 x 2 = 12 bytes. The length is given because the literal holds zero bytes.
    EXPECT_EQ(pdf::textString(QStringLiteral("Œuvre")), QByteArray("\xFE\xFF\x01\x52\x00u\x00v\x00r\x00""e", 12));
    EXPECT_EQ(pdf::textString(QStringLiteral("\u010D")), QByteArray("\xFE\xFF\x01\\r", 5)); // byte 0D escaped
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 40000 is above 32767, the
    // largest 16-bit value, and throws.
    EXPECT_EQ(pdf::cint16(2.5), 2);
    EXPECT_EQ(pdf::cint16(3.5), 4);
    EXPECT_THROW(pdf::cint16(40000), VbError);
    EXPECT_EQ(pdf::val(QStringLiteral("  12abc")), 12);
    EXPECT_EQ(pdf::val(QStringLiteral("abc")), 0);
    // Spaces are skipped even between digits, so " 1 3" reads as 13, while reading stops at the
    // first letter.
    EXPECT_EQ(pdf::val(QStringLiteral(" 1 3")), 13);
    // Neither the leading space nor the capitals may hide the scheme from the test.
    EXPECT_FALSE(pdf::isSafeUri(QStringLiteral(" JavaScript:alert(1)")));
    EXPECT_TRUE(pdf::isSafeUri(QStringLiteral("https://example.org")));
    int r, g, b;
    // Red sits in the lowest byte, so 255 is pure red. The highest colour is 16777215, hence the
    // two refusals just outside the range.
    ZeltPDF::LongToRGB(255, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_THROW(ZeltPDF::LongToRGB(16777216, r, g, b), VbError);
    EXPECT_THROW(ZeltPDF::LongToRGB(-1, r, g, b), VbError);
}

TEST(PdfSettings, NewWriterDefaults)
{
    ZeltPDF pdf;
    EXPECT_EQ(pdf.PDFGetUnit(), "cm");
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 1);
    EXPECT_EQ(pdf.PDFGetCellMargin(), 3);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 841.89);
    EXPECT_EQ(pdf.sizeIndex(), 1);
    EXPECT_EQ(pdf.PDFGetZoomMode(), 0);
    // No document has been begun yet, and the page count says so with -1 rather than 0.
    EXPECT_EQ(pdf.PDFNbPage(), -1);
    EXPECT_EQ(pdf.afmFonts().size(), 14); // the program folder's Fonts, loaded by PDFInit
}

// The checks run on one writer and build on each other: each page size read here depends on the
// format and orientation calls before it. Wrong values fall back to a default and leave a notice,
// while a number too large for its setting throws.
TEST(PdfSettings, SettersAndTheirMessages)
{
    MsgBoxResponder boxes;
    ZeltPDF pdf;
    pdf.PDFSetUnit(0);
    EXPECT_EQ(pdf.PDFGetUnit(), "pt");
    pdf.PDFSetUnit(7);
    EXPECT_EQ(pdf.PDFGetUnit(), "cm");
    // Told back to the caller, never in a box of the writer's own.
    ASSERT_EQ(pdf.notices().size(), 1);
    EXPECT_EQ(pdf.notices()[0].title, "Error in measurement unit - OMBRIX");
    EXPECT_EQ(pdf.notices()[0].text, "Incorrect Unit of Measure : 7.\r\nUsing centimeter ");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    pdf.PDFFormatPage(4);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    // After an orientation call the size reads back in whole points: 595.28 becomes 595 and the
    // height 842.
    pdf.PDFOrientation(1);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 842);
    pdf.PDFOrientation(0);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 842);
    EXPECT_EQ(pdf.pageOrientation(), "l");
    pdf.PDFOrientation(0); // exchanged back, the mark stays
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595);
    EXPECT_EQ(pdf.pageOrientation(), "l");
    // An unknown format brings back A4 with its decimals, 595.28, and not the whole 595 left by
    // the orientation calls.
    pdf.PDFFormatPage(9);
    EXPECT_EQ(pdf.notices().last().text, "Format page set incorrectly : 9.\r\nFormat page set to A4.");
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    pdf.PDFFormatPage(300, 400);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 300);
    pdf.PDFSetLayoutMode(5);
    EXPECT_EQ(pdf.PDFGetLayoutMode(), 0);
    EXPECT_EQ(pdf.notices().last().title, "Layout Mode - OMBRIX");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // With -1 for the last two margins, the right one reads back as the first argument, 10, and
    // the bottom one as the second, 20.
    pdf.PDFSetMargins(10, 20, -1, -1);
    EXPECT_EQ(pdf.PDFGetRightMargin(), 10);
    EXPECT_EQ(pdf.PDFGetBottomMargin(), 20);
    // A margin is kept as a whole number with halves going to even, so 2.5 gives 2.
    pdf.PDFSetLeftMargin(2.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 2);
    EXPECT_THROW(pdf.PDFSetLeftMargin(1e6), VbError);
    pdf.PDFFileName(QStringLiteral("/nulle/part/x.pdf"));
    EXPECT_EQ(pdf.PDFGetFileName(), "/nulle/part/x.pdf");
}

// The style is read digit by digit: 1 is italic, 2 bold and 3 underline, and their order does not
// matter, since 12 and 21 both give bold with italic. Times names its slanted faces Italic;
// Courier says Oblique.
TEST(PdfFonts, SetFontNames)
{
    MsgBoxResponder boxes;
    ZeltPDF pdf;
    auto name = [&](int f, int size, int style) {
        pdf.PDFSetFont(f, size, style);
        return pdf.fontName();
    };
    EXPECT_EQ(name(2, 12, 0), "Times-Roman");
    EXPECT_EQ(name(2, 12, 1), "Times-Italic");
    EXPECT_EQ(name(2, 12, 12), "Times-BoldItalic");
    EXPECT_EQ(name(0, 10, 2), "Helvetica-Bold");
    EXPECT_EQ(name(1, 9, 21), "Courier-BoldOblique");
    EXPECT_FALSE(pdf.isUnderline());
    // Underline is a flag beside the font, so style 3 leaves the name plain. Font 3 gives
    // Helvetica without a notice, unlike font 6 below.
    EXPECT_EQ(name(3, 10, 3), "Helvetica");
    EXPECT_TRUE(pdf.isUnderline());
    EXPECT_TRUE(pdf.notices().isEmpty());
    QStringList told;
    // The lambda holds a reference to the list, which must live as long as the writer may still
    // call it.
    pdf.setTeller([&told](const ZeltPDF::Notice &n) { told << n.title; });
    EXPECT_EQ(name(6, 10, 0), "Helvetica");
    EXPECT_EQ(pdf.fontSize(), 10);
    ASSERT_EQ(pdf.notices().size(), 1);
    EXPECT_EQ(pdf.notices()[0].title, "Nom de la police - OMBRIX");
    EXPECT_EQ(pdf.notices()[0].text, "Nom de police choisi incorrect : 6.\r\nsélection de la police Helvetica.");
    EXPECT_EQ(told, QStringList{"Nom de la police - OMBRIX"}); // handed to the caller's teller
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// AFM widths are thousandths of the font size. A Courier letter is 600 wide, so "AB" at 9 points
// measures 2 x 600 x 9 / 1000 = 10.8. Measuring at size 1000 below gives the raw AFM width.
TEST(PdfFonts, WidthsByGlyphName)
{
    ZeltPDF pdf;
    pdf.PDFLoadAfm(fontsFolder());
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("AB"), QStringLiteral("Courier"), 9), 10.8);
    // Accented letters, the curly apostrophe, the no-break space and the Euro sign are measured
    // through their WinAnsi glyph names (the AFM lists most of them without a code).
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("é"), QStringLiteral("Helvetica"), 1000), 556);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("œ"), QStringLiteral("Helvetica"), 1000), 944);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("\u2019"), QStringLiteral("Helvetica"), 1000), 222);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("\u00A0"), QStringLiteral("Helvetica"), 1000), 278);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("€"), QStringLiteral("Helvetica"), 1000), 556);
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("ç"), QStringLiteral("Times-Roman"), 1000), 444);
    // A size of 0 measures with the current size and hands it back.
    pdf.PDFSetFont(1, 12, 0);
    QString font;
    int size = 0;
    // Font and size are passed as variables because the call fills them in: 600 x 12 / 1000 = 7.2
    // for the Courier set above.
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("A"), font, size), 7.2);
    EXPECT_EQ(font, "Courier");
    EXPECT_EQ(size, 12);
    // Written as a try block because the error number is checked too; FAIL is reached only if
    // nothing was thrown.
    try {
        pdf.PDFGetStringWidth(QStringLiteral("A"), QStringLiteral("Absente"), 10);
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST(PdfFonts, AfmParserIsRobust)
{
    EXPECT_FALSE(pdf::parseAfm("").ok);
    // The text ends right after WX, where a width should follow: the reader must refuse it instead
    // of reading on.
    EXPECT_FALSE(pdf::parseAfm("StartCharMetrics 1\nC 65 ; WX").ok);
    // The second glyph has code -1, so only its name eacute can place it, at E9. Its width 500.7
    // is cut to 500, not rounded to 501, and code 66, which is not listed, measures 0.
    const auto w = pdf::parseAfm("StartFontMetrics 4.1\nStartCharMetrics 2\nC 65 ; WX 600 ; N A ;\n"
                                 "C -1 ; WX 500.7 ; N eacute ;\nEndCharMetrics\n");
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.widths[65], 600);
    EXPECT_EQ(w.widths[0xE9], 500);
    EXPECT_EQ(w.widths[66], 0);
}

// The metrics and the folder's fonts are read once for the program, and read again when the file
// or the folder has changed: a writer made after a change measures with the new widths and lists
// the new fonts (the business cards make a writer for each card).
TEST(PdfFonts, MetricsChangedOnDiskAreReadAgain)
{
    QTemporaryDir dir;
    // ASSERT_TRUE needs a function returning void, and on failure it leaves just this lambda, not
    // the test.
    const auto writeAfm = [&dir](const QString &font, int widthOfA) {
        QFile f(dir.filePath(font + QStringLiteral(".afm")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("StartFontMetrics 4.1\nStartCharMetrics 1\nC 65 ; WX %1 ; N A ;\nEndCharMetrics\n")
                    .arg(widthOfA)
                    .toLatin1());
    };
    writeAfm(QStringLiteral("Essai"), 600);
    // A new writer for each measure, so that what is tested is the metrics shared between writers
    // and not the state of one of them.
    const auto widthOfA = [&dir] {
        ZeltPDF pdf;
        pdf.PDFLoadAfm(dir.path());
        return pdf.PDFGetStringWidth(QStringLiteral("A"), QStringLiteral("Essai"), 1000);
    };
    EXPECT_DOUBLE_EQ(widthOfA(), 600);
    // The second measure finds the file unchanged and must give the same width.
    EXPECT_DOUBLE_EQ(widthOfA(), 600);
    // 600 and 725 both have three digits, so the file's length cannot reveal the change.
    writeAfm(QStringLiteral("Essai"), 725); // same size, new widths
    EXPECT_DOUBLE_EQ(widthOfA(), 725);
    writeAfm(QStringLiteral("Autre"), 500);
    ZeltPDF pdf;
    pdf.PDFLoadAfm(dir.path());
    // The list holds the folder's two fonts and no longer the standard ones, in name order
    // although Essai was written first.
    EXPECT_EQ(pdf.afmFonts(), QStringList({QStringLiteral("Autre"), QStringLiteral("Essai")}));
    EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(QStringLiteral("A"), QStringLiteral("Autre"), 1000), 500);
}

// A missing folder is an error, whereas an existing folder without metrics keeps the fonts already
// listed.
TEST(PdfFonts, FolderListingAndErrors)
{
    ZeltPDF pdf;
    EXPECT_THROW(pdf.PDFLoadAfm(QStringLiteral("/dossier/absent")), VbError);
    QTemporaryDir empty;
    const QStringList before = pdf.afmFonts();
    pdf.PDFLoadAfm(empty.path()); // no AFM file: nothing changes
    EXPECT_EQ(pdf.afmFonts(), before);
}

TEST_F(Page, TextOutExactLines)
{
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFTextOut(QStringLiteral("Page 1"), 20, 30);
    // The font's resource name is its place in the list counted from 1, computed here so that the
    // test does not depend on the order of the fonts.
    const int f = int(pdf.afmFonts().indexOf("Helvetica")) + 1;
    // The left margin of 1 is added to x, 20 + 1 = 21, and y is turned round because PDF counts
    // from the bottom of the page: 841.89 - 30 = 811.89.
    EXPECT_EQ(content(), "q 0 g \r\n%DEBUT_TEXT/%\r\nBT\r\n21.00 811.89 Td\r\n/F" + QByteArray::number(f)
                             + " 10.00 Tf\r\n(Page 1) Tj\r\nET\r\nQ\r\n%FIN_TEXT/%\r\n");
    // The position moves down by the font size: 30 + 10.
    EXPECT_DOUBLE_EQ(pdf.curY(), 40);
    // x = 0 and y = 0 continue after the previous text, one size lower.
    const double width = pdf.PDFGetStringWidth(QStringLiteral("(a)\\"));
    take();
    pdf.PDFTextOut(QStringLiteral("(a)\\"), 20, 30);
    pdf.PDFTextOut(QStringLiteral("suite"), 0, 0);
    EXPECT_TRUE(content().contains("(\\(a\\)\\\\) Tj\r\n")) << content().toStdString();
    // The second text starts where the first ended: margin 1, its x of 20, then its width. Its y
    // is the 40 reached before, 841.89 - 40 = 801.89.
    EXPECT_TRUE(content().contains(pdf::number(1 + 20 + width, 2) + " 801.89 Td"));
}

TEST_F(Page, TextSizeZeroRotationUnderline)
{
    // Size 0 is replaced by 10 when text is put out.
    pdf.PDFSetFont(0, 0, 0);
    pdf.PDFTextOut(QStringLiteral("x"), 20, 30);
    EXPECT_TRUE(content().contains(" 10.00 Tf"));
    EXPECT_EQ(pdf.PDFTextHeight(), 10);
    take();
    // The rotation serves one text only. The first is placed by a matrix with cosine 0 and sine 1,
    // its x staying 20 without the margin; the next goes back to a plain Td at 20 + 1 and 841.89 -
    // 60.
    pdf.PDFSetRotation(90);
    pdf.PDFTextOut(QStringLiteral("tourné"), 20, 30);
    pdf.PDFTextOut(QStringLiteral("droit"), 20, 60);
    const QByteArray c = take();
    EXPECT_TRUE(c.contains("0.00000 1.00000 -1.00000 0.00000 20.00 811.89 Tm\r\n")) << c.toStdString();
    EXPECT_TRUE(c.contains("21.00 781.89 Td\r\n"));
    // Underline: 100 points of text without spaces give a rectangle 100 wide and -0.20 high.
    pdf.PDFSetMargins(10, 1, -1, -1);
    pdf.PDFSetFont(1, 10, 3); // Courier: 6 points a letter
    pdf.PDFTextOut(QStringLiteral("aaaaaaaaaaaaaaaaa"), 20, 30); // 17 letters: 102 points
    const QByteArray u = take();
    // With a left margin of 10, the rectangle starts at 20 + 10 = 30.
    EXPECT_TRUE(u.contains("ET\r\n30.00 ")) << u.toStdString();
    EXPECT_TRUE(u.contains(" 102.00 -0.20 re f\r\nQ\r\n")) << u.toStdString();
    // The underline ends with the text it was set for.
    EXPECT_FALSE(pdf.isUnderline());
}

// Draw mode 0 strokes (s), 1 fills (f) and 2 does both (B). Shapes take x without the left margin,
// unlike text, and y from the top of the page: 841.89 - 20 = 821.89, with a negative height so
// that the rectangle goes down.
TEST_F(Page, RectangleLinesAndColours)
{
    pdf.PDFDrawRectangle(10, 20, 100, 50);
    EXPECT_EQ(content(), "%DEBUT_RECT/%\r\n0 G\r\n\r\n10.00 821.89 100.00 -50.00 re s\r\n0.57 w S\r\n%FIN_RECT/%\r\n");
    EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 1.000 1.000 rg"); // white after a rectangle
    take();
    pdf.PDFSetDrawMode(1);
    pdf.PDFDrawRectangle(10, 20, 100, 50);
    EXPECT_TRUE(take().contains("%DEBUT_RECT/%\r\n0 g\r\n\r\n10.00 821.89 100.00 -50.00 re f\r\n"));
    pdf.PDFSetDrawMode(2);
    pdf.PDFSetLineStyle(1);
    pdf.PDFDrawRectangle(10, 20, 100, 50);
    EXPECT_TRUE(take().contains("%DEBUT_RECT/%\r\n0 g\r\n0 G\r\n[16 8 ] 0 d\r\n10.00 821.89 100.00 -50.00 re B\r\n"));
    // The blue set for lines comes back as the fill colour of the rectangle drawn after the line.
    pdf.PDFSetLineColor(0, 0, 255);
    pdf.PDFDrawLineHor(0, 10, 50);
    pdf.PDFSetDrawMode(1);
    pdf.PDFDrawRectangle(1, 2, 3, 4);
    EXPECT_TRUE(take().contains("%DEBUT_RECT/%\r\n0.000 0.000 1.000 rg\r\n"));
    pdf.PDFDrawEllipse(10, 10, 20, 0);
    EXPECT_TRUE(take().contains(" w h f\r\n"));
    pdf.PDFSetDrawMode(0);
    pdf.PDFSetLineStyle(0);
    // Three points give four path steps, since the first point is repeated to close the outline.
    // The third lies at 841.89 - 10 = 831.89.
    pdf.PDFDrawPolygon({0, 0, 10, 0, 10, 10});
    EXPECT_TRUE(take().contains("%DEBUT_POLY/%\r\n[] 0 d\r\n0.00 841.89 m\r\n10.00 841.89 l\r\n10.00 831.89 l\r\n"
                                "0.00 841.89 l\r\n0.57 w s\r\n%FIN_POLY/%\r\n"));
    // Coordinates go in pairs, so an odd count throws.
    EXPECT_THROW(pdf.PDFDrawPolygon({0, 0, 10}), VbError);
    take();
    pdf.PDFDrawLine(50, 80, 10, 20);
    // The current position becomes the first pair given to the line, not the last.
    EXPECT_EQ(pdf.curX(), 50);
    EXPECT_EQ(pdf.curY(), 80);
    pdf.PDFSetUnit(1);
    pdf.PDFSetLineStyle(1);
    pdf.PDFDrawLine(0, 0, 1, 1);
    // The dash lengths follow the unit: 16 and 8 in points become 45 and 22 here.
    EXPECT_TRUE(content().contains("[45 22 ] 0 d"));
}

// A colour may be a "#RRGGBB" text, one number with red in the low byte, or three components. Each
// component is divided by 255: hex 80 is 128, giving 0.502. Text colours end in rg, the fill
// operator, and line colours in RG, the stroke operator.
TEST(PdfColours, ThreeFormsAndMessages)
{
    MsgBoxResponder boxes;
    ZeltPDF pdf;
    pdf.PDFSetTextColor(QStringLiteral("#00FF00"));
    EXPECT_EQ(pdf.PDFGetTextColor(), "0.000 1.000 0.000 rg");
    pdf.PDFSetTextColor(255.0);
    EXPECT_EQ(pdf.PDFGetTextColor(), "1.000 0.000 0.000 rg");
    pdf.PDFSetTextColor(0, 0, 255);
    EXPECT_EQ(pdf.PDFGetTextColor(), "0.000 0.000 1.000 rg");
    pdf.PDFSetLineColor(QStringLiteral("#FF8000"));
    EXPECT_EQ(pdf.PDFGetLineColor(), "1.000 0.502 0.000 RG");
    // A text that is no hex colour falls back to black with a notice, but one starting with # and
    // holding bad digits throws, as does a negative number.
    pdf.PDFSetTextColor(QStringLiteral("rouge"));
    EXPECT_EQ(pdf.PDFGetTextColor(), "0.000 0.000 0.000 rg");
    ASSERT_EQ(pdf.notices().size(), 1);
    EXPECT_EQ(pdf.notices()[0].title, "Text Color OMBRIX");
    EXPECT_EQ(pdf.notices()[0].text, "Invalid HTMl color setrouge.\r\nSet color to  black.");
    EXPECT_THROW(pdf.PDFSetDrawColor(QStringLiteral("#GG0000")), VbError);
    EXPECT_THROW(pdf.PDFSetDrawColor(-5.0), VbError);
    pdf.PDFSetLineStyle(5);
    EXPECT_EQ(pdf.notices().last().text, "Line style set incorrectly : 5.\r\nLine style set to solid.");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Page, CellsEdgeCases)
{
    MsgBoxResponder boxes;
    pdf.PDFSetFont(0, 10, 0);
    // Each digit names a side, 4 for left and 5 for right. The sides are always kept in the order
    // L, R, T, B, and 7 names none, which leaves the border empty.
    pdf.PDFSetBorder(45);
    EXPECT_EQ(pdf.border(), "LR");
    pdf.PDFSetBorder(7);
    EXPECT_EQ(pdf.border(), "");
    pdf.PDFSetBorder(2345);
    EXPECT_EQ(pdf.border(), "LRTB");
    pdf.PDFSetAlignement(3);
    EXPECT_EQ(pdf.PDFGetAlignement(), "Left");
    pdf.PDFSetAlignement(9);
    EXPECT_EQ(pdf.notices().last().text, "Invalid alignment set. : 9.\r\nUsing left alignment.");
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(pdf.alignment(), "L");

    // A single-line cell, border 0, fill on, text " ", at x = 10.
    pdf.PDFSetBorder(0);
    pdf.PDFSetFill(true);
    // The box starts one cell margin to the left of the given x: 10 - 3 = 7. Its top is 841.89 -
    // 20 = 821.89.
    pdf.PDFCell(QStringLiteral(" "), 10, 20, 100, 15);
    QByteArray c = take();
    EXPECT_TRUE(c.startsWith("%DEBUT_CELL/%\r\n0 G\r\n0 g\r\n7.00 821.89 100.00 -15.00 re f\r\r\nq 0 g \r\nBT\r\n")) << c.toStdString();
    EXPECT_TRUE(c.contains("13.00 "));
    EXPECT_FALSE(c.contains(" w\r\n"));
    EXPECT_EQ(pdf.border(), "0");
    // The same with an empty border: a line-width line before the fill.
    pdf.PDFSetBorder(7);
    pdf.PDFCell(QStringLiteral(" "), 10, 20, 100, 15);
    EXPECT_TRUE(take().contains("0 g\r\n0.57 w\r\n7.00 821.89 100.00 -15.00 re f\r\r\n"));
    pdf.PDFSetFill(false);
    // Border 1 on one line: the four segments L, T, R, B, never a stroked "re".
    pdf.PDFSetBorder(1);
    pdf.PDFCell(QStringLiteral("abc"), 10, 20, 100, 15);
    c = take();
    // The right edge is 7 + 100 = 107 and the bottom 821.89 - 15 = 806.89. The exact bytes matter,
    // lone \r included.
    EXPECT_TRUE(c.contains("0.57 w\r\n7.00 821.89 m 7.00 806.89 l S\r7.00 821.89 m 107.00 821.89 l S \r"
                           "107.00 821.89 m 107.00 806.89 l S \r7.00 806.89 m 107.00 806.89 l S \r\r\n"))
        << c.toStdString();
    // Two lines with border 1: L R T, then L R B.
    pdf.PDFSetBorder(1);
    // The text is too wide for 40 points and breaks at the space. Both lines share one cell block,
    // and three segments each make 6, with no rule drawn between them.
    pdf.PDFCell(QStringLiteral("mot suivant"), 10, 20, 40, 15);
    c = take();
    EXPECT_EQ(c.count("%DEBUT_CELL/%"), 1);
    EXPECT_EQ(c.count("BT\r\n"), 2);
    EXPECT_EQ(c.count(" l S"), 6);
    // Right alignment: 30 points of text in 100 points, cell margin 3: dx = 67.
    pdf.PDFSetFont(1, 10, 0); // Courier: "abcde" is 30 points
    pdf.PDFSetAlignement(2);
    pdf.PDFCell(QStringLiteral("abcde"), 10, 20, 100, 15);
    // The offset is the cell width less the text and one margin, 100 - 30 - 3 = 67, counted from
    // the box's left edge at 7.
    EXPECT_TRUE(take().contains(pdf::number(7 + 67, 2) + " "));
    // Justified: a Tw line per line and a final "0 Tw".
    pdf.PDFSetAlignement(3);
    pdf.PDFCell(QStringLiteral("deux mots"), 10, 20, 200, 15);
    c = take();
    // The text fits on one line, so the two are its own spacing and the closing reset, without
    // which later text would stay spread.
    EXPECT_EQ(c.count(" Tw\r\n"), 2);
    EXPECT_TRUE(c.endsWith("0 Tw\r\n%FIN_CELL/%\r\n"));
    // A word wider than the cell is cut; a single character wider than the cell stands alone.
    pdf.PDFSetAlignement(1);
    // Sixteen Courier letters at 10 points take 96 points, more than the 40 of the cell, and there
    // is no space to break at.
    pdf.PDFCell(QStringLiteral("abcdefghijklmnop"), 10, 20, 40, 15);
    EXPECT_GE(take().count("BT\r\n"), 2);
    // Here size 0 is not replaced by 10 as it is for PDFTextOut: the cell throws.
    pdf.PDFSetFont(0, 0, 0);
    EXPECT_THROW(pdf.PDFCell(QStringLiteral("x"), 0, 0, 10, 10), VbError);
}
