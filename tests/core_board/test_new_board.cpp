// A new board's document, byte for byte, under the settings template's options.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "BoardTestUtil.h"
#include "core/board/BoardDocument.h"
#include "core/AppState.h"
#include "platform/files/IniFile.h"
#include "platform/files/ProgramFolder.h"
#include "platform/xml/Win1252.h"

using namespace ombrix;
using namespace boardtest;

namespace {

// The golden files hold these four values as text, and the test without a printer searches for
// that exact text, so changing one here means changing the goldens and that search too.
const PrinterValues kPrinter{QStringLiteral("Bureau-Laser"), QStringLiteral("600"), QStringLiteral("9"),
                             QStringLiteral("1")};

// One row of the table at the end of this suite: how the ini file and the grid are prepared, and
// which stored file the saved board must equal.
struct GoldenCase {
    const char *name;
    const char *option;        // [Options] "Configuration identique"; nullptr: key missing
    bool storedKeys;           // start from template_keys.ini (otherwise an empty template)
    bool wideGrid;             // 4 free columns with titles in row 0; otherwise a cleared default grid
    // Name of the expected file, fetched through golden(); two rows may share one when different
    // settings must give the same document.
    const char *golden;
};

class NewBoardGolden : public ::testing::TestWithParam<GoldenCase> {};

// Fixes the date, the separator, the folders and the printer, so that the document built does not
// vary with the machine or the day. The grid titles and the free column count stay at their
// defaults, and each test overrides what it is about.
NewBoardInputs baseInputs(const QString &ini)
{
    NewBoardInputs in;
    in.iniPath = ini;
    in.dataFolder = QStringLiteral("/home/claire/Documents/Kavel/Ombrix/");
    in.programFolder = QStringLiteral("/opt/ombrix");
    in.today = QDate(2026, 12, 10);
    in.dateSeparator = QLatin1Char('/');
    in.printer = kPrinter;
    return in;
}

} // namespace

TEST_P(NewBoardGolden, SavedFileIsExactlyTheGolden)
{
    const GoldenCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    // The copy has to come before the option is written: QFile::copy refuses to replace an
    // existing file, and the option must end up in the copy.
    if (c.storedKeys) {
        ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("template_keys.ini")), ini));
    }
    if (c.option) {
        ASSERT_TRUE(EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Configuration identique"),
                              QString::fromUtf8(c.option)));
    } else {
        // An unrelated key gives a real ini file with an [Options] section, where only the key
        // under test is missing.
        ASSERT_TRUE(EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Autre"), QStringLiteral("x")));
    }

    NewBoardInputs in = baseInputs(ini);
    if (c.wideGrid) {
        in.freeColumnCount = 4;
        // Eight titles for four free columns: three fixed columns, four free ones and the hidden
        // grid column. They mix sort marks, outer spaces, blank titles and "vrai", which starts
        // with a v that is no mark.
        in.gridTitles = {QStringLiteral("^ Nom"), QString(), QStringLiteral(" Classe "), QStringLiteral("vrai"),
                         QStringLiteral("   "), QStringLiteral("Tri"), QStringLiteral("v Ville"), QString()};
    } else {
        in.freeColumnCount = 2;
        // Two free columns need six entries by the same count (2 + 3 + 1), all of them empty.
        in.gridTitles = QStringList(6, QString());
    }

    Board b;
    // Creation_XML is given no path of its own: it writes to the board's current file, which is
    // why that is set first.
    b.setFichier_Courant(dir.filePath(QStringLiteral("Ombrix1.obz")));
    QString err;
    ASSERT_TRUE(b.Creation_XML(in, &err)) << err.toStdString();
    const QByteArray actual = readFile(b.Fichier_Courant());
    const QByteArray expected = golden(QString::fromUtf8(c.golden));
    // Comparing inside EXPECT_TRUE keeps a failure short: it shows the first difference and not
    // both whole documents.
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected).toStdString();
    // The document stays loaded as built.
    EXPECT_EQ(XmlDocument::serialize(b.DocXML()), expected);
}

// The first row stores keys that option 0 must leave without effect. The second and third share a
// golden, which is what proves that a missing option acts as "1". The lambda turns each name into
// part of the test's name, so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Template, NewBoardGolden,
    ::testing::Values(GoldenCase{"Option0_TemplateIgnored", "0", true, false, "new_board_config0.xml"},
                      GoldenCase{"Option1_EmptyTemplate", "1", false, false, "new_board_config1_empty.xml"},
                      GoldenCase{"MissingOption_CountsAsInUse", nullptr, false, false, "new_board_config1_empty.xml"},
                      GoldenCase{"Option1_StoredKeys_TwoImageRecords", "1", true, true,
                                 "new_board_config1_stored.xml"},
                      GoldenCase{"Option2_StoredKeys_NoImageRecords", "2", true, true,
                                 "new_board_config2_stored.xml"}),
    [](const ::testing::TestParamInfo<GoldenCase> &info) { return std::string(info.param.name); });

