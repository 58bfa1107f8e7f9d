// The workbook readers: the same cases in .xlsx, .xls and .ods must read alike.
#include <QFileInfo>
#include <QFile>

#include "OfficeFixtures.h"
#include "platform/office/CellText.h"
#include "platform/office/ShownNumber.h"
#include "platform/office/Spreadsheet.h"

using namespace ombrix::office;
using office_test::workbooks;

namespace {
// Opens prepared workbooks through Spreadsheet and checks what it gives back, then checks the
// helpers that turn numbers and formats into French text. The workbook tests follow one path:
// open, then selectSheet, then questions to sheet(), with error() read after a refusal. Tables of
// cases drive the tests, and those that loop over this list hold each extension to the same
// expected values. Sheets, rows and columns are counted from 1.
const char *const kFormats[] = {".xlsx", ".xls", ".ods"};

// The text is UTF-8 and is decoded with fromUtf8 before it is compared. An empty text means that
// the cell must read as empty, not that the case is skipped.
struct CellCase {
    const char *book;
    int sheet, row, col;
    const char *text;
};

// Peak resident memory of this process in kB.
long peakKb()
{
    // The file is Linux's own account of the running process, so a child process is not counted in
    // the figure.
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    // From a line such as "VmHWM: 51200 kB", mid(6) drops the label, trimmed removes the padding,
    // and the first piece before a space is 51200.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

TEST(Spreadsheet, cellsReadAlikeInEveryFormat)
{
    // The "offset" cases guard positions: its first title stands at row 2, column 3, so a reader
    // that dropped the leading blank rows or columns would put "Nom" at row 1, column 1. Dates are
    // expected day first and decimals with a comma, without grouping: 1234567,25.
    const CellCase cases[] = {
        {"values", 1, 1, 1, "Nom"},
        {"values", 1, 1, 2, "Prénom"},
        {"values", 1, 2, 3, "Paris"},
        {"values", 1, 2, 4, "05/03/2024"},
        {"values", 1, 2, 5, "12"},
        {"values", 1, 3, 2, "Zoé"},
        {"values", 1, 3, 4, "31/12/1999"},
        {"values", 1, 3, 5, "3,5"},
        {"values", 1, 4, 1, "Œuvre € “x”"},
        {"values", 1, 4, 2, ""},
        {"values", 1, 4, 3, "l’école"},
        {"values", 1, 4, 5, "1234567,25"},
        {"offset", 1, 2, 3, "Nom"},
        {"offset", 1, 4, 4, ""},
        {"offset", 1, 5, 4, "Anne"},
        {"offset", 1, 1, 1, ""},
        {"sheets", 2, 3, 1, "Trois"},
        {"sheets", 1, 2, 1, "Un"},
        {"sheets", 3, 1, 1, "X"},
        {"wide", 1, 2, 28, "v28"},
    };
    // A new Spreadsheet is opened for each of the 20 cases in each of the 3 formats, so no result
    // can lean on a sheet selected by an earlier case.
    for (const char *ext : kFormats)
        for (const CellCase &c : cases) {
            Spreadsheet book;
            const QString path = workbooks() + QLatin1String(c.book) + QLatin1String(ext);
            // ASSERT rather than EXPECT: a failure here leaves the whole test, since the cell
            // checks below mean nothing without an open book and a selected sheet.
            ASSERT_TRUE(book.open(path)) << path.toStdString() << ": " << book.error().description.toStdString();
            ASSERT_TRUE(book.selectSheet(c.sheet)) << path.toStdString();
            // QString compares null and empty as equal, so a reader may return either one for a
            // blank cell.
            EXPECT_EQ(book.sheet().text(c.row, c.col), QString::fromUtf8(c.text))
                << path.toStdString() << " R" << c.row << "C" << c.col;
        }
    // Booleans: libfreexl gives an .xls boolean as the number it is stored as.
    const struct {
        const char *ext, *yes, *no;
    } booleans[] = {{".xlsx", "VRAI", "FAUX"}, {".ods", "VRAI", "FAUX"}, {".xls", "1", "0"}};
    // Booleans are kept out of the shared table because their expected text depends on the format.
    for (const auto &b : booleans) {
        Spreadsheet book;
        ASSERT_TRUE(book.open(workbooks() + QStringLiteral("values") + QLatin1String(b.ext)) && book.selectSheet(1));
        EXPECT_EQ(book.sheet().text(2, 6), QLatin1String(b.yes)) << b.ext;
        EXPECT_EQ(book.sheet().text(3, 6), QLatin1String(b.no)) << b.ext;
    }
}

TEST(Spreadsheet, sheetCountsAndMoves)
{
    struct MoveCase {
        const char *book;
        int sheets;
        // The start cell of the region, then the number of columns it must span, not the number of
        // its last column.
        int regionRow, regionCol, regionWidth; // CurrentRegion.Columns.Count
        // The start cell, then the column where the move must stop.
        int rightRow, rightCol, rightEnd;       // End(xlToRight).Column
        // Only a column is given, as the move starts from the bottom of the sheet. An empty column
        // must end at row 1.
        int upCol, upEnd;                       // End(xlUp).Row from row 65536
    };
    // In the first "offset" case the region starts at column 3 and is 3 wide, so it covers columns
    // 3 to 5 and the move right ends at 5. In "sheets" nothing is filled to the right of A1, so
    // the move runs on to kColumnHorizon.
    const MoveCase cases[] = {
        {"values", 1, 1, 1, 6, 1, 1, 6, 1, 4},
        {"offset", 1, 2, 3, 3, 2, 3, 5, 4, 5},
        {"offset", 1, 1, 1, 1, 2, 1, 3, 1, 1},       // A1 is empty and apart: itself; from A2 the next filled cell is C2
        {"sheets", 3, 1, 1, 1, 1, 1, kColumnHorizon, 1, 2},
        {"narrow", 1, 1, 1, 3, 1, 1, 3, 3, 3},
        {"wide", 1, 1, 1, 28, 1, 1, 28, 28, 2},
        {"header_only", 1, 1, 1, 3, 1, 1, 3, 1, 1},
    };
    for (const char *ext : kFormats)
        for (const MoveCase &c : cases) {
            Spreadsheet book;
            const QString path = workbooks() + QLatin1String(c.book) + QLatin1String(ext);
            ASSERT_TRUE(book.open(path)) << path.toStdString();
            EXPECT_EQ(book.sheetCount(), c.sheets) << path.toStdString();
            ASSERT_TRUE(book.selectSheet(1));
            EXPECT_EQ(book.sheet().currentRegionColumns(c.regionRow, c.regionCol), c.regionWidth) << path.toStdString();
            EXPECT_EQ(book.sheet().endRight(c.rightRow, c.rightCol), c.rightEnd) << path.toStdString();
            EXPECT_EQ(book.sheet().endUp(c.upCol), c.upEnd) << path.toStdString();
        }
}

TEST(Spreadsheet, badFilesGiveTheirErrorAndNothingElse)
{
    struct BadCase {
        const char *file;
        // In this table 53 goes with a file that is not there, and 1004 with one that is there but
        // cannot be read as a workbook.
        int number;
        const char *says; // a piece of the description
    };
    const BadCase cases[] = {
        {"missing.xlsx", 53, "introuvable"},
        {"garbage.xlsx", 1004, "endommagé"},
        {"text.xls", 1004, "n'est pas un classeur"},
        {"other.xlsx", 1004, "n'est pas un classeur"},
        {"cut.xlsx", 1004, "endommagé"},
        {"cut.xls", 1004, "endommagé"},
        {"protected.xlsx", 1004, "mot de passe"},
        {"protected.ods", 1004, "mot de passe"},
        // The XML reader's failure is told by its cause in French, never in the reader's words.
        {"entities.ods", 1004, "endommagé (entités XML trop volumineuses ou récursives)."},
        {"cut_content.ods", 1004, "endommagé (fichier tronqué)."},
        {"crossed.ods", 1004, "endommagé (balises mal imbriquées)."},
    };
    for (const BadCase &c : cases) {
        Spreadsheet book;
        // Damage may come to light in either step, and the test accepts both. After a failed open,
        // && skips selectSheet, so error() still holds what open reported.
        const bool opened = book.open(workbooks() + QLatin1String(c.file)) && book.selectSheet(1);
        EXPECT_FALSE(opened) << c.file;
        EXPECT_EQ(book.error().number, c.number) << c.file;
        EXPECT_TRUE(book.error().description.contains(QString::fromUtf8(c.says)))
            << c.file << ": " << book.error().description.toStdString();
        // A refusal must leave no cells behind, so a caller that overlooks the error cannot take a
        // partial sheet for a whole one.
        EXPECT_EQ(book.sheet().cellCount(), 0) << c.file;
        // The search also matches inside words: a French description containing "partage" would
        // fail on "tag". Keep this in mind when rewording the messages.
        for (const char *english : {"Entity", "entity", "expand", "Premature", "document.", "tag"})
            EXPECT_FALSE(book.error().description.contains(QLatin1String(english)))
                << c.file << ": " << book.error().description.toStdString();
    }
    // This workbook has 3 sheets, so 4 is the first number past the end. The file itself is sound:
    // open succeeds and only the selection fails.
    Spreadsheet book;
    ASSERT_TRUE(book.open(workbooks() + QStringLiteral("sheets.ods")));
    EXPECT_FALSE(book.selectSheet(4));
    EXPECT_EQ(book.error().number, 9);
}

TEST(Spreadsheet, aDamagedXlsThatMisleadsTheLibraryIsToldDamaged)
{
    // A string record whose length runs past its buffer: the library reads beyond its own memory
    // (a sanitizer build shows it) in a child process of its own; the program goes on, and the file
    // is either read or told damaged, never half read.
    const QString path = QStringLiteral(OFFICE_TEST_DATA "/string_overrun.xls");
    // Checked first so that an absent test file is reported as such, not as a wrong error number
    // further down.
    ASSERT_TRUE(QFileInfo::exists(path));
    // The second round shows that the first attempt left nothing behind that changes how the same
    // file is handled.
    for (int round = 0; round < 2; ++round) {
        Spreadsheet book;
        const bool ok = book.open(path) && book.selectSheet(1);
        // Both outcomes are accepted; only a refusal has details to check.
        if (!ok) {
            EXPECT_EQ(book.error().number, 1004);
            EXPECT_TRUE(book.error().description.contains(QStringLiteral("endommagé")))
                << book.error().description.toStdString();
            EXPECT_EQ(book.sheet().cellCount(), 0);
        }
    }
    // The reader is whole afterwards: a sound workbook reads as before.
    Spreadsheet sound;
    ASSERT_TRUE(sound.open(workbooks() + QStringLiteral("values.xls")) && sound.selectSheet(1));
    EXPECT_GT(sound.sheet().cellCount(), 0);
}

TEST(Spreadsheet, readOptionsKeepTheCellsAndLowerOnlyTheBounds)
{
    // In-process .xls reading (the fuzzing target's) reads the same cells as the child process;
    // lowered bounds make a sheet "too large" (error 7), never a half-read sheet.
    for (const char *ext : kFormats) {
        const QString path = workbooks() + QStringLiteral("values") + QLatin1String(ext);
        // Keeps the default options and serves as the reference for the in-process reading below.
        Spreadsheet child;
        ASSERT_TRUE(child.open(path) && child.selectSheet(1)) << ext;
        ReadOptions inProcess;
        inProcess.xlsInProcess = true;
        Spreadsheet here;
        // Options are set before open because the reading of the file already depends on them.
        here.setOptions(inProcess);
        ASSERT_TRUE(here.open(path) && here.selectSheet(1)) << ext;
        ASSERT_EQ(here.sheet().cellCount(), child.sheet().cellCount()) << ext;
        // The block goes one row past the last filled cell of column 1, which is in row 4, so
        // blanks are compared too. The cell counts above cover the rest of the sheet.
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                EXPECT_EQ(here.sheet().text(r, c), child.sheet().text(r, c)) << ext << " " << r << "," << c;

        // The first bound is one cell less than the sheet holds, the smallest lowering that must
        // be refused: a sheet of 20 cells would get a limit of 19. The second leaves the cell
        // limit at kMaxCells, so that only the limit on places can stop the reading.
        struct {
            int maxCells;
            qint64 maxPlaces;
        } const bounds[] = {{child.sheet().cellCount() - 1, 0}, {kMaxCells, 2}};
        for (const auto &b : bounds) {
            // The limit on places concerns .xls alone, so that case is skipped for the other
            // formats. The zero in the first case lets it run for all three.
            if (b.maxPlaces != 0 && QLatin1String(ext) != QLatin1String(".xls"))
                continue;
            ReadOptions low = inProcess;
            low.maxCells = b.maxCells;
            low.maxXlsPlaces = b.maxPlaces;
            Spreadsheet bounded;
            bounded.setOptions(low);
            // Opening must still succeed under lowered bounds; the refusal belongs to selectSheet.
            ASSERT_TRUE(bounded.open(path)) << ext;
            EXPECT_FALSE(bounded.selectSheet(1)) << ext;
            EXPECT_EQ(bounded.error().number, 7) << ext;
            EXPECT_EQ(bounded.sheet().cellCount(), 0) << ext;
        }
    }
}

TEST(Spreadsheet, hostileFilesStopWithinBoundedMemory)
{
    struct HostileCase {
        const char *file;
        bool readable;  // the sheet is read (cut at the horizon) rather than refused
        // Compared only when the sheet is refused, so the 0 in the readable cases is just a
        // filler.
        int number;     // the error otherwise
    };
    const HostileCase cases[] = {
        {"bomb.xlsx", false, 7},
        {"bomb_lying.xlsx", false, 1004}, // inflated only as far as it claims: found cut short
        {"wide_repeat.ods", false, 7},
        {"repeat.ods", true, 0},
        {"beyond.xlsx", true, 0},
    };
    // The peak never falls during the life of a process, so the difference below is growth above
    // whatever earlier tests had already reached. No .xls file is in the table: its child process
    // would not show in this figure.
    const long before = peakKb();
    for (const HostileCase &c : cases) {
        Spreadsheet book;
        const bool ok = book.open(workbooks() + QLatin1String(c.file)) && book.selectSheet(1);
        EXPECT_EQ(ok, c.readable) << c.file << ": " << book.error().description.toStdString();
        if (!c.readable) {
            EXPECT_EQ(book.error().number, c.number) << c.file;
        }
    }
    // peakKb counts in kB, so 400 * 1024 is 400 MB.
    EXPECT_LT(peakKb() - before, 400 * 1024) << "memory grew beyond 400 MB";

    // The repeated row fills the sheet down to the row horizon and no further; the row after the
    // million repeats lies beyond it and is not seen.
    Spreadsheet repeat;
    ASSERT_TRUE(repeat.open(workbooks() + QStringLiteral("repeat.ods")) && repeat.selectSheet(1));
    EXPECT_EQ(repeat.sheet().text(2, 1), QStringLiteral("Même"));
    EXPECT_EQ(repeat.sheet().text(kRowHorizon, 1), QStringLiteral("Même"));
    EXPECT_EQ(repeat.sheet().endUp(1), kRowHorizon);
    // The exact count also catches cells stored in places where the text and endUp checks above do
    // not look.
    EXPECT_EQ(repeat.sheet().cellCount(), kRowHorizon + 1);

    Spreadsheet beyond;
    ASSERT_TRUE(beyond.open(workbooks() + QStringLiteral("beyond.xlsx")) && beyond.selectSheet(1));
    // The horizon is inclusive: a cell on row kRowHorizon itself is still read.
    EXPECT_EQ(beyond.sheet().endUp(1), kRowHorizon);
    EXPECT_EQ(beyond.sheet().text(kRowHorizon, 1), QStringLiteral("Dernier"));
}

TEST(Spreadsheet, columnLetters)
{
    // Letters count in base 26 without a zero: 28 is 1 * 26 + 2, hence "AB", and 702 is 26 * 26 +
    // 26, hence "ZZ". The numbers on either side of the range, 0 and 703, give an empty text.
    const struct {
        int n;
        const char *letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {0, ""}, {703, ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(Lettre_Colonne_XLS(c.n), QLatin1String(c.letters)) << c.n;
        // The way back is tried only for real letters, since the empty text stands for both 0 and
        // 703 and has no single number to return to.
        if (c.letters[0]) {
            EXPECT_EQ(columnOfLetters(QLatin1String(c.letters)), c.n) << c.letters;
        }
    }
    // Only capital letters are accepted; anything else gives 0, which is no column.
    EXPECT_EQ(columnOfLetters(QStringLiteral("a")), 0);
    EXPECT_EQ(columnOfLetters(QStringLiteral("A1")), 0);
}

TEST(CellText, frenchForms)
{
    EXPECT_EQ(frenchNumber(3.5), QStringLiteral("3,5"));
    EXPECT_EQ(frenchNumber(-0.1), QStringLiteral("-0,1"));
    EXPECT_EQ(frenchNumber(1e20), QStringLiteral("1E+20"));
    // In binary the sum is slightly above 0.3 (0.30000000000000004), so the text must be rounded
    // to fewer digits than a double can show.
    EXPECT_EQ(frenchNumber(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(frenchSerial(45356, SerialKind::Date, false), QStringLiteral("05/03/2024"));
    // The fraction is the part of the day gone by: 0.5 is noon, and 0.75 is 18 hours.
    EXPECT_EQ(frenchSerial(45356.5, SerialKind::DateTime, false), QStringLiteral("05/03/2024 12:00:00"));
    EXPECT_EQ(frenchSerial(0.75, SerialKind::Time, false), QStringLiteral("18:00:00"));
    // The 1900 date system counts a 29 February 1900 that the calendar never had: 31 days of
    // January plus 29 make 60. Plain calendar arithmetic cannot produce this date, so it needs its
    // own handling.
    EXPECT_EQ(frenchSerial(60, SerialKind::Date, false), QStringLiteral("29/02/1900"));
    EXPECT_EQ(frenchSerial(1, SerialKind::Date, false), QStringLiteral("01/01/1900"));
    // The last argument switches to the 1904 system, where day 0 is the first of January 1904.
    EXPECT_EQ(frenchSerial(0, SerialKind::Date, true), QStringLiteral("01/01/1904"));
    // Ids 2 and 14 come with an empty code and must be known by id alone; the ids from 164 on are
    // judged by their code. Quoted text must not count as format letters: "day" holds a d and a y,
    // yet that format is Fixed. Decimals are the digits after the point, so 0.000 gives 3.
    const struct {
        int id;
        const char *code;
        NumberFormat::Kind kind;
        int decimals;
    } formats[] = {
        {0, "", NumberFormat::General, 0},          {2, "", NumberFormat::Fixed, 2},
        {14, "", NumberFormat::Date, 0},            {164, "dd/mm/yyyy", NumberFormat::Date, 0},
        {165, "[$-40C]d\\ mmmm\\ yyyy", NumberFormat::Date, 0}, {166, "hh:mm", NumberFormat::Time, 0},
        {167, "yyyy-mm-dd h:mm:ss", NumberFormat::DateTime, 0}, {168, "0.000", NumberFormat::Fixed, 3},
        {169, "0.0%", NumberFormat::Percent, 1},    {170, "\"day\" 0", NumberFormat::Fixed, 0},
        {171, "@", NumberFormat::Text, 0},
    };
    for (const auto &f : formats) {
        const NumberFormat got = classifyNumberFormat(f.id, QString::fromUtf8(f.code));
        EXPECT_EQ(got.kind, f.kind) << f.code;
        EXPECT_EQ(got.decimals, f.decimals) << f.code;
    }
}

// Numbers shown under their format codes as a spreadsheet set to French shows them.
TEST(CellText, numbersShownUnderTheirFormatCodes)
{
    // French thousands are parted by a no-break space, which looks like a plain space in a failure
    // message but does not compare equal to one.
    const QString nbsp(QChar(0x00A0));
    // Zeros pad but never cut: "00000" turns 123 into 00123 and leaves 1234567 whole. Sections
    // split by semicolons serve positive, negative and zero values, and the negative one brings
    // its own sign, so -3 under 0;(0) is (3). Bracketed hours run past a day: 1.5 * 24 is 36:00.
    // Next to seconds, mm means minutes: 0.5 / 24 of a day is 30:00.
    const struct {
        const char *code;
        double v;
        QString shown;
    } cases[] = {
        {"00000", 123, QStringLiteral("00123")},
        {"00000", 1234567, QStringLiteral("1234567")},
        {"0.00", 9, QStringLiteral("9,00")},
        {"0.00", -2.5, QStringLiteral("-2,50")},
        {"#,##0.00", 1234567.25, QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567,25")},
        {"0.0%", 0.953, QStringLiteral("95,3%")},
        {"0%", 1, QStringLiteral("100%")},
        {"\"Groupe \"0", 3, QString::fromUtf8("Groupe 3")},
        {"00\\ 00\\ 00\\ 00\\ 00", 612345678, QStringLiteral("06 12 34 56 78")},
        {"0;(0)", -3, QStringLiteral("(3)")},
        {"0.00;[Red]-0.00;\"néant\"", 0, QString::fromUtf8("néant")},
        {"0.00E+00", 12345, QStringLiteral("1,23E+04")},
        {"dd/mm/yyyy", 45356, QStringLiteral("05/03/2024")},
        {"d mmmm yyyy", 45356, QStringLiteral("5 mars 2024")},
        {"[$-40C]dddd d mmm yy", 45356, QString::fromUtf8("mardi 5 mars 24")},
        {"mmm-yy", 45292, QString::fromUtf8("janv.-24")},
        {"dd/mm/yyyy hh:mm", 45356.75, QStringLiteral("05/03/2024 18:00")},
        {"h:mm AM/PM", 0.75, QStringLiteral("6:00 PM")},
        {"[h]:mm", 1.5, QStringLiteral("36:00")},
        {"mm:ss", 0.5 / 24, QStringLiteral("30:00")},
        {"General", 3.5, QStringLiteral("3,5")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownNumber(c.v, QString::fromUtf8(c.code), false), c.shown) << c.code;
    // Built-in ids carry their codes: 14 is the French short date, 1 a whole number.
    EXPECT_EQ(formatNumber(45356, classifyNumberFormat(14, QString()), false), QStringLiteral("05/03/2024"));
    // The value is rounded, not cut: 2.6 shows as 3.
    EXPECT_EQ(formatNumber(2.6, classifyNumberFormat(1, QString()), false), QStringLiteral("3"));
}
