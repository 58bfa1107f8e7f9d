// Reading the PDF settings of a board into the snapshot and writing them back.
#include "BoardFixture.h"
#include "FileWrites.h"

#include "core/board/BoardDocument.h"

#include "outputs/pdf/dialog/PdfSettingsLoad.h"
#include "outputs/pdf/dialog/PdfSettingsStore.h"
#include "platform/files/IniFile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace ombrix::pdfdialog;
using fixture::Board;

namespace {
// Code 159 of Windows-1252 is U+0178 and code 160 is the no-break space. In the board document the
// first parts the entries of a list, such as condition lines or the order of a sorted column. The
// second parts the pieces of one condition line and stands for a line break inside a stored text.
const QChar k159(0x0178);
const QChar k160(0x00A0);
} // namespace

TEST(PdfSettingsLoad, CompleteBoardLoadsDefaultsWithoutTouchingTheFile)
{
    Board b;
    const QByteArray before = b.fileBytes();
    const QString docBefore = b.doc.toString(-1);
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.saves, 0);
    EXPECT_EQ(b.fileBytes(), before);
    EXPECT_EQ(b.doc.toString(-1), docBefore);

    const PdfExportSettings &s = r.settings;
    EXPECT_EQ(s.txtNamePDF, QStringLiteral("Classe 6A.pdf"));
    EXPECT_EQ(s.optFormat, 0);
    EXPECT_EQ(s.cboFormat, 4);
    // The list index and the photo rate are tied by rate = 10 + 5 x index: 12 gives 70 here, and
    // index 4 is stored as 30 in the store test below.
    EXPECT_EQ(s.cboLargPic, 12);
    EXPECT_EQ(s.tauxPhoto(), 70);
    EXPECT_EQ((std::array<int, 2>{3, 4}), s.vsbNbrPicPDF);
    EXPECT_EQ((std::array<int, 6>{20, 20, 20, 20, 5, 5}), s.vsbMarge);
    EXPECT_EQ(s.picColor[0], 255u);
    EXPECT_EQ(s.picColor[2], 12632256u);
    EXPECT_EQ(s.picColor[4], 49152u);
    EXPECT_EQ(s.picColor[5], 16711680u);
    EXPECT_EQ(s.fontPoints(0), 12);
    EXPECT_EQ(s.fontPoints(4), 24);
    EXPECT_EQ(s.txtTitrePageGarde, QStringLiteral("VISAGERIE"));
    EXPECT_EQ(s.picAlign, 4);
    // The field grid lists the free columns but the photo path, in board order.
    ASSERT_EQ(s.flgNameCol.size(), 3);
    EXPECT_EQ(s.flgNameCol[0].label, QStringLiteral("Classe"));
    EXPECT_EQ(s.flgNameCol[2].label, QStringLiteral("Email"));
    // Email is row 2 of the grid but column 5 of the board, as pdfCol counts from zero over the
    // name and photo columns too. The store test finds Email's values at element 5, so row and
    // column must not be mixed.
    EXPECT_EQ(s.flgNameCol[2].pdfCol, 5);
    EXPECT_EQ(s.freeColumnNames(), (QStringList{"Classe", "Ville", "Email"}));
    EXPECT_EQ(s.lstConditionsChamps.size(), 6);
    // The kept PDF folder was absent: the data folder stands in and is written back.
    EXPECT_EQ(s.dibPDF, b.dir.path() + "/");
    EXPECT_EQ(ombrix::LireINI(b.ini, "File", "Path PDF Files"), b.dir.path() + "/");
    EXPECT_EQ(s.txtCorpsMsgEmail, QStringLiteral("Bonjour,\r\nje vous prie de trouver ci-joint le visagerie ..."));
}

TEST(PdfSettingsLoad, MissingSettingIsCreatedAndSavedEmptyOneTakesItsOwnFallback)
{
    {
        Board b;
        // A missing element and an empty one take different paths. The missing one is created with
        // 70, so the list shows (70 - 10) / 5 = 12 and one save is counted.
        fixture::removeElement(b.doc, "PDFBadgeTauxPhoto");
        const PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.saves, 1);
        EXPECT_EQ(r.settings.cboLargPic, 12);
        EXPECT_EQ(fixture::text(b.fileDoc(), "PDFBadgeTauxPhoto"), QStringLiteral("70"));
        // Created under the first PDFDisposition, as its last child.
        EXPECT_EQ(b.doc.elementsByTagName("PDFDisposition").item(0).lastChildElement().tagName(),
                  QStringLiteral("PDFBadgeTauxPhoto"));
    }
    {
        Board b;
        // The empty element is left as it stands and only the shown index falls back, to 8, which
        // is a rate of 50. Nothing is written, so a later load meets the same empty element again.
        fixture::setText(b.doc, "PDFBadgeTauxPhoto", QString());
        const QString before = b.doc.toString(-1);
        const PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.settings.cboLargPic, 8);
        EXPECT_EQ(r.saves, 0);
        EXPECT_EQ(b.doc.toString(-1), before);
    }
}