TEST(NewBoard, NoPrinterInstalledLeavesPrinterSetUpEmpty)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("c.ini"));
    // Since option 0 ignores the stored keys, this ini with a single key can be held against the
    // golden that was made with template_keys.ini.
    EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Configuration identique"), QStringLiteral("0"));
    NewBoardInputs in = baseInputs(ini);
    in.printer.reset();
    const QDomDocument doc = buildBoardDocument(in);
    for (const char *tag : {"PRINTDeviceName", "PRINTQuality", "PRINTPaperSize", "PRINTCopies"}) {
        // Presence is checked apart from the text, because an empty text alone would not prove
        // that the element was written.
        ASSERT_TRUE(xmlExists(doc, QLatin1String(tag))) << tag;
        EXPECT_EQ(readXml(doc, QLatin1String(tag)), QString()) << tag;
    }
    // Everything else is the printer-less golden.
    QByteArray expected = golden(QStringLiteral("new_board_config0.xml"));
    // The four elements must stand side by side in this order in the golden. If they did not,
    // replace would change nothing and the comparison below would fail on the printer's values.
    expected.replace("<PRINTDeviceName>Bureau-Laser</PRINTDeviceName><PRINTQuality>600</PRINTQuality>"
                     "<PRINTPaperSize>9</PRINTPaperSize><PRINTCopies>1</PRINTCopies>",
                     "<PRINTDeviceName/><PRINTQuality/><PRINTPaperSize/><PRINTCopies/>");
    EXPECT_EQ(XmlDocument::serialize(doc), expected);
}

TEST(NewBoard, ColumnTitlesFromTheGridRow)
{
    // Taken together, the cases say: outer spaces go, then one leading "v " or "^ " in that exact
    // form, and a title left blank becomes "Colonne n°" with its position. So "  v Ville  " gives
    // "Ville", while "V Ville" and a lone "v" stay whole.
    struct Case {
        QString grid;
        QString title;
    } cases[] = {
        {QStringLiteral("v Ville"), QStringLiteral("Ville")},
        {QStringLiteral("^ Ville"), QStringLiteral("Ville")},
        {QStringLiteral("  v Ville  "), QStringLiteral("Ville")},
        {QStringLiteral("vrai"), QStringLiteral("vrai")},
        {QStringLiteral("V Ville"), QStringLiteral("V Ville")},
        {QStringLiteral("v"), QStringLiteral("v")},
        {QStringLiteral("   "), QStringLiteral("Colonne n°3")},
        {QString(), QStringLiteral("Colonne n°3")},
        // Only ordinary spaces are trimmed: a no-break space belongs to the title.
        {Win1252::chrS(160) + QStringLiteral("Ville"), Win1252::chrS(160) + QStringLiteral("Ville")},
        {QStringLiteral("A & <B>"), QStringLiteral("A & <B>")},
        // A heading read from a spreadsheet cell of two lines, or with a tab: no control character.
        {QStringLiteral("Groupe\r\nde niveau\t"), QStringLiteral("Groupe de niveau")},
        {QStringLiteral("\t^ Ville\n"), QStringLiteral("Ville")},
    };
    for (const Case &c : cases) {
        NewBoardInputs in = baseInputs(QString());
        // The tested title is third, at index 2 counted from 0, whereas the fallback name counts
        // from 1 and so reads n°3.
        in.gridTitles = {QString(), QString(), c.grid};
        const QDomDocument doc = buildBoardDocument(in);
        EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("COL"), QStringLiteral("NameCOL"), 2), c.title)
            << c.grid.toStdString();
        for (const char *tag : {"PRINTCOL", "PDFCOL", "HTMLCOL"}) {
            // Dropping the last three letters leaves the prefix of the attribute: PRINTCOL gives
            // PRINT, then PRINTNameCOL.
            const QString attr = QLatin1String(tag).chopped(3) + QStringLiteral("NameCOL");
            EXPECT_EQ(readXmlAttribute(doc, QLatin1String(tag), attr, 2), c.title) << tag;
        }
    }
}

TEST(NewBoard, ColumnCountFollowsFreeColumnsAndSkipsTheHiddenGridColumn)
{
    NewBoardInputs in = baseInputs(QString());
    in.freeColumnCount = 5;
    const QDomDocument doc = buildBoardDocument(in);
    // Five free columns and the three fixed ones make eight; the hidden grid column gets no
    // element.
    EXPECT_EQ(xmlCount(doc, QStringLiteral("COL")), 8);
    for (const char *tag : {"PRINTCOL", "PDFCOL", "HTMLCOL", "HIERARCol"})
        EXPECT_EQ(xmlCount(doc, QLatin1String(tag)), 8) << tag;
    // No titles were given, so the names fall back to the position: index 5 is n°6 and index 7 is
    // n°8.
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("COL"), QStringLiteral("NameCOL"), 5), QStringLiteral("Colonne n°6"));
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("COL"), QStringLiteral("NameCOL"), 7), QStringLiteral("Colonne n°8"));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("UTILISATEUR")), 0);
}

