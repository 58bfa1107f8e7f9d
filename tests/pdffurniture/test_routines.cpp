// The furniture routines run on a writer of their own: header heights, cartouche lines, band
// heights, the height count of a page, cover, comments and index pages.
#include "Fixture.h"

#include "outputs/toolkit/PageSelection.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/furniture/CoverPages.h"
#include "outputs/pdf/furniture/Indexes.h"
#include "outputs/pdf/furniture/PageHeader.h"
#include "outputs/pdf/furniture/SortBands.h"
#include "platform/files/ProgramFolder.h"

#include <QRegularExpression>
#include "outputs/toolkit/PrintText.h"

using namespace pftest;
using namespace ombrix;
using namespace ombrix::pdffurniture;

namespace {

// Fixture that hands each test a freshly opened one-page document and the context the furniture
// routines read. The context c holds pointers to pdf, s and doc, so a test changes s or doc in
// place and the next routine call sees it.
class Routines : public ::testing::Test {
protected:
    // Everything optional starts switched off, so a test turns on just the piece it measures and
    // the heights it expects hold nothing else. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        boxes = std::make_unique<MsgBoxResponder>();
        // The routines report progress through a pointer to this member, which is why TearDown
        // takes it back before the fixture is destroyed.
        setProgressWindow(&wait);
        // Sort columns are numbered from 1 in this list: a cboTri value of 1 is Nom, 3 is Service
        // and 4 is Fonction.
        s.columnNames = {"Nom", "Prénom", "Service", "Fonction", "Photo"};
        s.chkCartouche = {0, 0, 0};
        s.chkLogo = {0, 0};
        s.chkTitre = {0, 0};
        s.chkTri = {0, 0, 0, 0};
        s.chkOption = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        s.txtTitre.clear();
        s.txtCartouche = {QString(), QString(), QString()};
        pdf.PDFFileName(path());
        pdf.PDFLoadAfm(ProgramFolder::path() + "Fonts");
        pdf.PDFSetUnit(0);
        pdf.PDFFormatPage(4);
        pdf.PDFOrientation(1);
        pdf.PDFUseOutlines(true);
        pdf.PDFBeginDoc();
        c.pdf = &pdf;
        c.s = &s;
        c.doc = &doc;
        c.fontName = "Arial";
        // A4 upright in points, in step with the page format and orientation given to the writer
        // above. The logo test takes its height limit from the same 842.
        c.pageDims = QSize(595, 842);
        c.total = 3;
        // The starting height of nearly every header expectation below; vspace (5) is the gap
        // added under titles.
        c.top = 30;
        c.bottom = 40;
        c.left = 25;
        c.right = 25;
        c.vspace = 5;
    }
    void TearDown() override
    {
        setProgressWindow(nullptr);
        boxes.reset();
    }
    QString path() const { return dir.filePath("r.pdf"); }
    // Ends the document and returns its path.
    QString finish()
    {
        // pageText, pageCount and outlines read the file on disk, so a test ends the document here
        // before calling them.
        pdf.PDFEndDoc();
        return path();
    }
    QString pageText(int page)
    {
        // Pages count from 1; giving the same number as first and last limits the output to one
        // page.
        return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path(), "-"}).out;
    }
    int pageCount()
    {
        const Tool t = run("pdfinfo", {path()});
        for (const QString &line : t.out.split(u'\n'))
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        // No page line was found, for instance because the tool failed; -1 can equal no real
        // count, so the comparison fails.
        return -1;
    }
    // Builds one person's entry as the height count reads it. The two sort separators in a row
    // leave the third sort level empty: entry("A", "x") has levels A, x and nothing.
    static QString entry(const QString &l1, const QString &l2 = QString())
    {
        return l1 + print::kSepSort + l2 + print::kSepSort + print::kSepSort + print::kSepEntry + "N"
               + print::kSepNameFirst + "P" + print::kSepEntry + "0";
    }

    QTemporaryDir dir;
    std::unique_ptr<MsgBoxResponder> boxes;
    SilentProgressWindow wait;
    pdfdialog::PdfExportSettings s;
    QDomDocument doc;
    ZeltPDF pdf;
    pdflayouts::FurnitureContext c;
};

} // namespace