TEST(PdfSettingsLoad, OlderBoardGetsTheMissingOptionItemsColoursAndFamilies)
{
    Board b;
    fixture::removeElement(b.doc, "PDFColorTitleTri1");
    fixture::removeElement(b.doc, "PDFColorTitleTri2");
    fixture::setText(b.doc, "PDFColorTitle", "16711680"); // other colours do not matter
    fixture::removeElement(b.doc, "IMAGES");
    fixture::removeElement(b.doc, "PDFCOMMENTAIRES");
    // A new board holds option items 0 to 19 only.
    for (int i = 0; i < 3; ++i)
        fixture::removeElement(b.doc, "PDFOption", 20);
    // Removing index 20 three times took items 20, 21 and 22, since the later items move down
    // after each removal. Item 19 is only emptied here: it still exists, so it is not counted
    // among the created ones.
    b.doc.elementsByTagName("PDFOption").item(19).toElement().setAttribute("PDFOptionValue", "");
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    // The colours, IMAGES and PDFCOMMENTAIRES made with a new board's values (one creation), then
    // the option items 20, 21, 22 that a new board does not hold (one each): the board is written
    // once for them all, and its file holds every one.
    EXPECT_EQ(r.saves, 1 + 3);
    // r.saves counts creations while b.saves counts writes of the board file. Writing the file at
    // each creation would leave r.saves at 4 but fail here.
    EXPECT_EQ(b.saves, 1);
    EXPECT_EQ(r.settings.picColor[4], 49152u);
    EXPECT_EQ(r.settings.picColor[5], 16711680u);
    EXPECT_EQ(r.settings.chkOption[8], 0);
    EXPECT_EQ(r.settings.chkIMAGES_View, 1);
    EXPECT_EQ(r.settings.picAlign, 4);
    const QDomDocument f = b.fileDoc();
    EXPECT_EQ(f.elementsByTagName("PDFOption").size(), 23);
    // Created option items do not share one default: item 22, which backs chkOption[8], gets 0
    // while item 20 is made empty.
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 22), QStringLiteral("0"));
    EXPECT_TRUE(fixture::attr(f, "PDFOption", "PDFOptionValue", 20).isEmpty());
    EXPECT_EQ(fixture::text(f, "PDFColorTitleTri1"), QStringLiteral("&HC000&"));
    EXPECT_EQ(fixture::text(f, "IMAGE_View"), QStringLiteral("1"));
    EXPECT_EQ(fixture::text(f, "PDFCOMMENTAIRES_Alignment"), QStringLiteral("4"));
    EXPECT_EQ(f.elementsByTagName("PDFCOMMENTAIRES").item(0).parentNode().toElement().tagName(), QStringLiteral("PDF"));
}

TEST(PdfSettingsLoad, StoredValuesAreShownAsTheirControlsTakeThem)
{
    struct Case {
        const char *tag;
        const char *value;
        std::function<int(const PdfExportSettings &)> got;
        int expected;
    };
    // Stored texts become control positions. For PDFWidthTitle the index is 18 - value / 5: -90
    // gives 18 + 18 = 36, and an empty text gives 18, the position of 0. PDFPics_X of 15 is cut to
    // the upper limit 12. PDFType 7 is taken as it is, though 9 stops the load in a later test. An
    // e-mail column of 9 lies beyond the board's columns and becomes 0.
    const QList<Case> cases = {
        {"PDFPics_X", "15", [](const PdfExportSettings &s) { return s.vsbNbrPicPDF[0]; }, 12},
        {"PDFPics_Y", "", [](const PdfExportSettings &s) { return s.vsbNbrPicPDF[1]; }, 4},
        {"PDFWidthTitle", "", [](const PdfExportSettings &s) { return s.cboPicTitre; }, 18},
        {"PDFWidthTitle", "-90", [](const PdfExportSettings &s) { return s.cboPicTitre; }, 36},
        {"PDFWidthTitle", "-15", [](const PdfExportSettings &s) { return s.titleScale(); }, -15},
        {"PDFType", "", [](const PdfExportSettings &s) { return s.optFormat; }, 0},
        {"PDFType", "7", [](const PdfExportSettings &s) { return s.optFormat; }, 7},
        {"PDFOrientation", "x", [](const PdfExportSettings &s) { return s.optOrientation; }, 1},
        {"PDFFontSize_Label", "", [](const PdfExportSettings &s) { return s.fontPoints(1); }, 8},
        {"PDFColorTitle", "", [](const PdfExportSettings &s) { return int(s.picColor[0]); }, 255},
        {"PDFColorLabel", "&H00FF00&", [](const PdfExportSettings &s) { return int(s.picColor[1]); }, 0xFF00},
        {"EMAIL_colonne", "9", [](const PdfExportSettings &s) { return s.cboCol_EMail; }, 0},
        {"EMAIL_colonne", "2", [](const PdfExportSettings &s) { return s.cboCol_EMail; }, 2},
    };
    for (const Case &c : cases) {
        Board b;
        fixture::setText(b.doc, c.tag, QString::fromUtf8(c.value));
        const PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok) << c.tag << "=" << c.value << ": " << r.message().toStdString();
        EXPECT_EQ(c.got(r.settings), c.expected) << c.tag << "=" << c.value;
    }
}

