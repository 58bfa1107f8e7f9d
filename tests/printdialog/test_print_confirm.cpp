// The confirmation: every setting survives a confirmation and a new reading, the template copy
// is made only with the switch at "1", the refusals change nothing, and an error during the
// writing leaves the document and the board file as they were.
#include "FileWrites.h"
#include "PrintBoardFixture.h"
#include "outputs/print/dialog/PrintConfirmation.h"
#include "outputs/print/dialog/PrintSettingsLoad.h"
#include "outputs/print/dialog/PrintSettingsStore.h"

#include <gtest/gtest.h>

using namespace ombrix::printdialog;
using printfixture::PrintBoard;

namespace {
// The board's two separators. The first stands between the values of a sort column's order; the
// second replaces line breaks in stored texts and joins the fields of a condition.
const QChar s159 = printfixture::chr159();
const QChar s160 = printfixture::chr160();

// Every control of the dialog moved away from a new board's value.
PrintSettings changedSettings(PrintSettings s)
{
    s.optFormat = 5;
    s.optOrientation = 1;
    s.cboLargPic = 3;
    s.optEnteteBadge = 1;
    s.vsbNbrEtq = {15, 2};
    s.cboAlign = {2, 1};
    s.vsbMarge = {0, 35, 12, 100, 0, 9};
    // The leading and trailing spaces are deliberate: the confirmation trims this text to "Classe
    // :".
    s.flgNameCol[0].intro = QStringLiteral("  Classe : ");
    s.flgNameCol[1].shown = QStringLiteral("q");
    s.chkSousLabel = 0;
    s.chkTextIntro = 0;
    // A condition is its number, column, operator and value joined by the second separator. The
    // equation below refers to it by that number, 1.
    s.lstListeConditions = {QStringLiteral("1:") + s160 + QStringLiteral("Ville") + s160 + QStringLiteral("égal à") + s160
                            + QStringLiteral("Lyon")};
    s.txtEquaCond = QStringLiteral("1");
    // Each level holds the column number plus one, and 0 for no sort: level 1 is on column 2,
    // level 2 on column 0, and the last two are off.
    s.cboTri = {3, 1, 0, 0};
    s.optTri = {1, 1, 0, 0};
    s.chkTri = {0, 1, 1, 0};
    // In neither alphabetical nor reverse order, so a list sorted again on the way would not
    // compare equal. Level 1 is descending, so the order is also turned round when stored and
    // again when read.
    s.flgTri[0] = {QStringLiteral("Quatrième"), QStringLiteral("Sixième"), QStringLiteral("Cinquième")};
    s.cboPicTitre = 22; // -20
    s.txtTitre = QStringLiteral("Ligne 1\r\nLigne 2");
    s.optPosTitre = 2;
    s.chkTitre = {0, 0};
    s.txtTitrePageGarde = QStringLiteral("Classe de neige");
    s.txtAdresse = QStringLiteral("12 rue des Lilas\r\n69000 Lyon");
    s.cboSizeLogo = 20; // -10
    s.chkLogo = {0, 1};
    // Neighbouring values differ, so options written or read one record too far would not pass.
    s.chkOption = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    s.fonts[0] = PrintFontChoice{QStringLiteral("Arial"), QStringLiteral("10.5"), true, true, 0x123456};
    // Black and white here: the confirmation stores it as "1" in record 20 and turns the printer's
    // colour off.
    s.optColor = 0;
    s.txtCopies = QStringLiteral("3");
    s.chkCartouche = {0, 1, 0};
    s.txtCartouche = {QStringLiteral("7"), QStringLiteral("Direction"), QStringLiteral("Tous")};
    s.optPages = 1;
    s.txtPages = QStringLiteral("5; 8; 13-19; 21");
    s.chkIMAGES_View = 0;
    s.sldIMAGE_Width = -25;
    s.optComPos = 2;
    s.txtCommentaires = QStringLiteral("Bonne année\r\nà tous");
    s.picAlign = 8;
    s.sldSizeFont_Comment = 20;
    return s;
}
} // namespace