// ---- page selection and cartouche --------------------------------------------------------------

TEST_F(Routines, PageSelectionFollowsListAndParity)
{
    struct Case {
        bool all;
        int parity;
        QString typed;
        QList<int> written; // of pages 1..22
    };
    // The typed list and the parity both have to accept a page: "5; 8; 13-19; 21" with odd pages
    // loses 8, 14, 16 and 18. In the last case the repeated 3 counts once and x is passed over.
    const QList<Case> cases = {
        {true, 0, "", {}},
        {true, 2, "", {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
        {false, 1, "5; 8; 13-19; 21", {5, 13, 15, 17, 19, 21}},
        {false, 0, "5; 8; 13-19; 21", {5, 8, 13, 14, 15, 16, 17, 18, 19, 21}},
        {false, 0, "3; 3; x", {3}},
    };
    for (const Case &k : cases) {
        c.allPages = k.all;
        c.parity = k.parity;
        c.pageList = buildPageList(k.typed);
        for (int p = 1; p <= 22; ++p) {
            // An empty list stands for every page when all pages of both parities are asked for;
            // otherwise the list is taken literally.
            const bool expected = k.written.isEmpty() && k.all && k.parity == 0 ? true : k.written.contains(p);
            EXPECT_EQ(PDF_Page_A_Publier(c, p), expected) << k.typed.toStdString() << " parity " << k.parity
                                                           << " page " << p;
        }
    }
}

TEST_F(Routines, CartoucheLinesLeaveOutBlankTexts)
{
    s.chkCartouche = {1, 1, 0};
    s.txtCartouche = {"  ", " Service RH ", "Tous"};
    // Page 5 of 4 lies past the total, so the total is left out. The first text is blank and gives
    // no line at all, and the blanks around "Service RH" are dropped: the two spaces after the
    // colon belong to the label, as "Tous" shows.
    EXPECT_EQ(cartoucheLines(s, 5, 4, false), QStringList({"Page 5", "Emis par :  Service RH", "Diffusion :  Tous"}));
    EXPECT_EQ(cartoucheLines(s, 4, 4, false).first(), "Page 4/4");
    EXPECT_EQ(cartoucheLines(s, 4, 4, true).first(), "Page xx/xx");
    // The second box governs the page number and the third the edition date, so the date now comes
    // first.
    s.chkCartouche = {1, 0, 1};
    EXPECT_TRUE(cartoucheLines(s, 1, 1, false).first().startsWith(QStringLiteral("Date édition : ")));
}

TEST_F(Routines, CartoucheDrawsNothingWhenHiddenOrNotWritten)
{
    // The first box governs the whole cartouche: with it off, the other two have no effect.
    s.chkCartouche = {0, 1, 1};
    s.txtCartouche = {"1", "2", "3"};
    PDF_PiedPage(c, 1, 1, true);
    EXPECT_TRUE(pdf.pageContent().isEmpty());
    s.chkCartouche = {1, 1, 1};
    PDF_PiedPage(c, 1, 1, false);
    EXPECT_TRUE(pdf.pageContent().isEmpty());
    // The same settings do draw once the page is to be written, which shows that the empty content
    // above came from the flag.
    PDF_PiedPage(c, 1, 1, true);
    EXPECT_TRUE(pdf.pageContent().contains("(Page 1/1)"));
}

// ---- page header --------------------------------------------------------------------------------

TEST_F(Routines, HeaderBottomOfEachPiece)
{
    const QString logo = writePicture(dir.filePath("logo.jpg"), 200, 100);
    const QString thin = writePicture(dir.filePath("thin.jpg"), 1, 1000);
    struct Case {
        const char *what;
        std::function<void()> set;
        double expected;
    };
    const double PH = 842;
    // The expected heights are computed while this list is built, before any set function runs, so
    // fontPoints reads the settings of SetUp. The cartouche is measured from the top edge of the
    // page: five lines of 7.5 give 37.5, not 67.5. A second title line adds 1.2 times the font
    // size. The 200 x 100 logo is half as high as wide, while the 1 x 1000 one is held to a tenth
    // of the page height, 84.2.
    const QList<Case> cases = {
        {"nothing", [] {}, 30},
        {"cartouche of five lines", [&] {
             s.chkCartouche = {1, 1, 1};
             s.txtCartouche = {"3", "RH", "Tous"};
         }, 5 * 7.5},
        {"title text of one line", [&] { s.txtTitre = "Titre"; }, 30 + 1.4 * s.fontPoints(0) + 5},
        {"title text of two lines", [&] { s.txtTitre = "Un\r\nDeux"; },
         30 + 2.6 * s.fontPoints(0) + 5},
        {"logo", [&] {
             s.chkLogo = {0, 1};
             s.Chemin_Logo = logo;
             s.cboSizeLogo = 18; // 0 %: 141.75 wide, 70.875 high
         }, 14.175 + 70.875},
        {"logo of 1 x 1000 pixels", [&] {
             s.chkLogo = {0, 1};
             s.Chemin_Logo = thin;
         }, 14.175 + PH / 10},
        {"logo not on the cover form", [&] {
             s.chkLogo = {1, 0};
             s.Chemin_Logo = logo;
         }, 30},
    };
    for (const Case &k : cases) {
        // Each case starts from the same settings. The copy is put back into s itself because the
        // context points to it.
        const pdfdialog::PdfExportSettings saved = s;
        k.set();
        double y = c.top;
        // y goes in as the top margin and comes back as the bottom of the header, where the page's
        // content may start.
        PDF_Entete_Page(c, y, QString(), 0, 0, true);
        EXPECT_NEAR(y, k.expected, 0.01) << k.what;
        s = saved;
    }
}

TEST_F(Routines, HeaderOfAPageLeftOutDrawsNothing)
{
    s.txtTitre = "Titre";
    s.chkCartouche = {1, 1, 1};
    // Deliberately different from the top margin of 30, so that a header resetting y would be
    // noticed.
    double y = 12;
    PDF_Entete_Page(c, y, "Achats", 0, 0, false);
    EXPECT_EQ(y, 12);
    EXPECT_TRUE(pdf.pageContent().isEmpty());
}

TEST_F(Routines, PageTitleOnlyForADataColumn)
{
    s.chkTitre = {0, 1};
    const double line = 1.4 * s.fontPoints(2);
    struct Case {
        int level1;
        int annexe;
        int format;
        int newPage;
        double expected;
    };
    // A page title that is not shown still adds the gap below the header.
    const double shown = c.top + line + c.vspace, gapOnly = c.top + c.vspace, none = c.top;
    // With no title the gap of 5 still moves y from 30 to 35, except in format 5 without a page
    // per group, where y stays at 30.
    const QList<Case> cases = {
        {3, 0, 0, 0, shown},   // board page, data column
        {1, 0, 0, 0, gapOnly}, // sorted by name
        {0, 1, 0, 0, gapOnly}, // index page without a level-1 column
        {3, 1, 0, 0, shown},   // index page
        {3, 0, 5, 0, none},    // RANGEES without a page per group
        {3, 0, 5, 1, shown},
    };
    // No settings are saved here: every case sets all three values that differ between cases.
    for (const Case &k : cases) {
        s.cboTri[0] = k.level1;
        s.optFormat = k.format;
        s.chkTri[0] = k.newPage;
        double y = c.top;
        PDF_Entete_Page(c, y, "Achats", k.annexe, 0, true);
        EXPECT_NEAR(y, k.expected, 0.01)
            << k.level1 << " " << k.annexe << " " << k.format;
    }
}

TEST_F(Routines, AddressRoomIsThatOfItsLastLine)
{
    s.chkLogo = {0, 1};
    s.txtAdresse = "Une adresse bien plus longue\r\nRue";
    double room = 0, logoBottom = 0, addressBottom = 0;
    PDF_Entete_Logo_Adresse(c, room, logoBottom, addressBottom, 0);
    // The room follows the short last line, "Rue", although the line above it is wider.
    const double rue = pdf.PDFGetStringWidth("Rue", "Helvetica", s.fontPoints(3));
    EXPECT_NEAR(room, rue + 14.175, 0.01);
    // The logo box is ticked but no logo file is set, so the logo has no bottom; the address is
    // laid out all the same.
    EXPECT_EQ(logoBottom, kUnset);
    EXPECT_NEAR(addressBottom, 14.175 + 2 * 1.2 * s.fontPoints(3), 0.01);

    // Not shown on the cover without its box: nothing changes.
    room = 7;
    // The last argument selects the cover, which depends on the first logo box, here off. The room
    // keeps its 7, but the address bottom is put back to kUnset and does not keep the value of the
    // previous call.
    PDF_Entete_Logo_Adresse(c, room, logoBottom, addressBottom, 1);
    EXPECT_EQ(room, 7);
    EXPECT_EQ(addressBottom, kUnset);
}

TEST_F(Routines, LongAddressShrinksToItsFloor)
{
    s.chkLogo = {0, 1};
    // A single unbroken line far wider than the page, so the size is reduced until it reaches the
    // floor.
    s.txtAdresse = QString(5000, u'M');
    double room = 0, logoBottom = 0, addressBottom = 0;
    PDF_Entete_Logo_Adresse(c, room, logoBottom, addressBottom, 0);
    EXPECT_EQ(pdf.fontSize(), kMinFontSize);
    // One line of 1.2 times the floor size, which makes the floor 1 point; this number has to
    // follow if kMinFontSize changes.
    EXPECT_NEAR(addressBottom, 14.175 + 1.2, 0.01);
}

// ---- sort-title bands ---------------------------------------------------------------------------

TEST_F(Routines, LevelTwoBandHeights)
{
    s.chkTitre = {0, 1};
    s.cboTri = {3, 4, 0, 0};
    const double th = s.fontPoints(2);
    double y = 100;
    PDF_Titre_TRI(c, y, "Chef", true);
    // The band is 1.4 times the font size for one line, and 1.2 times more for each further line,
    // followed by the gap of 5.
    EXPECT_NEAR(y, 100 + 1.4 * th + 5, 0.01);
    y = 100;
    PDF_Titre_TRI(c, y, "Chef\r\nAdjoint", true);
    EXPECT_NEAR(y, 100 + 2.6 * th + 5, 0.01);
    y = 100;
    PDF_Titre_TRI(c, y, "", true);
    // An empty value gets a replacement title. The search stops before its accented letter, which
    // the page content need not hold in the encoding of this source.
    EXPECT_TRUE(pdf.pageContent().contains("(<Non class"));
    // Category images shown: the band keeps their height even with no image for the value.
    s.chkIMAGES_View = 1;
    // The slider at 0 gives an image height of 50 points, so y ends at 100 + 50 + 5.
    s.sldIMAGE_Width = 0;
    y = 100;
    PDF_Titre_TRI(c, y, "Chef", true);
    EXPECT_NEAR(y, 150 + 5, 0.01);
    // Hidden titles or a page left out: nothing moves.
    y = 100;
    PDF_Titre_TRI(c, y, "Chef", false);
    EXPECT_EQ(y, 100);
    s.chkTitre = {0, 0};
    PDF_Titre_TRI(c, y, "Chef", true);
    EXPECT_EQ(y, 100);
}

TEST_F(Routines, LevelOneBandAndItsCategoryImage)
{
    s.chkTitre = {1, 1};
    s.cboTri = {3, 0, 0, 0};
    // h starts at -1 so that the 0 expected below proves the routine set it. Unlike level two, an
    // empty value at level one draws no band.
    double y = 200, h = -1;
    PDF_Image_Titre_TRI(c, 595, y, "", h);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(y, 200);
    EXPECT_TRUE(pdf.pageContent().isEmpty());

    // A category image recorded for the value is drawn and sets the band's height.
    const QString pic = writePicture(dir.filePath("cat.jpg"), 40, 20);
    // The list holds pairs of value and picture path. "service" and "ACHATS" differ in case from
    // the column and the value asked for, so both are matched without regard to case; the entry
    // before them has to be passed over.
    doc.setContent(QStringLiteral("<R><IMAGES><IMAGECat IMAGE_NameCol=\"service\"><IMAGE_List>autre") + print::kSepLine
                   + "x.jpg" + print::kSepList + "ACHATS" + print::kSepLine + pic
                   + "</IMAGE_List></IMAGECat></IMAGES></R>");
    s.chkIMAGES_View = 1;
    s.sldIMAGE_Width = 100; // 100 points high
    PDF_Image_Titre_TRI(c, 595, y, "Achats", h);
    EXPECT_NEAR(h, 100, 0.01);
    // y was still 200 after the empty value: level one adds the band's height alone, without the
    // gap that level two puts below.
    EXPECT_NEAR(y, 300, 0.01);
    EXPECT_EQ(pdf.imageCount(), 1);
    EXPECT_TRUE(pdf.pageContent().contains(" re")); // framed
    // A value ending with a line break gets no frame.
    s.chkIMAGES_View = 0;
    // The frame of the first band is still in the page content, so the test compares counts of the
    // rectangle operator instead of looking for none.
    const qsizetype before = pdf.pageContent().count(" re");
    PDF_Image_Titre_TRI(c, 595, y, "Ventes\r\n", h);
    EXPECT_EQ(pdf.pageContent().count(" re"), before);
}

// The count gives the height that gaps, bands and table headers take from a page, without the rows
// of people themselves. Seven people placed 2 across and 3 down fill three rows, hence two gaps, 2
// x 5 = 10.
TEST_F(Routines, HeightCountOfAPage)
{
    s.chkTitre = {0, 1};
    s.cboTri = {3, 4, 0, 0};
    const double band = 1.4 * s.fontPoints(2);
    const double E = 5;
    struct Case {
        const char *what;
        QStringList entries;
        int first, across, down, mode, newPage, newRow;
        double expected;
    };
    const QStringList same(7, entry("A"));
    // Level one changes once, from A to B, and level two once inside B, from x to y. With both
    // bands on, A to B brings a band of each level and x to y one more of level two; in a table
    // both changes also repeat the 14 point header.
    const QStringList change = {entry("A", "x"), entry("B", "x"), entry("B", "x"), entry("B", "y"), entry("B", "y")};
    const QList<Case> cases = {
        {"one row a page", same, 0, 2, 1, 1, 0, 0, 0},
        {"first person is the last", same, 6, 2, 3, 1, 0, 0, 0},
        {"full rows add the gap", same, 0, 2, 3, 1, 0, 0, 2 * E},
        {"table rows add none", same, 0, 1, 4, 2, 0, 0, 0},
        {"page ends at the level-1 change", change, 0, 3, 4, 1, 1, 0, E},
        {"table header at the level-1 change", change, 0, 1, 4, 2, 1, 0, E + 14},
        {"level-1 band inside the page", change, 0, 3, 4, 1, 0, 0, E + band + E},
        {"level-1 and level-2 bands", change, 0, 3, 4, 1, 0, 1, (E + band + E) + (band + E) + (E + band + E)},
        {"table: level-1 and level-2 bands", change, 0, 1, 6, 2, 0, 1,
         (E + 14 + band + E) + (band + E) + (E + 14 + band + E)},
    };
    for (const Case &k : cases) {
        c.entries = k.entries;
        // With a page per group the count stops at the change of level one, so the new group's
        // band is not charged to this page.
        s.chkTri[0] = k.newPage;
        s.chkTri[1] = k.newRow;
        EXPECT_NEAR(PDF_HtTotal_Titres_TRI(c, k.first, k.across, k.down, E, k.mode), k.expected, 0.01) << k.what;
    }
    // Without titles only the gaps count.
    s.chkTitre = {0, 0};
    c.entries = change;
    // The last case left the level-two box on. Cleared, the five people run on 3 across: two rows
    // and one gap of 5.
    s.chkTri = {0, 0, 0, 0};
    EXPECT_NEAR(PDF_HtTotal_Titres_TRI(c, 0, 3, 4, E, 1), E, 0.01);
    EXPECT_TRUE(boxes->boxes().isEmpty());
}

// ---- cover and comments pages -------------------------------------------------------------------

TEST_F(Routines, CoverAndCommentsTakeTheirNumbers)
{
    // Both routines take the number of the last page and raise it when they produce a page. blank
    // tells whether the open page is still unused: the cover fills that page and clears it, so the
    // comments need a new one.
    int num = 0;
    bool blank = true;
    PDF_Page_Garde(c, num, blank); // no cover asked for
    EXPECT_EQ(num, 0);
    s.txtCommentaires = "   ";
    PDF_Page_Commentaires(c, num, blank); // blank comments
    EXPECT_EQ(num, 0);
    EXPECT_TRUE(blank);

    s.chkOption[0] = 1;
    s.txtTitrePageGarde = "";
    PDF_Page_Garde(c, num, blank);
    EXPECT_EQ(num, 1);
    EXPECT_FALSE(blank);
    EXPECT_EQ(pdf.bookmarkCount(), 2); // an empty title still has both entries

    s.txtCommentaires = "Ligne un\r\n\r\nLigne trois";
    s.picAlign = 8;
    PDF_Page_Commentaires(c, num, blank);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(pdf.bookmarkCount(), 4);
    finish();
    EXPECT_EQ(pageCount(), 2);
    const QString comments = pageText(2);
    EXPECT_TRUE(comments.contains("Ligne un"));
    // The empty line between the paragraphs keeps its height.
    const QStringList lines = comments.split(u'\n');
    int a = -1, b = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("Ligne un"))
            a = i;
        if (lines[i].contains("Ligne trois"))
            b = i;
    }
    // One empty line between the paragraphs puts them two lines apart in the extracted text;
    // without its height they would be adjacent.
    EXPECT_EQ(b - a, 2);
}