TEST(PdfSettingsLoad, MarginsAndSortLevelsFallBackWithinTheirRange)
{
    Board b;
    QDomNodeList marges = b.doc.elementsByTagName("PDFMarge");
    // Out of range and empty are told apart. A negative margin is raised to 0, while an empty one
    // takes a default that depends on its position: 20 at index 1, 5 at index 4.
    marges.item(0).toElement().setAttribute("PDFMargeValue", "-4");
    marges.item(1).toElement().setAttribute("PDFMargeValue", "");
    marges.item(4).toElement().setAttribute("PDFMargeValue", "");
    QDomNodeList tris = b.doc.elementsByTagName("PDFTri");
    tris.item(0).toElement().setAttribute("PDFTriValue", "1");
    tris.item(1).toElement().setAttribute("PDFTriValue", "-1");
    tris.item(2).toElement().setAttribute("PDFTriValue", "40");
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.settings.vsbMarge[0], 0);
    EXPECT_EQ(r.settings.vsbMarge[1], 20);
    EXPECT_EQ(r.settings.vsbMarge[4], 5);
    // Level 1 keeps its stored 1. The stored -1 and 40 name no column of the board and become 0,
    // the value that an unused level holds.
    EXPECT_EQ((std::array<int, 4>{1, 0, 0, 0}), r.settings.cboTri);
    // Level 1 on the name: no page break at a change of level 1.
    EXPECT_EQ(r.settings.chkTri[0], 1); // the stored break box is selected after the level
}

TEST(PdfSettingsLoad, StoppingCasesNameTheirSection)
{
    struct Case {
        std::function<void(QDomDocument &)> damage;
        int section;
    };
    // These values are not corrected; each one ends the reading in the section given beside it.
    // The limits are uneven: PDFPics_X of 15 is cut to 12 but 0 stops in section 1, and a margin
    // of -4 is raised to 0 but 101 stops in section 3. A photo rate of 200 would be index (200 -
    // 10) / 5 = 38 and stops in section 2.
    const QList<Case> cases = {
        {[](QDomDocument &d) { fixture::setText(d, "PDFPics_X", "0"); }, 1},
        {[](QDomDocument &d) { fixture::setText(d, "PDFBadgeTauxPhoto", "200"); }, 2},
        {[](QDomDocument &d) {
             d.elementsByTagName("PDFMarge").item(2).toElement().setAttribute("PDFMargeValue", "101");
         }, 3},
        {[](QDomDocument &d) { fixture::setText(d, "PDFFontSize_UnderTitle", "60"); }, 4},
        {[](QDomDocument &d) { fixture::setText(d, "PDFType", "9"); }, 15},
    };
    for (const Case &c : cases) {
        Board b;
        c.damage(b.doc);
        const PdfLoadResult r = PDF_LoadForm(b.context());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.section, c.section) << r.message().toStdString();
        // The section number takes the place of the line number in the message. Only the start is
        // compared, so the error number itself is left open.
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("Erreur dans le module PDF_LoadForm à la ligne %1\r\nErreur n°")
                                               .arg(c.section)));
    }
    // What was read before the stop keeps its value.
    Board b;
    // The alignment is read before section 15, where PDFType 9 stops the load. The returned
    // snapshot is therefore partly filled: fields read earlier hold the board's values even though
    // the load did not succeed.
    fixture::setText(b.doc, "PDFTexte_Align", "1");
    fixture::setText(b.doc, "PDFType", "9");
    const PdfLoadResult r = PDF_LoadForm(b.context());
    EXPECT_EQ(r.settings.cboAlign[1], 1);
    // A setting created before the stop is saved all the same.
    Board created;
    // The rate is created in section 2 and the stop comes in section 15. The save must still run
    // on the way out, or the new element would be in memory but missing from the file.
    fixture::removeElement(created.doc, "PDFBadgeTauxPhoto");
    fixture::setText(created.doc, "PDFType", "9");
    const PdfLoadResult stopped = PDF_LoadForm(created.context());
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.saves, 1);
    EXPECT_EQ(created.saves, 1);
    EXPECT_EQ(fixture::text(created.fileDoc(), "PDFBadgeTauxPhoto"), QStringLiteral("70"));
}