// Confirms changed settings on one board, then reads them on another that has nothing but the
// saved bytes, so a value left only in memory cannot pass.
TEST(PrintConfirm, EverySettingSurvivesConfirmAndReopen)
{
    PrintBoard b;
    const PrintLoadResult first = loadPrintSettings(b.context());
    ASSERT_TRUE(first.ok);
    const PrintSettings s = changedSettings(first.settings);
    const ConfirmResult r = confirmPrint(b.context(), s);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();

    // What a new opening of the dialog reads back from the saved board file.
    PrintBoard reopened;
    // Replaces the second board's document with the saved file, so every setting below comes
    // through the XML.
    ASSERT_TRUE(reopened.doc.setContent(b.fileBytes()));
    const PrintLoadResult again = loadPrintSettings(reopened.context());
    ASSERT_TRUE(again.ok) << again.message().toStdString();
    const PrintSettings &t = again.settings;
    EXPECT_EQ(t.optFormat, 5);
    EXPECT_EQ(t.optOrientation, 1);
    EXPECT_EQ(t.cboLargPic, 3);
    EXPECT_EQ(t.optEnteteBadge, 1);
    EXPECT_EQ(t.vsbNbrEtq, s.vsbNbrEtq);
    EXPECT_EQ(t.cboAlign, s.cboAlign);
    EXPECT_EQ(t.vsbMarge, s.vsbMarge);
    EXPECT_EQ(t.flgNameCol[0].intro, QStringLiteral("Classe :")) << "introductory texts are trimmed";
    EXPECT_EQ(t.flgNameCol[1].shown, QStringLiteral("q"));
    EXPECT_EQ(t.chkSousLabel, 0);
    EXPECT_EQ(t.chkTextIntro, 0);
    EXPECT_EQ(t.lstListeConditions, s.lstListeConditions);
    EXPECT_EQ(t.txtEquaCond, s.txtEquaCond);
    EXPECT_EQ(t.cboTri, s.cboTri);
    EXPECT_EQ(t.optTri, s.optTri);
    EXPECT_EQ(t.chkTri, s.chkTri);
    EXPECT_EQ(t.flgTri[0], s.flgTri[0]);
    // The list index 22 stands for a scale of -20. The scale is compared, since that is the
    // meaning that has to survive.
    EXPECT_EQ(t.titleScale(), -20);
    EXPECT_EQ(t.txtTitre, s.txtTitre);
    EXPECT_EQ(t.optPosTitre, 2);
    EXPECT_EQ(t.chkTitre, s.chkTitre);
    EXPECT_EQ(t.txtTitrePageGarde, s.txtTitrePageGarde);
    EXPECT_EQ(t.txtAdresse, s.txtAdresse);
    EXPECT_EQ(t.logoScale(), -10);
    EXPECT_EQ(t.chkLogo, s.chkLogo);
    EXPECT_EQ(t.chkOption, s.chkOption);
    EXPECT_EQ(t.fonts[0].name, QStringLiteral("Arial"));
    EXPECT_EQ(t.fonts[0].size, QStringLiteral("10.5"));
    EXPECT_TRUE(t.fonts[0].bold && t.fonts[0].italic);
    EXPECT_EQ(t.fonts[0].color, 0x123456u);
    EXPECT_EQ(t.optColor, 0);
    EXPECT_EQ(t.txtCopies, QStringLiteral("3"));
    EXPECT_EQ(t.chkCartouche, s.chkCartouche);
    EXPECT_EQ(t.txtCartouche, s.txtCartouche);
    EXPECT_EQ(t.optPages, 1);
    EXPECT_EQ(t.txtPages, s.txtPages);
    EXPECT_EQ(t.chkIMAGES_View, 0);
    EXPECT_EQ(t.sldIMAGE_Width, -25);
    EXPECT_EQ(t.optComPos, 2);
    EXPECT_EQ(t.txtCommentaires, s.txtCommentaires);
    EXPECT_EQ(t.picAlign, 8);
    EXPECT_EQ(t.sldSizeFont_Comment, 20);
    // Colour and copies in records 20 and 21, which the printer set-up window shares.
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 20), QStringLiteral("1"));
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 21), QStringLiteral("3"));
    // The printer received orientation, copies and colour mode.
    EXPECT_EQ(b.printer.orientation(), ombrix::print::PageOrientation::Landscape);
    EXPECT_EQ(b.printer.copies, 3);
    EXPECT_FALSE(b.printer.colour);
}

