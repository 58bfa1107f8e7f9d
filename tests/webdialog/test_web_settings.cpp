// Reading the web settings of a board into the dialog's snapshot and writing them back.
#include "WebBoard.h"

#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::web;
using webfixture::WebBoard;

namespace {
// Checks both directions between a board's XML and the WebExportSettings snapshot. HTML_LoadForm
// reads the board into a snapshot, fills in elements that are absent and notes unusable values,
// while storeWebSettings puts a snapshot back into the document. Nothing is shared between tests:
// each that needs a board builds its own WebBoard, whose saves counter tells whether a load wrote
// to it. A full round trip therefore runs load, change, store, writeFile, then a load from a
// second board given the written document. The last suite needs no board, since webCreateRefusal
// judges a snapshot together with a few values of the grid.
const QChar kSep = Win1252::sepList();
}

TEST(WebSettingsLoad, NewBoardShowsItsBuiltInValues)
{
    WebBoard b;
    const WebLoadResult r = HTML_LoadForm(b.context());
    const WebExportSettings &s = r.settings;
    // A complete board must load without side effects: no element created, no save, no value noted
    // as unusable.
    EXPECT_EQ(r.created, 0);
    EXPECT_EQ(b.saves, 0);
    EXPECT_TRUE(r.fallbacks.isEmpty()) << r.fallbacks.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(s.lblNbrEtq, 3);
    EXPECT_EQ(s.sldTaux, 1);
    EXPECT_EQ(s.chkSousLabel, 1);
    EXPECT_EQ(s.chkTextIntro, 1);
    // Only three of the six columns get a row: Nom, Prénom and Photo are left out, though the
    // conditions list below holds all six. The size is asserted first because the loop indexes the
    // rows.
    ASSERT_EQ(s.flgNameCol.size(), 3);
    const QStringList labels{QStringLiteral("Classe"), QStringLiteral("Ville"), QStringLiteral("Email")};
    for (int r0 = 0; r0 < 3; ++r0) {
        EXPECT_EQ(s.flgNameCol[r0].label, labels[r0]);
        EXPECT_EQ(s.flgNameCol[r0].shown, QStringLiteral("þ"));
        EXPECT_TRUE(s.flgNameCol[r0].intro.isEmpty());
    }
    EXPECT_TRUE(s.lstListeConditions.isEmpty());
    EXPECT_TRUE(s.txtEquaCond.isEmpty());
    EXPECT_EQ(s.lstConditionsChamps,
              (QStringList{QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                           QStringLiteral("Ville"), QStringLiteral("Photo"), QStringLiteral("Email")}));
    // 0 is the "none" entry of a sort list, so column n of the board is entry n + 1.
    EXPECT_EQ(s.cboTri, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.chkTri, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(s.lblFont[0], QStringLiteral("MS Sans Serif ; 24 ; Standard"));
    EXPECT_EQ(s.lblFont[1], QStringLiteral("Tahoma ; 10 ; Gras"));
    EXPECT_EQ(s.lblFont[2], QStringLiteral("Tahoma ; 8 ; Standard"));
    EXPECT_EQ(s.lblFontColor, (std::array<qint32, 3>{255, 0, 0}));
    EXPECT_EQ(s.picColor3, 0xFFFFFF);
    EXPECT_EQ(s.optColor, 0);
    EXPECT_EQ(s.cboBorder, 0);
    EXPECT_EQ(s.optLink, 0);
    EXPECT_EQ(s.cboLink, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(s.chkRef, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(s.chkInfoBulle, 1);
    // No output folder has been stored for this board, so the data folder is shown.
    EXPECT_EQ(s.txtDirWWW, b.data);
}

// One stored value and what the load must make of it. The rest of the board keeps its built-in
// values, so a row tests a single element.
struct StoredValueCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    const char *tag;       // element whose text (or attribute) is set
    const char *attr;      // attribute, or nullptr for the text
    // Zero-based rank among the elements of that tag.
    int position;
    const char *value;
    // A predicate rather than a value, because the rows look at members of different types.
    std::function<bool(const WebExportSettings &)> expected;
    bool fallback;         // the value is noted as unusable
};

class WebStoredValue : public ::testing::TestWithParam<StoredValueCase> {};

// The fallback flag is checked both ways: an unusable value must be noted, and an accepted one,
// even when empty or rounded, must not be.
TEST_P(WebStoredValue, GivesTheControlItsValueOrFallback)
{
    const StoredValueCase &c = GetParam();
    WebBoard b;
    QDomElement e = b.el(QString::fromLatin1(c.tag), c.position);
    // Setting an attribute on a null element does nothing, so a wrong tag or position would
    // otherwise leave the board unchanged and test only its built-in values.
    ASSERT_FALSE(e.isNull());
    if (c.attr)
        e.setAttribute(QString::fromLatin1(c.attr), QString::fromUtf8(c.value));
    else
        b.setText(QString::fromLatin1(c.tag), QString::fromUtf8(c.value), c.position);
    const WebLoadResult r = HTML_LoadForm(b.context());
    EXPECT_TRUE(c.expected(r.settings));
    EXPECT_EQ(!r.fallbacks.isEmpty(), c.fallback) << r.fallbacks.join(QLatin1Char(',')).toStdString();
}

// Empty, out-of-range and boundary values are kept apart because they end differently. An empty
// rate reads 0 and is accepted, while 250 also reads 0 but is noted; 12 photos per row returns to
// the built-in 3. The boundaries follow the board's columns: six columns make 6 the last sort
// entry and 7 too far, three free columns make 3 the last link entry and 4 too far. Positions can
// be shifted too: line break element 1 feeds chkTri[2], and HTMLCheckedCOL 3 and 5 feed rows 1 and
// 2.
INSTANTIATE_TEST_SUITE_P(
    Values, WebStoredValue,
    ::testing::Values(
        StoredValueCase{"EmptyLabelColourIsBlue", "HTMLFontColor", nullptr, 2, "",
                        [](const WebExportSettings &s) { return s.lblFontColor[2] == 0xFF0000; }, false},
        StoredValueCase{"DecimalColour", "HTMLFontColor", nullptr, 1, "32768",
                        [](const WebExportSettings &s) { return s.lblFontColor[1] == 32768; }, false},
        StoredValueCase{"EmptyRateReadsZero", "HTMLTaux_Agrandissement", nullptr, 0, "",
                        [](const WebExportSettings &s) { return s.sldTaux == 0; }, false},
        StoredValueCase{"RateOutOfRange", "HTMLTaux_Agrandissement", nullptr, 0, "250",
                        [](const WebExportSettings &s) { return s.sldTaux == 0; }, true},
        StoredValueCase{"PhotosPerRowRounded", "HTMLPics_X", nullptr, 0, "4.5",
                        [](const WebExportSettings &s) { return s.lblNbrEtq == 4; }, false},
        StoredValueCase{"PhotosPerRowBeyondEight", "HTMLPics_X", nullptr, 0, "12",
                        [](const WebExportSettings &s) { return s.lblNbrEtq == 3; }, true},
        StoredValueCase{"EmptyLineBreakReadsOff", "HTMLTri_SautLigne", "HTMLTriValue_SautLigne", 1, "",
                        [](const WebExportSettings &s) { return s.chkTri[2] == 0 && s.chkTri[1] == 1; }, false},
        StoredValueCase{"SortMinusOneIsNone", "HTMLTri", "HTMLTriValue", 0, "-1",
                        [](const WebExportSettings &s) { return s.cboTri[0] == 0; }, false},
        StoredValueCase{"SortBeyondListIsNone", "HTMLTri", "HTMLTriValue", 1, "7",
                        [](const WebExportSettings &s) { return s.cboTri[1] == 0; }, true},
        StoredValueCase{"SortLastEntryKept", "HTMLTri", "HTMLTriValue", 0, "6",
                        [](const WebExportSettings &s) { return s.cboTri[0] == 6; }, false},
        StoredValueCase{"LinkColumnBeyondList", "HTMLwwwAdresseMAILTO", nullptr, 0, "4",
                        [](const WebExportSettings &s) { return s.cboLink[1] == 0; }, true},
        StoredValueCase{"LinkColumnLastFree", "HTMLwwwAdresseHTTP", nullptr, 0, "3",
                        [](const WebExportSettings &s) { return s.cboLink[0] == 3; }, false},
        StoredValueCase{"BorderBeyondList", "HTMLFrame", "HTMLFrame_Value", 0, "5",
                        [](const WebExportSettings &s) { return s.cboBorder == 0; }, true},
        StoredValueCase{"HiddenField", "HTMLCheckedCOL", nullptr, 3, "q",
                        [](const WebExportSettings &s) { return s.flgNameCol[1].shown == QStringLiteral("q"); }, false},
        StoredValueCase{"EmptyFieldMarkIsShown", "HTMLCheckedCOL", nullptr, 5, "",
                        [](const WebExportSettings &s) { return s.flgNameCol[2].shown == QStringLiteral("þ"); }, false},
        StoredValueCase{"TitleLines", "HTMLTitre_Texte", nullptr, 0, "Ligne 1\xc2\xa0Ligne 2",
                        [](const WebExportSettings &s) { return s.txtTitre == QStringLiteral("Ligne 1\r\nLigne 2"); },
                        false},
        StoredValueCase{"ConditionsTrailingSeparator", "HTMLConditions", "LIST_CONDITIONS", 0, "a\xc5\xb8",
                        [](const WebExportSettings &s) { return s.lstListeConditions == QStringList{QStringLiteral("a")}; },
                        false},
        StoredValueCase{"ConditionsEmptyMiddleLine", "HTMLConditions", "LIST_CONDITIONS", 0, "a\xc5\xb8\xc5\xb8" "b",
                        [](const WebExportSettings &s) {
                            // Only the empty piece after a final separator is dropped. An empty
                            // piece between two separators is kept as an empty line, so the
                            // conditions after it keep their rank.
                            return s.lstListeConditions == (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")});
                        },
                        false}),
    [](const ::testing::TestParamInfo<StoredValueCase> &info) { return std::string(info.param.name); });

// Several gaps of different kinds are filled by one load and must lead to one save, not one per
// element.
TEST(WebSettingsLoad, OlderBoardGetsMissingElementsWithNewBoardValuesSavedOnce)
{
    WebBoard b;
    b.remove(QStringLiteral("HTMLOption"));
    b.remove(QStringLiteral("HTMLConditions_Equation"));
    b.remove(QStringLiteral("HTMLTri_SautLigne"));
    b.remove(QStringLiteral("HTMLBackGround"));
    // Only the third font goes, so the load has to complete a partly present group and leave the
    // first two as they are.
    b.el(QStringLiteral("HTMLFont"), 2).parentNode().removeChild(b.el(QStringLiteral("HTMLFont"), 2));
    const WebLoadResult r = HTML_LoadForm(b.context());
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(b.saves, 1);
    // The counts come from the written file rather than from b.doc, which shows that the added
    // elements were really saved.
    const QDomDocument file = b.fileDoc();
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLOption")).size(), 5);
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLConditions_Equation")).size(), 1);
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLTri_SautLigne")).size(), 3);
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLFont")).size(), 3);
    EXPECT_EQ(r.settings.lblFont[2], QStringLiteral("Tahoma ; 8 ; Standard"));
    EXPECT_EQ(r.settings.picColor3, 0xFFFFFF);
    EXPECT_EQ(r.settings.chkRef, (std::array<int, 5>{0, 0, 0, 0, 0}));
    // The settings read before and after the gaps are all there.
    EXPECT_EQ(r.settings.lblFont[0], QStringLiteral("MS Sans Serif ; 24 ; Standard"));
    EXPECT_EQ(r.settings.lblNbrEtq, 3);
    // A second opening finds everything.
    b.saves = 0;
    // The first load filled every gap, so this one has nothing to create and no reason to save.
    EXPECT_EQ(HTML_LoadForm(b.context()).created, 0);
    EXPECT_EQ(b.saves, 0);
}

// One state of the stored output folder, with the folder the dialog must then show.
struct FolderCase {
    const char *name;
    const char *stored;   // nullptr: no key; "%" stands for an existing folder
    bool dataFolder;      // the data folder is shown and written back
};

class WebOutputFolder : public ::testing::TestWithParam<FolderCase> {};

// The folder shown and the key in the INI file are checked separately because they can differ.
// With a stored "site\" the dialog shows "site", yet the key keeps its backslash. A vanished
// folder or an absent key has the data folder both shown and written to the key.
TEST_P(WebOutputFolder, FallsBackToTheDataFolder)
{
    const FolderCase &c = GetParam();
    WebBoard b;
    const QString existing = b.dir.filePath(QStringLiteral("site"));
    QDir().mkpath(existing);
    QString stored;
    // With nullptr the key is never written, which is not the same as storing an empty value.
    if (c.stored) {
        stored = QString::fromUtf8(c.stored).replace(QLatin1Char('%'), existing);
        EcrireINI(b.ini, QStringLiteral("File"), QStringLiteral("HTML dir files"), stored);
    }
    const WebLoadResult r = HTML_LoadForm(b.context());
    const QString shown = c.dataFolder ? b.data : existing;
    EXPECT_EQ(r.settings.txtDirWWW, shown);
    EXPECT_EQ(LireINI(b.ini, QStringLiteral("File"), QStringLiteral("HTML dir files")), c.dataFolder ? b.data : stored);
}

INSTANTIATE_TEST_SUITE_P(Folders, WebOutputFolder,
                         ::testing::Values(FolderCase{"NoKey", nullptr, true}, FolderCase{"Existing", "%", false},
                                           FolderCase{"TrailingBackslashDropped", "%\\", false},
                                           FolderCase{"Vanished", "%/parti", true}),
                         [](const ::testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST(WebSettingsStore, EverySettingComesBackAndColoursAreDecimal)
{
    WebBoard b;
    // Starting from a loaded snapshot gives flgNameCol its three rows, which the indexed changes
    // below depend on.
    WebExportSettings s = HTML_LoadForm(b.context()).settings;
    s.txtTitre = QStringLiteral("Visagerie\r\n6e A");
    s.lblNbrEtq = 5;
    s.sldTaux = -20;
    s.chkSousLabel = 0;
    s.chkTextIntro = 0;
    // The outer spaces are there to be lost: the text comes back trimmed as "Classe :".
    s.flgNameCol[0].intro = QStringLiteral("  Classe : ");
    s.flgNameCol[2].shown = QStringLiteral("q");
    // The parts of a condition are joined by no-break spaces, which must come back unchanged. In a
    // stored title the same character stands for a line break.
    s.lstListeConditions = {QStringLiteral("1:") + QChar(160) + QStringLiteral("Ville") + QChar(160) + QStringLiteral("=")
                            + QChar(160) + QStringLiteral("Lyon")};
    s.txtEquaCond = QStringLiteral("1");
    // Entry 4 is Ville, the fourth column, and entry 1 is Nom. The first level's 1 in optTri makes
    // it descending.
    s.cboTri = {4, 1, 0, 0};
    s.optTri = {1, 0, 0, 0};
    // Written in the order the dialog shows, which for this descending level is the reverse of the
    // stored one.
    s.flgTri[0] = {QStringLiteral("Lyon"), QStringLiteral("Paris"), QStringLiteral("Brest")};
    s.chkTri = {0, 1, 0, 1};
    s.lblFont[0] = QStringLiteral("DejaVu Serif ; 18 ; Gras italique");
    s.lblFontColor = {0x00FF00, 0x123456, 0xFF0000};
    s.picColor3 = 0xEEEEEE;
    s.optColor = 1;
    s.cboBorder = 2;
    s.txtBkg = QStringLiteral("/tmp/fond.jpg");
    s.optLink = 1;
    s.cboLink = {2, 3};
    s.txtSujet = QStringLiteral("Bonjour");
    s.chkRef = {1, 0, 1, 1, 0};
    storeWebSettings(b.doc, s);
    ASSERT_TRUE(b.writeFile());

    // Colours are stored as decimal text: 0x00FF00 becomes 65280 and 0xEEEEEE becomes 15658734.
    EXPECT_EQ(b.el(QStringLiteral("HTMLFontColor"), 0).text(), QStringLiteral("65280"));
    EXPECT_EQ(b.el(QStringLiteral("HTMLBackGround_Color")).text(), QStringLiteral("15658734"));
    // Position 2 is Classe, the third column, which is row 0 of flgNameCol.
    EXPECT_EQ(b.el(QStringLiteral("HTMLTextIntro"), 2).text(), QStringLiteral("Classe :"));
    // A descending level's grid is stored first value first.
    EXPECT_EQ(b.el(QStringLiteral("HIERARCol"), 3).attribute(QStringLiteral("HIERARValue")),
              QStringLiteral("Brest") + kSep + QStringLiteral("Paris") + kSep + QStringLiteral("Lyon"));

    WebBoard again;
    // The second board starts from the written document, so a value kept only in the first board's
    // memory cannot pass.
    again.doc = b.fileDoc();
    const WebExportSettings t = HTML_LoadForm(again.context()).settings;
    EXPECT_EQ(t.txtTitre, s.txtTitre);
    EXPECT_EQ(t.lblNbrEtq, 5);
    EXPECT_EQ(t.sldTaux, -20);
    EXPECT_EQ(t.chkSousLabel, 0);
    EXPECT_EQ(t.chkTextIntro, 0);
    // Compared with a literal because s still holds the untrimmed text.
    EXPECT_EQ(t.flgNameCol[0].intro, QStringLiteral("Classe :"));
    EXPECT_EQ(t.flgNameCol[2].shown, QStringLiteral("q"));
    EXPECT_EQ(t.lstListeConditions, s.lstListeConditions);
    EXPECT_EQ(t.txtEquaCond, s.txtEquaCond);
    EXPECT_EQ(t.cboTri, s.cboTri);
    EXPECT_EQ(t.optTri, s.optTri);
    EXPECT_EQ(t.flgTri[0], s.flgTri[0]);
    EXPECT_EQ(t.chkTri, s.chkTri);
    EXPECT_EQ(t.lblFont, s.lblFont);
    EXPECT_EQ(t.lblFontColor, s.lblFontColor);
    EXPECT_EQ(t.picColor3, s.picColor3);
    EXPECT_EQ(t.optColor, 1);
    EXPECT_EQ(t.cboBorder, 2);
    EXPECT_EQ(t.txtBkg, s.txtBkg);
    EXPECT_EQ(t.optLink, 1);
    EXPECT_EQ(t.cboLink, s.cboLink);
    EXPECT_EQ(t.txtSujet, s.txtSujet);
    EXPECT_EQ(t.chkRef, s.chkRef);
}

// The load reverses a descending level's values and the store must reverse them back. If only one
// side did so, opening and accepting the dialog would flip the user's order each time.
TEST(WebSettingsStore, LoadThenStoreKeepsEveryValueOrderAsItWas)
{
    WebBoard b;
    const QString villes = QStringLiteral("Brest") + kSep + QStringLiteral("Paris") + kSep + QStringLiteral("Lyon");
    // Used by the ascending level, so these values must not be reversed in either direction.
    const QString classes = QStringLiteral("6A") + kSep + QStringLiteral("5B");
    b.el(QStringLiteral("HIERARCol"), 3).setAttribute(QStringLiteral("HIERARValue"), villes);
    b.el(QStringLiteral("HIERARCol"), 2).setAttribute(QStringLiteral("HIERARValue"), classes);
    b.el(QStringLiteral("HIERARCol"), 0).setAttribute(QStringLiteral("HIERARValue"), QStringLiteral("x"));
    // Level 1 descending on Ville, level 2 ascending on Classe, level 3 descending on the name.
    const int levels[3][2] = {{4, 1}, {3, 0}, {1, 1}};
    for (int l = 0; l < 3; ++l) {
        b.el(QStringLiteral("HTMLTri"), l).setAttribute(QStringLiteral("HTMLTriValue"), QString::number(levels[l][0]));
        b.setText(QStringLiteral("HTMLTriOrdre"), QString::number(levels[l][1]), l);
    }
    // The second round loads what the first one stored, so an order that drifts at each pass is
    // caught.
    for (int round = 0; round < 2; ++round) {
        const WebExportSettings s = HTML_LoadForm(b.context()).settings;
        // Stored as Brest, Paris, Lyon and shown backwards, because level 1 is descending.
        EXPECT_EQ(s.flgTri[0], (QStringList{QStringLiteral("Lyon"), QStringLiteral("Paris"), QStringLiteral("Brest")}));
        storeWebSettings(b.doc, s);
        EXPECT_EQ(b.el(QStringLiteral("HIERARCol"), 3).attribute(QStringLiteral("HIERARValue")), villes);
        EXPECT_EQ(b.el(QStringLiteral("HIERARCol"), 2).attribute(QStringLiteral("HIERARValue")), classes);
        EXPECT_EQ(b.el(QStringLiteral("HIERARCol"), 0).attribute(QStringLiteral("HIERARValue")), QStringLiteral("x"));
    }
}

// The store runs with no load before it, so it has to create the absent elements itself instead of
// relying on those a load adds.
TEST(WebSettingsStore, WritesIntoABoardThatLacksElements)
{
    WebBoard b;
    b.remove(QStringLiteral("HTMLwww"));
    b.remove(QStringLiteral("HTMLOption"));
    WebExportSettings s;
    s.optLink = 1;
    s.txtSujet = QStringLiteral("Sujet");
    s.chkRef = {0, 0, 0, 1, 1};
    storeWebSettings(b.doc, s);
    EXPECT_EQ(b.el(QStringLiteral("HTMLwww")).attribute(QStringLiteral("HTMLwwwTypeLink")), QStringLiteral("1"));
    EXPECT_EQ(b.el(QStringLiteral("HTMLwwwSujet")).text(), QStringLiteral("Sujet"));
    // Both ends of the recreated group are checked, so each chkRef entry must land at its own
    // position.
    EXPECT_EQ(b.el(QStringLiteral("HTMLOption"), 4).attribute(QStringLiteral("HTMLOptionValue")), QStringLiteral("1"));
    EXPECT_EQ(b.el(QStringLiteral("HTMLOption"), 0).attribute(QStringLiteral("HTMLOptionValue")), QStringLiteral("0"));
}

// The values webCreateRefusal decides on, and the answer expected.
struct CreateCase {
    const char *name;
    int level1;
    // One more than the number of persons: the one-person cases pass 2 and the two-person case 3.
    int rows;
    const char *nom, *prenom;
    const char *message;   // nullptr: accepted
    // Compared only when a message is expected; in the accepted cases it is not looked at.
    int tab;
};

class WebCreateCheck : public ::testing::TestWithParam<CreateCase> {};

TEST_P(WebCreateCheck, RefusesWithItsMessage)
{
    const CreateCase &c = GetParam();
    WebExportSettings s;
    s.cboTri[0] = c.level1;
    const WebCreateRefusal r =
        webCreateRefusal(s, c.rows, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom));
    EXPECT_EQ(r.refused, c.message != nullptr);
    if (c.message) {
        // Only the start of the message is compared, so its remaining text may change without
        // failing the test.
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(r.tab, c.tab);
    }
}

// The first case meets both grounds for refusal, no sort column and a single empty person, and the
// sort message must win. One first name is enough to accept a single person, and two persons are
// accepted even with empty names.
INSTANTIATE_TEST_SUITE_P(
    Refusals, WebCreateCheck,
    ::testing::Values(
        CreateCase{"NoSortEvenOnEmptyBoard", 0, 2, "", "", "Vous devez sélectionner au minimum une colonne pour le tri.", 3},
        CreateCase{"OneEmptyPerson", 3, 2, "", "", "La création de pages ne peut être lancée.\r\nVotre grille", -1},
        CreateCase{"OnePersonWithFirstName", 3, 2, "", "Léa", nullptr, -1},
        CreateCase{"TwoPersons", 1, 3, "", "", nullptr, -1}),
    [](const ::testing::TestParamInfo<CreateCase> &info) { return std::string(info.param.name); });