// Settings whose absence stopped the reading ("Erreur n°91"): made again, once, and the reading goes on.
TEST(PdfSettingsLoad, MissingSettingsAreMadeAgainOnceAndTheReadingGoesOn)
{
    struct Case {
        const char *what;
        std::function<void(QDomDocument &)> damage;
        const char *tag;
        int count;
    };
    const QList<Case> cases = {
        {"shown texts", [](QDomDocument &d) { fixture::removeElement(d, "PDFViewText"); }, "PDFViewText", 1},
        {"page title", [](QDomDocument &d) { fixture::removeElement(d, "PDFTitre_Texte"); }, "PDFTitre_Texte", 1},
        {"date in the mail title", [](QDomDocument &d) { fixture::removeElement(d, "EMAIL_date"); }, "EMAIL_date", 1},
        {"the new-line flags of the sort levels",
         [](QDomDocument &d) {
             // There are three of these for four sort levels, because level 1 keeps its break in
             // PDFTri_ChangePage.
             for (int i = 0; i < 3; ++i)
                 fixture::removeElement(d, "PDFTri_SautLigne");
         },
         "PDFTri_SautLigne", 3},
        {"the directions of the sort levels",
         [](QDomDocument &d) {
             for (int i = 0; i < 4; ++i)
                 fixture::removeElement(d, "PDFTriOrdre");
         },
         "PDFTriOrdre", 4},
        {"the whole layout group", [](QDomDocument &d) { fixture::removeElement(d, "PDFDisposition"); }, "PDFPics_X", 1},
    };
    for (const Case &c : cases) {
        Board b;
        c.damage(b.doc);
        const PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message().toStdString();
        EXPECT_EQ(b.fileDoc().elementsByTagName(c.tag).size(), c.count) << c.what;
        // The second load runs on the repaired document. An unchanged file and element count show
        // that the load finds what it made before; otherwise each opening would add another set.
        const QByteArray saved = b.fileBytes();
        ASSERT_TRUE(PDF_LoadForm(b.context()).ok) << c.what;
        EXPECT_EQ(b.doc.elementsByTagName(c.tag).size(), c.count) << c.what << ": made once";
        EXPECT_EQ(b.fileBytes(), saved) << c.what;
    }
    // A missing value attribute is given too.
    Board b;
    b.doc.elementsByTagName("PDFConditions").item(0).toElement().removeAttribute("LIST_CONDITIONS");
    ASSERT_TRUE(PDF_LoadForm(b.context()).ok);
    EXPECT_TRUE(b.doc.elementsByTagName("PDFConditions").item(0).toElement().hasAttribute("LIST_CONDITIONS"));
}

// Unlike the stopping cases, an unusable value is passed over here and the control keeps what it
// held. Option item 3 with 7 leaves the box at 1, a width that is not a number leaves 0, and an
// alignment of 12 leaves 4.
TEST(PdfSettingsLoad, ToleratedPlacesLeaveTheirControlAsItWas)
{
    Board b;
    b.doc.elementsByTagName("PDFOption").item(3).toElement().setAttribute("PDFOptionValue", "7");
    fixture::setText(b.doc, "IMAGE_Width", "grand");
    fixture::setText(b.doc, "PDFCOMMENTAIRES_Alignment", "12");
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.settings.chkOption[3], 1);
    EXPECT_EQ(r.settings.sldIMAGE_Width, 0);
    EXPECT_EQ(r.settings.picAlign, 4);
}

TEST(PdfSettingsLoad, ConditionLinesKeepInnerEmptyPiecesOnly)
{
    const QString line1 = QStringLiteral("1:") + k160 + "Classe" + k160 + QStringLiteral("égal à") + k160 + "6A";
    const QString line2 = QStringLiteral("2:") + k160 + "Ville" + k160 + "vide" + k160;
    // Two separators in a row leave an empty entry between the lines, which is kept. A separator
    // at the end leaves an empty last piece, which is dropped, so line1 gives one entry with or
    // without it. An empty attribute gives no entry at all, not one empty entry. The k160 that
    // ends line2 belongs to the line and has to survive.
    const QList<QPair<QString, QStringList>> cases = {
        {QString(), {}},
        {line1 + k159 + k159 + line2, {line1, QString(), line2}},
        {line1 + k159, {line1}},
        {line1, {line1}},
    };
    for (const auto &c : cases) {
        Board b;
        b.doc.elementsByTagName("PDFConditions").item(0).toElement().setAttribute("LIST_CONDITIONS", c.first);
        const PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.settings.lstListeConditions, c.second);
    }
}