TEST_F(Routines, CoverLeftOutKeepsTheOpenPage)
{
    s.chkOption[0] = 1;
    c.allPages = true;
    // The cover would be page 1, which is odd. It still uses up its number so that later pages
    // keep theirs, but the open page stays blank for the next routine and no bookmark is made.
    c.parity = 2; // even pages
    int num = 0;
    bool blank = true;
    PDF_Page_Garde(c, num, blank);
    EXPECT_EQ(num, 1);
    EXPECT_TRUE(blank);
    EXPECT_EQ(pdf.bookmarkCount(), 0);
}

// ---- indexes ------------------------------------------------------------------------------------

TEST_F(Routines, EmptyNamesIndexIsOnePageWithItsBookmark)
{
    s.chkOption[6] = 1;
    int num = 3;
    PDF_Index_Noms(c, num, {});
    EXPECT_EQ(num, 4);
    finish();
    // The entry is read below, so the test has to stop here if there is none.
    const QList<Outline> o = outlines(path());
    ASSERT_EQ(o.size(), 1);
    EXPECT_EQ(o[0].title, QStringLiteral("INDEX des personnes : de  à "));
}

TEST_F(Routines, LongNamesIndexContinuesItsLetterOnTheNextPage)
{
    s.chkOption[6] = 1;
    s.cboTri[0] = 3; // the index title shows
    QStringList entries;
    for (int i = 0; i < 240; ++i) {
        // Numbers padded to three digits sort the same as text and as numbers. The Martins come
        // first in the list although the index has to start with E, so the order expected below is
        // the work of the routine.
        const QString name = (i < 200 ? QStringLiteral("Martin%1") : QStringLiteral("Étienne%1")).arg(i, 3, 10, QChar(u'0'));
        // An entry is the upper-case sort name, the name shown and its page, at twelve people a
        // page: entry 239 refers to page 20.
        entries << name.toUpper() + " X" + print::kSepList + name + " X" + print::kSepList + QString::number(i / 12 + 1);
    }
    pdf.PDFTextOut("Planche", 30, 30); // the board page before the index
    int num = 1;
    PDF_Index_Noms(c, num, entries);
    EXPECT_EQ(wait.info, QStringLiteral("Création de l'index des noms ...240/240"));
    finish();
    const int n = pageCount();
    EXPECT_EQ(num, n); // no page is left empty at the end
    ASSERT_GE(n, 4);
    // The multiline option lets the pattern match a line holding the letter alone, not an E inside
    // a name.
    EXPECT_TRUE(pageText(2).contains(QRegularExpression("(?m)^\\s*E\\s*$"))); // É grouped as E, first
    EXPECT_FALSE(pageText(2).contains("(suite)"));
    // The 200 Martins run past the page where they begin, so their letter is repeated with its
    // mark at the top of the next.
    EXPECT_TRUE(pageText(3).contains("M (suite)"));
    // One bookmark a page, naming its first and last entry.
    const QList<Outline> o = outlines(path());
    // The board page has no bookmark, so the one at p - 2 belongs to page p.
    ASSERT_EQ(o.size(), n - 1);
    for (int p = 2; p <= n; ++p) {
        EXPECT_EQ(o[p - 2].page, p);
        const QString text = pageText(p);
        // From a title ending in ": de A à B" this takes A, and the next line takes B.
        const QString first = o[p - 2].title.section(" : de ", 1).section(QStringLiteral(" à "), 0, 0);
        const QString last = o[p - 2].title.section(QStringLiteral(" à "), -1);
        EXPECT_TRUE(text.contains(first)) << p << " " << first.toStdString();
        EXPECT_TRUE(text.contains(last)) << p << " " << last.toStdString();
    }
}

