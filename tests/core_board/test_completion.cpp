// Completion of older board documents: the missing settings are added with their fixed values, in
// order, and a complete board is left alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QTemporaryDir>

#include "BoardTestUtil.h"
#include "core/board/BoardDocument.h"

using namespace ombrix;
using namespace boardtest;

namespace {

// A failed stat gives 0 and not an error, so two calls on a missing file compare equal. Comparing
// inodes means something only once the file exists.
ino_t inodeOf(const QString &path)
{
    // The struct keyword is required here, because stat names both this type and the function
    // called below.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Fixed values take the place of the machine's printer, so that results do not depend on where the
// tests run. They live at namespace scope, which lets the provider lambda use them without a
// capture.
const PrinterValues kPrinter{QStringLiteral("Bureau-Laser"), QStringLiteral("600"), QStringLiteral("9"),
                             QStringLiteral("1")};

// GoogleTest builds a new fixture for each test, so the folder, path and board start fresh every
// time. The printer provider is set through a free function and outlives the fixture, hence the
// pairing of SetUp and TearDown.
class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setCurrentPrinterProvider([] { return std::optional<PrinterValues>(kPrinter); });
    }
    // Runs even when a test stops on a fatal assertion, so no later test inherits this provider.
    void TearDown() override { setCurrentPrinterProvider({}); }

    // Writes the fixture's bytes to a board file and opens it.
    void open(const QString &fixture)
    {
        path = dir.filePath(QStringLiteral("Ancien.obz"));
        // A fatal assertion here leaves open() only: the calling test carries on with whatever the
        // board holds and may report further failures.
        ASSERT_TRUE(writeFile(path, golden(fixture)));
        XmlDocument::ParseError err;
        ASSERT_TRUE(b.loadFile(path, &err)) << err.reason.toStdString();
    }

    // Declared before the board so that it is destroyed after it: the folder is removed only once
    // the board is gone.
    QTemporaryDir dir;
    QString path;
    Board b;
};

} // namespace

TEST_F(CompletionTest, OldBoardGainsExactlyTheMissingElementsInOrder)
{
    open(QStringLiteral("old_board_v1.xml"));
    // The test never saves by itself: completion must write the file before returning true, since
    // the bytes are then read back from disk.
    EXPECT_TRUE(b.Completer_Fichier_XML());
    const QByteArray expected = golden(QStringLiteral("old_board_v1_completed.xml"));
    const QByteArray actual = readFile(path);
    // Compared inside EXPECT_TRUE so that a failure prints the first difference and not two whole
    // documents.
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected).toStdString();

    // A second run finds nothing missing and does not rewrite the file.
    EXPECT_FALSE(b.Completer_Fichier_XML());
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(CompletionTest, MissingGroupAttachesNothingAndLaterStepsStillRun)
{
    // No PRINT group at all; the mailing group lacks only its date flag; the other tested elements
    // are present, whatever their values.
    open(QStringLiteral("old_board_v2.xml"));
    EXPECT_TRUE(b.Completer_Fichier_XML());
    const QByteArray expected = golden(QStringLiteral("old_board_v2_completed.xml"));
    const QByteArray actual = readFile(path);
    EXPECT_TRUE(actual == expected) << firstDifference(actual, expected).toStdString();
    // The byte comparison already covers these counts; they state the rule directly. With no
    // parent group, fonts and configuration are not created elsewhere in the document.
    EXPECT_EQ(b.count(QStringLiteral("PRINTFont")), 0);
    EXPECT_EQ(b.count(QStringLiteral("PRINTConfiguration")), 0);
}

TEST_F(CompletionTest, OneOpeningCompletesABoardAndLaterOnesLeaveItAsItIs)
{
    // Each of these boards used to change again at every opening: without columns, one more empty
    // value-order group each time; with fewer than three print fonts, two more fonts each time.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *tag;
        int count; // of `tag` once completed
    } cases[] = {
        {"no column", "<?xml version=\"1.0\"?><DONNEES><PARAMETRES/></DONNEES>", "HIERARCHIE", 1},
        {"one print font", "<?xml version=\"1.0\"?><DONNEES><PRINT><PRINTOptions><PRINTFont PRINTFontName=\"Arial\"/>"
                           "</PRINTOptions></PRINT></DONNEES>", "PRINTFont", 5},
        {"no print font", "<?xml version=\"1.0\"?><DONNEES><PRINT><PRINTOptions/></PRINT></DONNEES>", "PRINTFont", 6},
    };
    // The totals are not the same for each start: one font gains four and ends at 5, none gains
    // six and ends at 6. Both must then count as complete, or a later opening would add more.
    for (const auto &c : cases) {
        path = dir.filePath(QStringLiteral("Incomplet.obz"));
        ASSERT_TRUE(writeFile(path, c.bytes));
        Board first;
        ASSERT_TRUE(first.loadFile(path));
        EXPECT_TRUE(first.Completer_Fichier_XML()) << c.what;
        EXPECT_EQ(first.count(QString::fromLatin1(c.tag)), c.count) << c.what;
        // The bytes after the first completion are the reference for both later openings.
        const QByteArray once = readFile(path);
        // A new Board each time means that only the file carries state from one opening to the
        // next, as when a user reopens it.
        for (int opening = 0; opening < 2; ++opening) {
            Board again;
            ASSERT_TRUE(again.loadFile(path));
            EXPECT_FALSE(again.Completer_Fichier_XML()) << c.what << ", opening " << opening;
            EXPECT_EQ(readFile(path), once) << c.what;
        }
    }
}