TEST(PdfSettingsLoad, LogoAndFolderThatNoLongerExistAreDroppedSilently)
{
    Board b;
    b.doc.elementsByTagName("PDFLogo").item(0).toElement().setAttribute("PDFLogo_Path", b.dir.filePath("gone.jpg"));
    fixture::setText(b.doc, "PDFPicTitle", b.dir.filePath("gone.jpg"));
    // The path is present but leads to no folder. It ends the same way as an absent one: the data
    // folder replaces it both in the snapshot and in the settings file.
    ombrix::EcrireINI(b.ini, "File", "Path PDF Files", b.dir.filePath("deleted/"));
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.settings.picTitre.isEmpty());
    EXPECT_EQ(r.settings.dibPDF, b.dir.path() + "/");
    EXPECT_EQ(ombrix::LireINI(b.ini, "File", "Path PDF Files"), b.dir.path() + "/");
}

namespace {
// Takes a snapshot by value and returns the edited copy, so the caller's snapshot stays as loaded.
// It has to come from a loaded board, as rows 0 and 2 of the grid are set by index and must exist.
// New values have to stay within what the load accepts unchanged, or the comparison after
// reopening fails.
PdfExportSettings changedSettings(PdfExportSettings s)
{
    s.optFormat = 3;
    s.optOrientation = 1;
    s.cboLargPic = 4;
    s.chkEntete = 0;
    s.optEnteteBadge = 1;
    s.vsbNbrPicPDF = {5, 6};
    s.cboAlign = {2, 1};
    s.vsbMarge = {11, 12, 13, 14, 3, 2};
    s.flgNameCol[0].intro = QStringLiteral("Classe :");
    s.flgNameCol[2].shown = QStringLiteral("q");
    s.chkSousLabel = 0;
    s.chkTextIntro = 0;
    s.lstListeConditions = {QStringLiteral("1:") + k160 + "Classe" + k160 + "contient" + k160 + "6"};
    s.txtEquaCond = QStringLiteral("1");
    // A level holds a column number counted from one, or 0 for none. So 3 and 4 are the third and
    // fourth columns, whose orders are stored in HIERARCol elements 2 and 3.
    s.cboTri = {3, 4, 0, 0};
    s.optTri = {0, 1, 0, 0};
    s.chkTri = {0, 0, 1, 0};
    s.flgTri[0] = {QStringLiteral("Cinquième"), QStringLiteral("Sixième")};
    // Level 2 is descending through optTri[1], so its list is given as the dialog shows it,
    // highest first; the board will hold Lyon before Paris.
    s.flgTri[1] = {QStringLiteral("Paris"), QStringLiteral("Lyon")};
    s.cboPicTitre = 21;
    s.txtTitre = QStringLiteral("Collège\r\nAnnée 2026");
    s.optPosTitre = 2;
    s.chkTitre = {0, 1};
    s.txtTitrePageGarde = QStringLiteral("Visagerie");
    s.chkLogo = {0, 1};
    s.txtAdresse = QStringLiteral("1 rue des Écoles\r\n75005 Paris");
    s.cboSizeLogo = 20;
    s.chkOption = {0, 1, 0, 1, 0, 1, 0, 1, 1};
    s.cboLink = 3;
    s.picColor = {1, 2, 3, 4, 5, 6};
    s.cboFontSel = 2;
    s.cboSizeFont = {0, 1, 2, 3, 12};
    s.optPages = 1;
    s.txtPages = QStringLiteral("1-2; 5");
    s.chkCartouche = {0, 1, 0};
    s.txtCartouche = {QStringLiteral("N°3"), QStringLiteral("Secrétariat"), QStringLiteral("Parents")};
    s.chkIMAGES_View = 1;
    s.sldIMAGE_Width = 7;
    s.txtCommentaires = QStringLiteral("Bonne année\r\nà tous");
    s.optComPos = 2;
    s.picAlign = 8;
    s.chkSendEmail = 1;
    s.cboCol_EMail = 2;
    s.txtTitreMsgEmail = QStringLiteral("Visagerie");
    s.txtCorpsMsgEmail = QStringLiteral("Bonjour\r\nVoici le document");
    s.chkEmail_WithDate = 0;
    s.chkShell = 0;
    s.optShell = 1;
    return s;
}
} // namespace