TEST(PrintConfirm, ValueOrdersAndMultiLineTexts)
{
    PrintBoard b;
    PrintSettings s = loadPrintSettings(b.context()).settings;
    // Level 1 descending on Classe shows C, B, A from the top and stores A, B, C; level 2 on Nom
    // has no grid and must not touch the name column's order.
    b.setAttr(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), QStringLiteral("garde"), 0);
    // Level 1 on 3 means record 2 and level 2 on 1 means record 0, which are the two records
    // checked below.
    s.cboTri = {3, 1, 0, 0};
    s.optTri = {1, 0, 0, 0};
    s.flgTri[0] = {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")};
    // A list left over for a level without a grid; it must be ignored and not stored.
    s.flgTri[1] = {QStringLiteral("x")};
    // This separator stands for a line break in stored texts. Left inside a line, it would split
    // "Ligne un" in two at the next reading, so it is replaced before the real breaks are
    // converted.
    s.txtTitre = QStringLiteral("Ligne") + s160 + QStringLiteral("un\r\nLigne 2");
    ASSERT_TRUE(confirmPrint(b.context(), s).ok());
    // Descending order is undone for storage: C, B, A on screen is written as A, B, C with the
    // first separator between them.
    EXPECT_EQ(b.attr(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), 2),
              QStringLiteral("A") + s159 + QStringLiteral("B") + s159 + QStringLiteral("C"));
    EXPECT_EQ(b.attr(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), 0), QStringLiteral("garde"));
    EXPECT_EQ(b.text(QStringLiteral("PRINTTitre_Texte")), QStringLiteral("Ligne un") + s160 + QStringLiteral("Ligne 2"))
        << "a no-break space inside a line is stored as a space";
}

TEST(PrintConfirm, TemplateKeysOnlyWithTheSwitchAtOne)
{
    // Exactly "1" turns the template copy on; an empty switch or a word such as "oui" counts as
    // off.
    for (const char *sw : {"1", "0", "", "oui"}) {
        SCOPED_TRACE(sw);
        PrintBoard b;
        b.setSwitch(QString::fromUtf8(sw));
        PrintSettings s = loadPrintSettings(b.context()).settings;
        s.cboTri[0] = 3;
        s.flgTri[0] = {QStringLiteral("A"), QStringLiteral("B")};
        // Six different values, so that key i must hold 11 + i and swapped margins would show.
        s.vsbMarge = {11, 12, 13, 14, 15, 16};
        s.picAlign = -1;
        const QString logo = b.dir.filePath(QStringLiteral("logo.jpg"));
        // The logo's path is not among the settings but in the board's document, and the template
        // copy takes it from there.
        b.setAttr(QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path"), logo);
        ASSERT_TRUE(confirmPrint(b.context(), s).ok());
        // With the switch off, each of these keys must read as empty, so nothing at all was copied
        // to the settings file.
        const bool on = QString::fromUtf8(sw) == QLatin1String("1");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b.ini(QStringLiteral("MargeValue") + QString::number(i)), on ? QString::number(11 + i) : QString());
        EXPECT_EQ(b.ini(QStringLiteral("HIERARValue2")), on ? QStringLiteral("A") + s159 + QStringLiteral("B") : QString());
        EXPECT_EQ(b.ini(QStringLiteral("Logo_Path")), on ? logo : QString());
        EXPECT_EQ(b.ini(QStringLiteral("OptionValue20")), on ? QStringLiteral("2") : QString());
        EXPECT_EQ(b.ini(QStringLiteral("OptionValue21")), on ? QStringLiteral("1") : QString());
        EXPECT_EQ(b.ini(QStringLiteral("IMAGE_NbrCat")), on ? QStringLiteral("-1") : QString());
        EXPECT_EQ(b.ini(QStringLiteral("Commentaires_Alignment")), QString()) << "no red zone: no key";
        EXPECT_EQ(b.ini(QStringLiteral("PicTitle")), QString());
        // With picAlign at -1 the board still holds 4 for the alignment, whatever the switch; only
        // the template goes without its key.
        EXPECT_EQ(b.text(QStringLiteral("PRINTCommentaires_Alignment")), QStringLiteral("4"));
    }
}

