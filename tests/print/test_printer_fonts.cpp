/*
 * Follows a font record from its stored XML to the canvas: readPrinterFonts collects the PRINTFont
 * elements in document order, and PRINT_Police_Imprimante picks one by its zero-based index and
 * sets the canvas's font and colour. Decoder_Police goes from a label, with its parts separated by
 * semicolons, to the separate name, size and style values, and fontLabel goes the other way. A
 * RecordingCanvas stands in for the printer, so the chosen font can be read back.
 */
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/toolkit/RecordingCanvas.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::print;

namespace {
QString fontXml(const QString &name, const QString &size, const QString &bold, const QString &italic,
                const QString &color)
{
    // This form of arg fills all five places in one pass, so a value holding a percent sign and a
    // digit is not filled again. The "&" of a colour such as &H000000FF& must be escaped, or the
    // text would not parse as XML.
    return QStringLiteral("<PRINTFont PRINTFontName=\"%1\"><PRINTFontSize>%2</PRINTFontSize>"
                          "<PRINTFontBold>%3</PRINTFontBold><PRINTFontItalic>%4</PRINTFontItalic>"
                          "<PRINTFontColor>%5</PRINTFontColor></PRINTFont>")
        .arg(name, size, bold, italic, QString(color).replace(QLatin1Char('&'), QStringLiteral("&amp;")));
}

// Six records as a board holds them, with other elements standing between them.
QDomDocument boardFonts()
{
    QString xml = QStringLiteral("<DONNEES><PARAMETRES><PRINT><PRINTOptions><PRINTLogo PRINTLogo_Path=\"\"/>");
    xml += fontXml("MS Sans Serif", "24", "0", "0", "&H000000FF&");
    xml += fontXml("Tahoma", "8,25", "1", "0", "0");
    xml += QStringLiteral("<PRINTOption PRINTOptionValue=\"1\"/>");
    xml += fontXml("Arial", "8.25", "-1", "True", "255");
    xml += fontXml("Verdana", "6", "0", "1", "&H0000C000&");
    xml += QStringLiteral("<Other/>");
    xml += fontXml("Tahoma", "14", "0", "0", "49152");
    xml += fontXml("Tahoma", "12", "1", "1", "&H00FF0000&");
    xml += QStringLiteral("</PRINTOptions></PRINT></PARAMETRES></DONNEES>");
    QDomDocument doc;
    EXPECT_TRUE(bool(doc.setContent(xml)));
    return doc;
}
} // namespace

TEST(PrinterFonts, DecodeLabels)
{
    struct Case {
        const char *label;
        const char *name, *size, *bold, *italic;
        bool ok;
    } cases[] = {
        {"Arial ; 10 ; Gras italique", "Arial", "10", "1", "1", true},
        {"Arial;10;Gras italique", "Arial", "10", "1", "1", true},
        {"Tahoma ; 8,25 ; Standard", "Tahoma", "8,25", "0", "0", true},
        {"Tahoma ; 12 ; Italique", "Tahoma", "12", "0", "1", true},
        {"Tahoma ; 12 ; Gras", "Tahoma", "12", "1", "0", true},
        // An unknown style word (case matters) leaves bold and italic as they came in.
        {"Tahoma ; 9 ; gras", "Tahoma", "9", "x", "y", true},
        // Fewer than two ";": the name alone is set with one, nothing with none.
        {"Tahoma ; 9", "Tahoma", "s", "x", "y", false},
        {"Tahoma", "n", "s", "x", "y", false},
    };
    for (const Case &c : cases) {
        // The starting values are ones that no label here yields, so an output left alone shows:
        // "Tahoma ; 9" sets the name but leaves the size at "s".
        QString name = QStringLiteral("n"), size = QStringLiteral("s"), bold = QStringLiteral("x"),
                italic = QStringLiteral("y");
        EXPECT_EQ(Decoder_Police(QString::fromUtf8(c.label), name, size, bold, italic), c.ok) << c.label;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.label;
        EXPECT_EQ(size, QString::fromUtf8(c.size)) << c.label;
        EXPECT_EQ(bold, QString::fromUtf8(c.bold)) << c.label;
        EXPECT_EQ(italic, QString::fromUtf8(c.italic)) << c.label;
    }
    EXPECT_EQ(fontLabel(QStringLiteral("Arial"), QStringLiteral("10"), true, true), QStringLiteral("Arial ; 10 ; Gras italique"));
}