TEST(PdfSettingsStore, EverySettingComesBackAfterSavingAndReopening)
{
    Board b;
    PdfLoadResult first = PDF_LoadForm(b.context());
    ASSERT_TRUE(first.ok);
    PdfExportSettings s = changedSettings(first.settings);
    EXPECT_TRUE(storePdfSettings(b.doc, s, b.ini).isEmpty());
    ASSERT_TRUE(b.writeFile());

    // The second board is built from the bytes just written and not from b.doc, so a value lost
    // while the file is written or read shows as well.
    Board reopened(QString::fromUtf8(b.fileBytes()));
    const PdfLoadResult r = PDF_LoadForm(reopened.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.saves, 0);
    const PdfExportSettings &g = r.settings;
    EXPECT_EQ(g.optFormat, s.optFormat);
    EXPECT_EQ(g.optOrientation, s.optOrientation);
    EXPECT_EQ(g.cboLargPic, s.cboLargPic);
    EXPECT_EQ(g.chkEntete, s.chkEntete);
    EXPECT_EQ(g.optEnteteBadge, s.optEnteteBadge);
    EXPECT_EQ(g.vsbNbrPicPDF, s.vsbNbrPicPDF);
    EXPECT_EQ(g.cboAlign, s.cboAlign);
    EXPECT_EQ(g.vsbMarge, s.vsbMarge);
    EXPECT_EQ(g.flgNameCol[0].intro, s.flgNameCol[0].intro);
    EXPECT_EQ(g.flgNameCol[2].shown, s.flgNameCol[2].shown);
    EXPECT_EQ(g.chkSousLabel, 0);
    EXPECT_EQ(g.chkTextIntro, 0);
    EXPECT_EQ(g.lstListeConditions, s.lstListeConditions);
    EXPECT_EQ(g.txtEquaCond, s.txtEquaCond);
    EXPECT_EQ(g.cboTri, s.cboTri);
    EXPECT_EQ(g.optTri, s.optTri);
    EXPECT_EQ(g.chkTri, s.chkTri);
    EXPECT_EQ(g.flgTri[0], s.flgTri[0]);
    EXPECT_EQ(g.flgTri[1], s.flgTri[1]); // shown in the descending order it was edited in
    EXPECT_EQ(g.cboPicTitre, s.cboPicTitre);
    EXPECT_EQ(g.txtTitre, s.txtTitre);
    EXPECT_EQ(g.optPosTitre, s.optPosTitre);
    EXPECT_EQ(g.chkTitre, s.chkTitre);
    EXPECT_EQ(g.txtTitrePageGarde, s.txtTitrePageGarde);
    EXPECT_EQ(g.chkLogo, s.chkLogo);
    EXPECT_EQ(g.txtAdresse, s.txtAdresse);
    EXPECT_EQ(g.cboSizeLogo, s.cboSizeLogo);
    EXPECT_EQ(g.chkOption, s.chkOption);
    EXPECT_EQ(g.cboLink, s.cboLink);
    EXPECT_EQ(g.picColor, s.picColor);
    EXPECT_EQ(g.cboFontSel, s.cboFontSel);
    EXPECT_EQ(g.cboSizeFont, s.cboSizeFont);
    EXPECT_EQ(g.optPages, s.optPages);
    EXPECT_EQ(g.txtPages, s.txtPages);
    EXPECT_EQ(g.chkCartouche, s.chkCartouche);
    EXPECT_EQ(g.txtCartouche, s.txtCartouche);
    EXPECT_EQ(g.chkIMAGES_View, s.chkIMAGES_View);
    EXPECT_EQ(g.sldIMAGE_Width, s.sldIMAGE_Width);
    EXPECT_EQ(g.txtCommentaires, s.txtCommentaires);
    EXPECT_EQ(g.optComPos, s.optComPos);
    EXPECT_EQ(g.picAlign, s.picAlign);
    EXPECT_EQ(g.chkSendEmail, s.chkSendEmail);
    EXPECT_EQ(g.cboCol_EMail, s.cboCol_EMail);
    EXPECT_EQ(g.txtTitreMsgEmail, s.txtTitreMsgEmail);
    EXPECT_EQ(g.txtCorpsMsgEmail, s.txtCorpsMsgEmail);
    EXPECT_EQ(g.chkEmail_WithDate, s.chkEmail_WithDate);
    EXPECT_EQ(g.chkShell, s.chkShell);
    EXPECT_EQ(g.optShell, s.optShell);

    // The board file holds them under the family's names and encodings.
    const QDomDocument f = reopened.doc;
    EXPECT_EQ(fixture::text(f, "PDFType"), "3");
    // These are the load's rules turned round. The photo rate is 10 + 5 x 4 = 30. The title and
    // logo sizes use (18 - index) x 5, so index 21 gives -15 and index 20 gives -10.
    EXPECT_EQ(fixture::text(f, "PDFBadgeTauxPhoto"), "30");
    EXPECT_EQ(fixture::text(f, "PDFWidthTitle"), "-15");
    EXPECT_EQ(fixture::text(f, "PDFLogo_Size"), "-10");
    EXPECT_EQ(fixture::text(f, "PDFTitre_Texte"), QStringLiteral("Collège") + k160 + QStringLiteral("Année 2026"));
    EXPECT_EQ(fixture::text(f, "PDFFontSize_Commentaires"), "26");
    EXPECT_EQ(fixture::text(f, "PDFColorTitle"), "1");
    EXPECT_EQ(fixture::attr(f, "PDFMarge", "PDFMargeValue", 3), "14");
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 16), "1-2; 5");
    EXPECT_EQ(fixture::attr(f, "PDFOption", "PDFOptionValue", 22), "1");
    // ownerDocument leads back to the whole board, so index 2 counts the PDFTextIntro elements
    // over all the columns. Grid row 0 is Classe, which is column 2; grid row 2 is Email, which is
    // column 5 in the next check.
    EXPECT_EQ(fixture::text(f.elementsByTagName("PDFCOL").item(2).toElement().ownerDocument(), "PDFTextIntro", 2),
              "Classe :");
    EXPECT_EQ(fixture::text(f, "PDFCheckedCOL", 5), "q");
    // Level 2 is descending: its order is stored ascending.
    EXPECT_EQ(fixture::attr(f, "HIERARCol", "HIERARValue", 3), QStringLiteral("Lyon") + k159 + "Paris");
    EXPECT_EQ(fixture::attr(f, "HIERARCol", "HIERARValue", 2), QStringLiteral("Cinquième") + k159 + QStringLiteral("Sixième"));
    EXPECT_EQ(fixture::text(f, "EMAIL_body"), QStringLiteral("Bonjour") + k160 + "Voici le document");
}