// "Configuration identique": the template copy of a confirmation is one write of the settings file.
TEST(PrintConfirm, TemplateKeysWrittenInOneWriteOfTheSettingsFile)
{
    PrintBoard b;
    b.setSwitch(QStringLiteral("1"));
    PrintSettings s = loadPrintSettings(b.context()).settings;
    s.cboTri[0] = 3;
    s.flgTri[0] = {QStringLiteral("A"), QStringLiteral("B")};
    s.vsbMarge = {11, 12, 13, 14, 15, 16};
    // Created after the switch is written and the settings are loaded, so that the count covers
    // the confirmation alone.
    testsupport::FileWrites writes(b.iniPath);
    // A watch that did not start would make the count below meaningless, so the test stops here.
    ASSERT_TRUE(writes.watching());
    ASSERT_TRUE(confirmPrint(b.context(), s).ok());
    EXPECT_EQ(writes.count(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.ini(QStringLiteral("MargeValue") + QString::number(i)), QString::number(11 + i));
    // A key from another part of the settings, to show that the single write carries more than the
    // margins.
    EXPECT_EQ(b.ini(QStringLiteral("Titre_Position")), b.text(QStringLiteral("PRINTTitre_Position")));
}

TEST(PrintConfirm, RefusalsChangeNothing)
{
    struct Case {
        const char *what;
        // Gets the board as well as the settings, because the case without data has to empty the
        // persons grid.
        std::function<void(PrintSettings &, PrintBoard &)> set;
        ConfirmResult::Outcome outcome;
        // The tab where the refusal is to be corrected, or -1 when no tab can answer it.
        int tab;
        const char *title;
    };
    const std::vector<Case> cases = {
        {"empty page list", [](PrintSettings &s, PrintBoard &) { s.optPages = 1; s.txtPages = QStringLiteral("  "); },
         ConfirmResult::PageListRefused, kTabOptions, "Ombrix"},
        {"reversed range", [](PrintSettings &s, PrintBoard &) { s.optPages = 1; s.txtPages = QStringLiteral("19-13"); },
         ConfirmResult::PageListRefused, kTabOptions, "Ombrix"},
        {"no level 1", [](PrintSettings &s, PrintBoard &) { s.cboTri = {0, 3, 1, 2}; }, ConfirmResult::SortRefused, kTabTri,
         "OMBRIX - Tri"},
        {"board without data",
         [](PrintSettings &, PrintBoard &b) {
             // Two rows are the titles and one person. With its first two columns blank, that
             // person does not count as data.
             b.persons.setRows(2);
             b.persons.setTextMatrix(1, 0, QString());
             b.persons.setTextMatrix(1, 1, QString());
         },
         ConfirmResult::NoData, -1, "Echec impression"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintBoard b;
        PrintSettings s = loadPrintSettings(b.context()).settings;
        // A valid sort column and a changed margin. The first keeps the sort refusal out of the
        // other cases; the second gives the confirmation something to write, so that writing too
        // early would show in the document.
        s.cboTri[0] = 1;
        s.vsbMarge[0] = 42;
        c.set(s, b);
        // Taken after the case is set up, since that step may itself change the board.
        const QByteArray file = b.fileBytes();
        const QString doc = b.doc.toString();
        const ConfirmResult r = confirmPrint(b.context(), s);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.tab, c.tab);
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(b.fileBytes(), file);
        EXPECT_EQ(b.doc.toString(), doc);
    }
    // "Tout" passes whatever stands in the page box, and stores it.
    PrintBoard b;
    PrintSettings s = loadPrintSettings(b.context()).settings;
    s.cboTri[0] = 1;
    // The same kind of text would be refused with optPages at 1; with 0 the list is not used and
    // so is not checked.
    s.optPages = 0;
    s.txtPages = QStringLiteral("n'importe quoi");
    ASSERT_TRUE(confirmPrint(b.context(), s).ok());
    EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 16), QStringLiteral("n'importe quoi"));
}