TEST(NewBoard, CreationDateUsesTheDateSeparator)
{
    NewBoardInputs in = baseInputs(QString());
    in.today = QDate(2027, 3, 4);
    in.dateSeparator = QLatin1Char('.');
    const QDomDocument doc = buildBoardDocument(in);
    // Day, month and year have two digits each: 4 March 2027 with a dot gives 04.03.27.
    EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("Date_creation")), QStringLiteral("04.03.27"));
}

TEST(NewBoard, ImageRecordCountThatIsNoNumberBuildsNoRecord)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("c.ini"));
    EcrireINI(ini, QStringLiteral("Options"), QStringLiteral("Configuration identique"), QStringLiteral("1"));
    // Each pass overwrites the same key, under option 1 so that the stored keys are used.
    for (const char *count : {"abc", "-1", ""}) {
        EcrireINI(ini, QStringLiteral("OPTIONSDefaults"), QStringLiteral("IMAGE_NbrCat"), QLatin1String(count));
        const QDomDocument doc = buildBoardDocument(baseInputs(ini));
        EXPECT_EQ(xmlCount(doc, QStringLiteral("IMAGECat")), 0) << count;
    }
    // Zero is a valid number and builds one record, not none, unlike the three values above.
    EcrireINI(ini, QStringLiteral("OPTIONSDefaults"), QStringLiteral("IMAGE_NbrCat"), QStringLiteral("0"));
    EXPECT_EQ(xmlCount(buildBoardDocument(baseInputs(ini)), QStringLiteral("IMAGECat")), 1);
}

TEST(NewBoard, BoardCreationSavesAndKeepsTheDocument)
{
    QTemporaryDir dir;
    Board b;
    b.setFichier_Courant(dir.filePath(QStringLiteral("Nouveau.obz")));
    ASSERT_TRUE(b.Creation_XML(baseInputs(QString())));
    // A second Board reads the file back, so the comparison covers what reached the disk and not
    // only what is in memory.
    Board reread;
    ASSERT_TRUE(reread.loadFile(b.Fichier_Courant()));
    EXPECT_EQ(XmlDocument::serialize(reread.DocXML()), XmlDocument::serialize(b.DocXML()));
    EXPECT_EQ(reread.read(QStringLiteral("EMAIL_title")), QStringLiteral("Visagerie"));
}

TEST(NewBoard, InputsOfTheRunningProgram)
{
    // The application state, the program folder and the printer provider are shared by the whole
    // process, so they are put back at the end for the tests that follow.
    AppState saved = appState();
    appState().Chemin_INI = QStringLiteral("/tmp/ombrix-test/Config_Ombrix.ini");
    appState().Dossier_Donnees = QStringLiteral("/home/claire/Documents/Kavel/Ombrix/");
    ProgramFolder::setPath(QStringLiteral("/opt/ombrix/"));
    int asked = 0;
    // The provider captures a local counter by reference, so it must be removed before this test
    // returns.
    setCurrentPrinterProvider([&asked] {
        ++asked;
        return std::optional<PrinterValues>(kPrinter);
    });

    const NewBoardInputs in = newBoardInputs({QStringLiteral("Nom")}, 3);
    EXPECT_EQ(in.gridTitles, QStringList{QStringLiteral("Nom")});
    EXPECT_EQ(in.freeColumnCount, 3);
    EXPECT_EQ(in.iniPath, appState().Chemin_INI);
    EXPECT_EQ(in.dataFolder, appState().Dossier_Donnees);
    // The folder was set with a trailing slash and comes back without it.
    EXPECT_EQ(in.programFolder, QStringLiteral("/opt/ombrix"));
    EXPECT_EQ(in.today, QDate::currentDate());
    ASSERT_TRUE(in.printer.has_value());
    EXPECT_EQ(in.printer->deviceName, kPrinter.deviceName);
    // Gathering the inputs asks for the printer exactly once; the count must still be 1 after the
    // completion below.
    EXPECT_EQ(asked, 1);

    // Completing a board whose printer set-up is present does not query the printer.
    Board b;
    b.DocXML() = buildBoardDocument(in);
    b.Completer_Fichier_XML();
    EXPECT_EQ(asked, 1);

    // An empty provider means no printer, which currentPrinter reports as an optional without a
    // value.
    setCurrentPrinterProvider({});
    EXPECT_FALSE(currentPrinter().has_value());
    ProgramFolder::setPath(QString());
    appState() = saved;
}