// The break boxes are flags of the board document, as the print dialog stores them: a greyed box
// (a stored "2" shows so) acts as not ticked and is stored "0", never as "2".
TEST(PdfSettingsStore, BreakBoxesAreStoredAsFlags)
{
    Board b;
    PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok);
    // Box 0 goes to the page-break element and boxes 1 to 3 to the new-line elements, so new-line
    // element k belongs to box k + 1. The values 2, 1, 0, 2 thus become 0 for the page break and
    // 1, 0, 0 for the new lines.
    r.settings.chkTri = {2, 1, 0, 2};
    storePdfSettings(b.doc, r.settings, b.ini);
    EXPECT_EQ(fixture::attr(b.doc, "PDFTri_ChangePage", "PDFTriValue_ChangePage"), QStringLiteral("0"));
    const char *lines[] = {"1", "0", "0"};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(fixture::attr(b.doc, "PDFTri_SautLigne", "PDFTriValue_SautLigne", k), QString::fromLatin1(lines[k]))
            << k;
}

TEST(PdfSettingsStore, DescendingLevelKeepsItsStoredOrderAcrossOpenings)
{
    Board b;
    b.doc.elementsByTagName("PDFTri").item(0).toElement().setAttribute("PDFTriValue", "3");
    fixture::setText(b.doc, "PDFTriOrdre", "1");
    b.doc.elementsByTagName("HIERARCol").item(2).toElement().setAttribute(
        "HIERARValue", QStringLiteral("A") + k159 + "B" + k159 + "C");
    // The load turns the stored A, B, C round for a descending level and the store turns it back.
    // If just one side did so, a save would change the stored order and the second opening would
    // show another list. Sort value 3 is the third column, hence HIERARCol element 2.
    for (int opening = 0; opening < 2; ++opening) {
        PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.settings.flgTri[0], (QStringList{"C", "B", "A"}));
        storePdfSettings(b.doc, r.settings, b.ini);
        EXPECT_EQ(fixture::attr(b.doc, "HIERARCol", "HIERARValue", 2), QStringLiteral("A") + k159 + "B" + k159 + "C");
    }
}

TEST(PdfSettingsStore, TemplateMirrorOnlyWhenTheFlagIsExactlyOne)
{
    // The null string stands for a key that is absent from the settings file, as no entry is
    // written for it. That case, 0 and a word must all leave the template section empty.
    for (const QString &flag : {QString(), QStringLiteral("0"), QStringLiteral("oui"), QStringLiteral("1")}) {
        Board b;
        if (!flag.isNull())
            ombrix::EcrireINI(b.ini, "Options", "Configuration identique", flag);
        PdfLoadResult r = PDF_LoadForm(b.context());
        ASSERT_TRUE(r.ok);
        PdfExportSettings s = changedSettings(r.settings);
        storePdfSettings(b.doc, s, b.ini);
        const bool on = flag == QLatin1String("1");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "Type"), on ? "3" : "") << flag.toStdString();
        // The digits that end these keys count from zero, but not over the same thing. MargeValue3
        // is the fourth margin, TextIntro2 and CheckedCOL5 are board columns, and HIERARValue1 is
        // sort level 2. In the board document that same order sits under column index 3.
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "MargeValue3"), on ? "14" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "TextIntro2"), on ? "Classe :" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "CheckedCOL5"), on ? "q" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "OptionValue22"), on ? "1" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "FontName"), on ? "2" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "IMAGE_NbrCat"), on ? "-1" : "");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "HIERARValue1"), on ? QStringLiteral("Lyon") + k159 + "Paris" : "");
    }
}