TEST(PrintConfirm, AnErrorLeavesDocumentAndFileAsTheyWere)
{
    PrintBoard b;
    PrintSettings s = loadPrintSettings(b.context()).settings;
    s.cboTri[0] = 1;
    s.vsbMarge[0] = 42;
    // With the last element gone, the error comes after the other values have been written, so the
    // document passes only if those writes are undone, the margin of 42 among them.
    b.remove(QStringLiteral("PRINTCommentaires_SizeFont")); // the last value written
    // Saved so that the file lacks the element too, and both comparisons start from the same
    // state.
    b.save();
    const QByteArray file = b.fileBytes();
    const QString doc = b.doc.toString();
    const ConfirmResult r = confirmPrint(b.context(), s);
    EXPECT_EQ(r.outcome, ConfirmResult::Failed);
    EXPECT_EQ(r.title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Erreur n°91 : ")));
    EXPECT_EQ(b.fileBytes(), file);
    EXPECT_EQ(b.doc.toString(), doc);

    // A save that fails is a failure too.
    PrintBoard c;
    PrintSettings t = loadPrintSettings(c.context()).settings;
    t.cboTri[0] = 1;
    c.saveFails = true;
    const ConfirmResult f = confirmPrint(c.context(), t);
    EXPECT_EQ(f.outcome, ConfirmResult::Failed);
    // The message must carry the cause given by the save, so the user learns why nothing was
    // stored.
    EXPECT_TRUE(f.message.contains(QStringLiteral("disque plein")));
}

// The digits at the start are what counts: "3x" gives 3 and "2.5" gives 2. No number, zero or a
// negative gives 1, so the printer is not asked for less than one copy.
TEST(PrintConfirm, CopiesReadAsALeadingNumberAndAtLeastOne)
{
    struct Case {
        const char *text;
        int printer;
    };
    for (const Case &c : {Case{"12", 12}, Case{"3x", 3}, Case{"0", 1}, Case{"", 1}, Case{"-4", 1}, Case{"2.5", 2}}) {
        SCOPED_TRACE(c.text);
        PrintBoard b;
        PrintSettings s = loadPrintSettings(b.context()).settings;
        s.cboTri[0] = 1;
        s.txtCopies = QString::fromUtf8(c.text);
        ASSERT_TRUE(confirmPrint(b.context(), s).ok());
        EXPECT_EQ(b.printer.copies, c.printer);
        // The board keeps the text as typed, "3x" or empty included; the conversion is for the
        // printer alone.
        EXPECT_EQ(b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), 21), QString::fromUtf8(c.text));
    }
}

TEST(PrintConfirm, PageListsOfThePagesBox)
{
    struct Case {
        const char *text;
        bool valid;
    };
    // Items are separated by semicolons. Both ends of a range may be equal but not reversed, and
    // both must be present. One semicolon at the end is accepted, as in "5;", but an empty item
    // between two others is not.
    const Case cases[] = {{"5; 8; 13-19; 21", true}, {"7-7", true}, {"19-13", false}, {"5;", true},
                          {"5; ;8", false},          {"-5", false}, {"3-", false},    {"1-2-3", false},
                          {"", false},               {"   ", false}, {"a", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        PrintBoard b;
        PrintSettings s = loadPrintSettings(b.context()).settings;
        s.cboTri[0] = 1;
        // The list is checked only when the pages option is chosen; without this line the invalid
        // lists would be accepted.
        s.optPages = 1;
        s.txtPages = QString::fromUtf8(c.text);
        const ConfirmResult r = confirmPrint(b.context(), s);
        EXPECT_EQ(r.ok(), c.valid);
        if (!c.valid) {
            // Checks the reason as well, since a refusal for the sort or for missing data would
            // also make ok() false.
            EXPECT_EQ(r.outcome, ConfirmResult::PageListRefused);
        }
    }
}