TEST_F(Routines, CategoryIndexLeftOutWhenItsFirstPageIs)
{
    s.chkOption[5] = 1;
    s.cboTri[0] = 3;
    c.allPages = true;
    c.parity = 2; // even pages: the index would start on page 5
    int num = 4;
    // The number goes from 4 to 5, an odd page, so nothing is written but the number is used; the
    // second call then gets 6.
    PDF_Index_Categories(c, num, {QStringLiteral("Achats") + print::kSepList + "1"});
    EXPECT_EQ(num, 5);
    EXPECT_EQ(pdf.bookmarkCount(), 0);
    // On page 6 it is written; a value holding chr(160) shows a space in its bookmark.
    PDF_Index_Categories(c, num, {QStringLiteral("Ventes") + print::kSepLine + "Sud" + print::kSepList + "2", QString() + print::kSepList + "3"});
    EXPECT_EQ(num, 6);
    finish();
    const QList<Outline> o = outlines(path());
    ASSERT_EQ(o.size(), 1);
    // The empty value comes last and leaves the end of the title blank, while the page itself
    // shows the replacement text.
    EXPECT_EQ(o[0].title, QStringLiteral("INDEX Service : de Ventes Sud à "));
    // Page 6 by number is the second page in the file, after the one opened in SetUp, because a
    // page left out adds none.
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("<Non classés>")));
}