// The template copy of a save is one write of the settings file, not one per value, and the file
// keeps what it held besides.
TEST(PdfSettingsStore, TemplateMirrorWritesTheSettingsFileOncePerSave)
{
    Board b;
    ombrix::EcrireINI(b.ini, "Options", "Configuration identique", "1");
    ombrix::EcrireINI(b.ini, "OPTIONSDefaults", "PicTitle", "/photos/titre.png");
    PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok);
    const PdfExportSettings s = changedSettings(r.settings);
    // The watch starts after the preparing writes and the load, so they are not counted. If it
    // could not be set up, the counts below would prove nothing, hence the assertion.
    testsupport::FileWrites writes(b.ini);
    ASSERT_TRUE(writes.watching());
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        PdfExportSettings saved = s;
        storePdfSettings(b.doc, saved, b.ini);
        // The second pass expects 1 again and not 2, so count has to give the writes since it was
        // last asked.
        EXPECT_EQ(writes.count(), 1);
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "Type"), "3");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "MargeValue3"), "14");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "HIERARValue1"), QStringLiteral("Lyon") + k159 + "Paris");
        EXPECT_EQ(ombrix::LireINI(b.ini, "OPTIONSDefaults", "PicTitle"), "/photos/titre.png");
        EXPECT_EQ(ombrix::LireINI(b.ini, "Options", "Configuration identique"), "1");
    }
}

TEST(PdfSettingsStore, UnmarkedCommentZoneAndNameLevelsLeaveTheirElementsAlone)
{
    Board b;
    b.doc.elementsByTagName("HIERARCol").item(0).toElement().setAttribute("HIERARValue", "kept");
    PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok);
    // A position of -1 means that no zone is marked, and sort value 1 is the name column. The
    // store has nothing to write for either, so it must leave the existing elements alone instead
    // of clearing them.
    r.settings.picAlign = -1;
    r.settings.cboTri = {1, 0, 0, 0};
    // Changed after the load, so the snapshot knows nothing of this 6. A store that wrote any
    // position of its own would replace it.
    fixture::setText(b.doc, "PDFCOMMENTAIRES_Alignment", "6");
    storePdfSettings(b.doc, r.settings, b.ini);
    EXPECT_EQ(fixture::text(b.doc, "PDFCOMMENTAIRES_Alignment"), "6");
    EXPECT_EQ(fixture::attr(b.doc, "HIERARCol", "HIERARValue", 0), "kept");
    // Option items 20 and 21 are always written empty.
    b.doc.elementsByTagName("PDFOption").item(19).toElement().setAttribute("PDFOptionValue", "x");
    storePdfSettings(b.doc, r.settings, b.ini);
    // Element 19 counted from zero is the item called 20 just above, so the second store has to
    // remove the x.
    EXPECT_EQ(fixture::attr(b.doc, "PDFOption", "PDFOptionValue", 19), "");
}

// A board built by the program's new-board builder opens in the dialog with no setting missing
// but the option items that the dialog adds.
TEST(PdfSettingsLoad, NewBoardOfTheProgramOpensWithoutStopping)
{
    Board b;
    ombrix::NewBoardInputs in;
    // Seven titles are given but six column names are expected below, as the empty title does not
    // count. Three of the six are free columns: Classe, Ville and Email.
    in.gridTitles = QStringList{"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", "", "Email"};
    in.freeColumnCount = 3;
    in.iniPath = b.ini;
    in.dataFolder = b.dir.path() + "/";
    in.programFolder = b.dir.path();
    in.today = QDate(2026, 9, 1);
    // Only the document is exchanged. The builder was given the fixture's own folder and settings
    // file, so the load that follows works with the same paths.
    b.doc = ombrix::buildBoardDocument(in);
    ASSERT_FALSE(b.doc.documentElement().isNull());
    const PdfLoadResult r = PDF_LoadForm(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.saves, 3); // option items 20, 21 and 22
    EXPECT_EQ(r.settings.columnNames.size(), 6);
    EXPECT_EQ(r.settings.flgNameCol.size(), 3);
    EXPECT_EQ(r.settings.tauxPhoto(), 70);
    EXPECT_EQ(r.settings.picColor[4], 49152u);
    // Written back and read again, nothing more is created.
    PdfExportSettings s = r.settings;
    // The store must leave in place everything that the load looks for; an element gone missing
    // would be created by the second load and counted as a save.
    storePdfSettings(b.doc, s, b.ini);
    const PdfLoadResult again = PDF_LoadForm(b.context());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.saves, 0);
}