TEST_F(CompletionTest, NewBoardIsLeftUnchangedAndNotRewritten)
{
    NewBoardInputs in;
    in.today = QDate(2026, 12, 10);
    in.dataFolder = QStringLiteral("/d/");
    in.programFolder = QStringLiteral("/p");
    // Creation_XML receives no path, and the test reads the file named here right after it, so the
    // name has to be set first.
    b.setFichier_Courant(dir.filePath(QStringLiteral("Neuf.obz")));
    ASSERT_TRUE(b.Creation_XML(in));
    const QByteArray before = readFile(b.Fichier_Courant());
    // A save goes through a new file renamed into place: an unchanged inode means no save.
    const ino_t inode = inodeOf(b.Fichier_Courant());
    EXPECT_FALSE(b.Completer_Fichier_XML());
    EXPECT_EQ(readFile(b.Fichier_Courant()), before);
    EXPECT_EQ(inodeOf(b.Fichier_Courant()), inode);
    // The return value, bytes and inode speak for the file; this one shows that the document in
    // memory did not change either.
    EXPECT_EQ(XmlDocument::serialize(b.DocXML()), before);
}

// Works on a document in memory, with the printer passed as an argument, so neither a file nor the
// provider is involved.
TEST_F(CompletionTest, FiveFontsStayFiveAndCommentsWithoutFontSizeStayAsTheyAre)
{
    NewBoardInputs in;
    in.today = QDate(2026, 12, 10);
    QDomDocument doc = buildBoardDocument(in);
    // Positions start at 0, so 5 addresses the sixth font.
    QDomElement sixth = xmlElement(doc, QStringLiteral("PRINTFont"), 5);
    sixth.parentNode().removeChild(sixth);
    ASSERT_EQ(xmlCount(doc, QStringLiteral("PRINTFont")), 5);
    EXPECT_FALSE(completeBoardDocument(doc, kPrinter));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("PRINTFont")), 5);
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("PRINTCommentaires_SizeFont")));
}

TEST_F(CompletionTest, ABoardThatLostTheFirstSortTitleColourGainsItAloneAndKeepsTheOther)
{
    NewBoardInputs in;
    in.today = QDate(2026, 12, 10);
    QDomDocument doc = buildBoardDocument(in);
    QDomElement first = xmlElement(doc, QStringLiteral("PDFColorTitleTri1"));
    first.parentNode().removeChild(first);
    // A value chosen here makes an overwrite visible: completion has to add the missing first
    // colour without resetting the second.
    writeXml(doc, QStringLiteral("PDFColorTitleTri2"), QStringLiteral("255"));
    EXPECT_TRUE(completeBoardDocument(doc, kPrinter));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("PDFColorTitleTri1")), 1);
    EXPECT_EQ(readXml(doc, QStringLiteral("PDFColorTitleTri1")), QStringLiteral("&HC000&"));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("PDFColorTitleTri2")), 1);
    EXPECT_EQ(readXml(doc, QStringLiteral("PDFColorTitleTri2")), QStringLiteral("255"));
}

TEST_F(CompletionTest, NoPrinterGivesEmptyPrinterLeaves)
{
    // Undoes what SetUp installed; it must come before completion, which is when the printer is
    // asked for.
    setCurrentPrinterProvider({});
    open(QStringLiteral("old_board_v1.xml"));
    b.Completer_Fichier_XML();
    QDomElement conf = b.element(QStringLiteral("PRINTConfiguration"));
    ASSERT_FALSE(conf.isNull());
    // Counting the children shows that the leaves were created, which an empty text alone would
    // not prove.
    EXPECT_EQ(conf.childNodes().count(), 3);
    for (const char *tag : {"PRINTDeviceName", "PRINTQuality", "PRINTPaperSize"})
        EXPECT_EQ(b.read(QLatin1String(tag)), QString()) << tag;
    EXPECT_FALSE(xmlExists(b.DocXML(), QStringLiteral("PRINTCopies")));
}

TEST_F(CompletionTest, EmptyDocumentIsNeitherCompletedNorSaved)
{
    // Only a name is given and nothing is loaded. The last check matters because a save of the
    // empty document would leave a file at this path.
    b.setFichier_Courant(dir.filePath(QStringLiteral("Vide.obz")));
    EXPECT_FALSE(b.Completer_Fichier_XML());
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(b.Fichier_Courant()));
}
