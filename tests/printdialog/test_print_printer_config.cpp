// What the board keeps of the printer set-up, the rules of the set-up window's lists and copies
// box, and the alignment offsets in the settings file.
#include "PrintBoardFixture.h"
#include "outputs/print/dialog/PrinterConfig.h"

#include <gtest/gtest.h>

using namespace ombrix::printdialog;
using printfixture::PrintBoard;

TEST(PrinterConfig, QualityEntriesAndTheValuesThatSelectThem)
{
    ASSERT_EQ(qualityEntries(), (QStringList{QStringLiteral("Qualité brouillon"), QStringLiteral("Qualité inférieure"),
                                             QStringLiteral("Qualité moyenne"), QStringLiteral("Qualité supérieure")}));
    // Each entry is selected by a positive resolution or by a negative code, so 300 and -2 both
    // mean entry 1. A value of 0 selects the highest quality, and a number that is not in the
    // table selects nothing, -1.
    const struct {
        int value;
        int index;
    } cases[] = {{150, 0}, {-1, 0}, {300, 1}, {-2, 1}, {600, 2}, {-3, 2}, {1200, 3}, {-4, 3}, {0, 3}, {720, -1}, {-5, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(qualityIndex(c.value), c.index) << c.value;
    // Whichever of its possible values an entry is stored as, that value must lead back to the
    // same entry. No selection is stored as 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qualityIndex(qualityValue(i)), i);
    EXPECT_EQ(qualityValue(-1), 0);
    // A missing or zero quality is read as 1200, in line with 0 selecting the last entry above;
    // blanks around the number do not matter.
    EXPECT_EQ(storedQuality(QStringLiteral("0")), 1200);
    EXPECT_EQ(storedQuality(QString()), 1200);
    EXPECT_EQ(storedQuality(QStringLiteral(" 300 ")), 300);
}

TEST(PrinterConfig, PaperEntriesReadBackTheirCode)
{
    EXPECT_EQ(paperEntry(9), QStringLiteral("9 : A4 (21 x 29,7 cm)"));
    EXPECT_EQ(paperEntryCode(paperEntry(9)), 9);
    EXPECT_EQ(paperEntryCode(paperEntry(11)), 11);
    // The code is the number before the first colon, so a paper name may itself contain colons. A
    // text that does not begin with a number gives 0.
    EXPECT_EQ(paperEntryCode(QStringLiteral(" 41 : x : y")), 41);
    EXPECT_EQ(paperEntryCode(QStringLiteral("A4")), 0);
    EXPECT_EQ(paperEntryCode(QString()), 0);
}

TEST(PrinterConfig, CopiesAreOneTo32767)
{
    // The two readings differ on purpose in strictness. A stored value is always made usable: "0"
    // and "abc" become 1, "32768" becomes 32767, "2.5" becomes 2. A typed value outside the range
    // or not a whole number is refused with 0, so that OK does not quietly print another count.
    // The eleven-digit case covers a number too large for 32 bits.
    const struct {
        const char *text;
        int stored; // as the board's value is read
        int typed;  // as the box's text is accepted on OK (0: refused)
    } cases[] = {{"", 1, 0},          {"0", 1, 0},     {"1", 1, 1},         {"10", 10, 10}, {" 12 ", 12, 12},
                 {"32767", 32767, 32767}, {"32768", 32767, 0}, {"99999999999", 32767, 0}, {"-3", 1, 0},
                 {"abc", 1, 0},       {"2.5", 2, 0}};
    for (const auto &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(storedCopies(t), c.stored) << c.text;
        EXPECT_EQ(copiesFromText(t), c.typed) << c.text;
    }
}

TEST(PrinterConfig, TheCopiesBoxDropsTheRefusedCharacterOnly)
{
    // "1", "a", "2" typed: the "a" is taken out where it stood and the caret goes there.
    FilteredText f = filterCopiesText(QStringLiteral("1a"), QLatin1Char('a'));
    EXPECT_EQ(f.text, QStringLiteral("1"));
    EXPECT_EQ(f.caret, 1);
    // Only the first "a" goes and the later one stays: one call answers one typed character and
    // does not clean the whole text.
    f = filterCopiesText(QStringLiteral("1a2a"), QLatin1Char('a'));
    EXPECT_EQ(f.text, QStringLiteral("12a"));
    // A control key whose character never reaches the text leaves it as it is.
    f = filterCopiesText(QStringLiteral("12"), QChar(8));
    EXPECT_EQ(f.text, QStringLiteral("12"));
    // A caret of -1 means that nothing was removed and the caret need not move.
    EXPECT_EQ(f.caret, -1);
}

TEST(PrinterConfig, TheSetUpGoesToItsOwnElementsAndTheSharedRecords)
{
    PrintBoard b;
    // These three values are noted before the write because they sit next to what it changes: two
    // records of the same PRINTOption series and a copies element that the set-up does not use.
    const QString check0 = b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 0);
    const QString check1 = b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 1);
    const QString copiesElement = b.text(QStringLiteral("PRINTCopies"));
    StoredPrinterSetup s = readPrinterSetup(b.doc);
    EXPECT_EQ(s.deviceName, QStringLiteral("OmbrixTest"));
    s.deviceName = QStringLiteral("Bureau");
    s.quality = QStringLiteral("300");
    s.paperSize = QStringLiteral("11");
    s.orientation = QStringLiteral("1");
    s.colour = QStringLiteral("1");
    s.copies = QStringLiteral("7");
    // Colour and copies have no elements of their own here; they go into the PRINTOption records
    // at fixed positions, which the print dialog reads as well.
    writePrinterSetup(b.doc, s);
    EXPECT_EQ(b.text(QStringLiteral("PRINTDeviceName")), QStringLiteral("Bureau"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTQuality")), QStringLiteral("300"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTPaperSize")), QStringLiteral("11"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTOrientation")), QStringLiteral("1"));
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), kOptionColour), QStringLiteral("1"));
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), kOptionCopies), QStringLiteral("7"));
    // The print dialog's check boxes and the configuration's own copies element stay.
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 0), check0);
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 1), check1);
    EXPECT_EQ(b.text(QStringLiteral("PRINTCopies")), copiesElement);
    // Reading back proves that both directions use the same record positions.
    const StoredPrinterSetup back = readPrinterSetup(b.doc);
    EXPECT_EQ(back.copies, QStringLiteral("7"));
    EXPECT_EQ(back.colour, QStringLiteral("1"));
}