TEST(PrinterFonts, RecordsAreReadInDocumentOrderWithTheirStoredForms)
{
    const PrinterFontSet fonts = readPrinterFonts(boardFonts());
    ASSERT_EQ(fonts.size(), 6);
    EXPECT_EQ(fonts.at(3).name, QStringLiteral("Verdana")); // the address font, whatever stands between
    EXPECT_EQ(fonts.at(1).size, 8);                          // "8,25" reads as 8
    // A decimal point is read, unlike the comma above, where reading stops at 8.
    EXPECT_FLOAT_EQ(float(fonts.at(2).size), 8.25f);
    EXPECT_FALSE(fonts.at(2).bold); // "-1" is not bold
    EXPECT_FALSE(fonts.at(2).italic); // "True" is not italic
    EXPECT_TRUE(fonts.at(5).bold);
    EXPECT_EQ(fonts.at(0).color, 255);
    EXPECT_EQ(fonts.at(3).color, fonts.at(4).color); // "&H0000C000&" and "49152": the same green
    // Red sits in the lowest byte, then green, then blue: 49152 is 192 * 256, hence green 192.
    EXPECT_EQ(colorFromNumber(fonts.at(4).color), QColor(0, 192, 0));
    EXPECT_EQ(colorFromNumber(fonts.at(5).color), QColor(0, 0, 255));
}

TEST(PrinterFonts, SelectingARecordSetsTheCanvasFontAndColour)
{
    const PrinterFontSet fonts = readPrinterFonts(boardFonts());
    RecordingCanvas canvas;
    PRINT_Police_Imprimante(canvas, fonts, 5, false);
    EXPECT_EQ(canvas.font().name, QStringLiteral("Tahoma"));
    EXPECT_EQ(canvas.font().size, 12);
    EXPECT_TRUE(canvas.font().bold);
    EXPECT_TRUE(canvas.font().italic);
    EXPECT_EQ(canvas.foreColor(), QColor(0, 0, 255));

    // "Niveau de gris": black, also for a red record.
    PRINT_Police_Imprimante(canvas, fonts, 0, true);
    EXPECT_EQ(canvas.foreColor(), QColor(Qt::black));
    // The grey choice changes the canvas colour and not the record, so the record's red is back
    // once the choice is off.
    PRINT_Police_Imprimante(canvas, fonts, 0, false);
    EXPECT_EQ(canvas.foreColor(), QColor(255, 0, 0));
}

TEST(PrinterFonts, MissingRecordOrChildIsAnError)
{
    const PrinterFontSet fonts = readPrinterFonts(boardFonts());
    RecordingCanvas canvas;
    try {
        // Six records have the indexes 0 to 5, so 6 is the first one past the end.
        PRINT_Police_Imprimante(canvas, fonts, 6, false);
        FAIL() << "record 6 does not exist";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbError::SubscriptOutOfRange);
    }
    QDomDocument doc;
    ASSERT_TRUE(bool(doc.setContent(QStringLiteral("<P><PRINTFont PRINTFontName=\"Arial\"><PRINTFontSize>10</PRINTFontSize></PRINTFont></P>"))));
    // This record lacks its bold, italic and colour children. Reading and selecting stand in one
    // expression, so either of them may be the one that throws.
    EXPECT_THROW(PRINT_Police_Imprimante(canvas, readPrinterFonts(doc), 0, false), VbError);
}