TEST(PrinterConfig, AnOlderBoardGetsTheMissingRecordsAndElements)
{
    PrintBoard b;
    // Removing position 5 again and again keeps records 0 to 4 and drops the rest, including those
    // for colour and copies. Reading such a board gives empty texts, not an error.
    while (b.count(QStringLiteral("PRINTOption")) > 5)
        b.remove(QStringLiteral("PRINTOption"), 5);
    b.remove(QStringLiteral("PRINTQuality"));
    StoredPrinterSetup s = readPrinterSetup(b.doc);
    EXPECT_TRUE(s.copies.isEmpty());
    EXPECT_TRUE(s.quality.isEmpty());
    s.copies = QStringLiteral("4");
    s.quality = QStringLiteral("600");
    writePrinterSetup(b.doc, s);
    // A record is found by its position, so the write must first fill the gap up to the copies
    // record. It adds none beyond it.
    EXPECT_EQ(b.count(QStringLiteral("PRINTOption")), kOptionCopies + 1);
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), kOptionCopies), QStringLiteral("4"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTQuality")), QStringLiteral("600"));
}

TEST(PrinterConfig, OffsetsLiveInThePrintersSectionWithinPlusOrMinus254)
{
    PrintBoard b;
    const QString printer = QStringLiteral("OmbrixTest");
    // The two flags choose one of four keys in the printer's section: the first is true for
    // horizontal, the second true for portrait. So true, true is "Horizontal Portrait" and false,
    // false "Vertical Paysage". A key or section that is not there reads as 0.
    EXPECT_EQ(readOffset(b.iniPath, printer, true, true), 0);
    writeOffset(b.iniPath, printer, true, true, 5);
    writeOffset(b.iniPath, printer, false, false, -7);
    EXPECT_EQ(ombrix::LireINI(b.iniPath, printer, QStringLiteral("Horizontal Portrait")), QStringLiteral("5"));
    EXPECT_EQ(ombrix::LireINI(b.iniPath, printer, QStringLiteral("Vertical Paysage")), QStringLiteral("-7"));
    EXPECT_EQ(readOffset(b.iniPath, printer, true, true), 5);
    EXPECT_EQ(readOffset(b.iniPath, printer, false, false), -7);
    EXPECT_EQ(readOffset(b.iniPath, printer, true, false), 0);
    EXPECT_EQ(readOffset(b.iniPath, QStringLiteral("Autre"), true, true), 0);
    // A value edited by hand beyond the range is shown at its end; one written is brought into it.
    ombrix::EcrireINI(b.iniPath, printer, QStringLiteral("Vertical Portrait"), QStringLiteral("900"));
    EXPECT_EQ(readOffset(b.iniPath, printer, false, true), 254);
    // The limit is applied on writing as well as on reading, so -1000 reaches the file as -254.
    writeOffset(b.iniPath, printer, false, true, -1000);
    EXPECT_EQ(ombrix::LireINI(b.iniPath, printer, QStringLiteral("Vertical Portrait")), QStringLiteral("-254"));
    // A typed offset is read from its leading number, then rounded and limited. Halves go to the
    // even neighbour, 2.5 to 2 but 3.5 to 4, and a text without a number counts as 0.
    const struct {
        const char *text;
        int mm;
    } typed[] = {{"300", 254}, {"-300", -254}, {"12 mm", 12}, {"abc", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"-254", -254}};
    for (const auto &t : typed)
        EXPECT_EQ(typedOffset(QString::fromUtf8(t.text)), t.mm) << t.text;
}
