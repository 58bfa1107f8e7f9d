// The settings a window reads, made whole before it reads them: what the board lacks comes from a
// new board of the same columns with the built-in values; what it holds is never changed.
#include <gtest/gtest.h>

#include <QHash>
#include <functional>

#include "core/board/BoardDocument.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

// The printer is a callback, so a test can count how often it is asked. The counter is held by
// pointer and must outlive the returned value; without one, the calls go uncounted.
SettingsDefaults defaults(int *printerAsked = nullptr)
{
    SettingsDefaults d;
    d.dataFolder = u("/donnees/");
    d.programFolder = u("/programme/");
    d.printer = [printerAsked] {
        if (printerAsked)
            ++*printerAsked;
        return std::optional<PrinterValues>(PrinterValues{u("Bureau"), u("600"), u("9"), u("1")});
    };
    return d;
}

QDomDocument parse(const QString &xml)
{
    QDomDocument d;
    d.setContent(xml);
    return d;
}

// Inputs are fixed, the date included, so a board does not depend on the day or the machine the
// test runs on. The tests use it both as a board with nothing missing and as the reference for
// what a completed one must hold.
QDomDocument newBoard(const QStringList &titles = {}, int free = 2)
{
    NewBoardInputs in;
    in.gridTitles = titles;
    in.freeColumnCount = free;
    in.builtInOnly = true;
    in.dataFolder = u("/donnees/");
    in.programFolder = u("/programme");
    in.today = QDate(2026, 9, 1);
    return buildBoardDocument(in);
}

// Comparing whole serialized boards shows a node added, moved or removed as well as a changed
// value.
QByteArray bytes(const QDomDocument &d) { return XmlDocument::serialize(d); }

const QStringList kAll = {u("PRINT"), u("PDF"), u("HTML"), u("SEARCH_PIC"), u("IMAGES"), u("HIERARCHIE"), u("EMAIL")};

// The one call every window makes, with the board's saves counted in `saves`.
int complete(QDomDocument &doc, const QStringList &groups, const SettingsDefaults &d, int *saves = nullptr,
             const QHash<QString, QString> &ownValues = {})
{
    // The result is the number of settings added, 0 when the board lacked nothing. The callback
    // stands for the board's save and is expected once at most per call, however many settings
    // were added.
    return completeWindowSettings(doc, {groups, d, ownValues}, [saves] {
        if (saves)
            ++*saves;
    });
}

} // namespace

TEST(SettingsCompletion, AWholeBoardIsLeftAsItIsAndTheRunAfterACompletionAddsNothing)
{
    // The empty title in the middle is deliberate input: a column without a name must not be taken
    // for something missing.
    QDomDocument whole = newBoard({u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Photo"), QString(), u("Sport")}, 3);
    const QByteArray before = bytes(whole);
    int asked = 0;
    int saves = 0;
    EXPECT_EQ(complete(whole, kAll, defaults(&asked), &saves), 0);
    EXPECT_EQ(bytes(whole), before);
    EXPECT_EQ(asked, 0); // the printer set-up is there: the printer is not asked
    EXPECT_EQ(saves, 0); // nothing added: the board is not saved

    // A board written by an older version (no PDF sort titles, no sort levels' directions ...).
    QDomDocument old = parse(u("<DONNEES><PARAMETRES><COLONNES><COL NameCOL=\"Nom\"/><COL NameCOL=\"Prénom\"/>"
                               "<COL NameCOL=\"A\"/><COL NameCOL=\"B\"/><COL NameCOL=\"Photo\"/></COLONNES>"
                               "<PDF><PDFTris><PDFTri PDFTriValue=\"3\"/></PDFTris></PDF></PARAMETRES></DONNEES>"));
    EXPECT_GT(complete(old, kAll, defaults(), &saves), 0);
    EXPECT_EQ(saves, 1); // however much was added, one save
    const QByteArray once = bytes(old);
    // The second run must find nothing to do. saves is shared by all the calls of this test, so
    // staying at 1 means that this run did not save.
    EXPECT_EQ(complete(old, kAll, defaults(), &saves), 0);
    EXPECT_EQ(bytes(old), once);
    EXPECT_EQ(saves, 1);
    // Once made whole, the board holds every settings element of a new board as many times.
    const QDomDocument reference = newBoard({u("Nom"), u("Prénom"), u("A"), u("B"), u("Photo")}, 2);
    // Equality, not "at least": the one PDFTri the old board holds must count towards the number
    // wanted, so a completion that added a full set beside it would fail here.
    for (const char *tag : {"PRINTMarge", "PRINTTri", "PRINTTriOrdre", "PRINTFont", "PRINTOption", "PRINTCOL",
                            "PDFTri", "PDFTriOrdre", "PDFTri_SautLigne", "PDFOption", "PDFCOL", "HTMLFont", "HTMLCOL",
                            "HIERARCol", "EMAIL_body", "Path_PhotoDefaut_Unknown", "IMAGE_View"})
        EXPECT_EQ(xmlCount(old, u(tag)), xmlCount(reference, u(tag))) << tag;
}

TEST(SettingsCompletion, WhatIsMissingComesWithItsNewBoardValueAndWhatIsThereStays)
{
    struct Case {
        const char *what;
        QStringList groups;
        QString xml;                 // the settings (inside PARAMETRES, after five columns)
        const char *tag;             // an element then read
        // Counted from 0 over the whole document, not within a parent. In the rows with two sort
        // levels, the direction added to the first level becomes position 0 and the one already
        // held moves from 0 to 1, still with its text "1".
        int position;
        const char *attribute;       // its attribute, or none: its text
        QString value;
    } cases[] = {
        {"a missing group comes whole", {u("PDF")}, QString(), "PDFPics_X", 0, nullptr, u("3")},
        {"no template: a missing setting takes its built-in value", {u("PRINT")},
         u("<PRINT><PRINTDisposition><PRINTPics_X>5</PRINTPics_X></PRINTDisposition></PRINT>"), "PRINTPics_Y", 0,
         nullptr, u("4")},
        {"a value the board holds stays", {u("PDF")},
         u("<PDF><PDFDisposition><PDFPics_X>5</PDFPics_X></PDFDisposition></PDF>"), "PDFPics_X", 0, nullptr, u("5")},
        {"a sort level without its direction gets one inside it", {u("PDF")},
         u("<PDF><PDFTris><PDFTri PDFTriValue=\"6\"/><PDFTri PDFTriValue=\"1\"><PDFTriOrdre>1</PDFTriOrdre></PDFTri>"
           "</PDFTris></PDF>"),
         "PDFTriOrdre", 1, nullptr, u("1")},
        {"the level's own direction is kept, the new one goes to the first level", {u("PDF")},
         u("<PDF><PDFTris><PDFTri PDFTriValue=\"6\"/><PDFTri PDFTriValue=\"1\"><PDFTriOrdre>1</PDFTriOrdre></PDFTri>"
           "</PDFTris></PDF>"),
         "PDFTriOrdre", 0, nullptr, QString()},
        {"the new-line flags of the sort levels", {u("PDF")},
         u("<PDF><PDFTris><PDFTri_ChangePage PDFTriValue_ChangePage=\"0\"/></PDFTris></PDF>"), "PDFTri_SautLigne", 2,
         "PDFTriValue_SautLigne", u("1")},
        {"a value attribute that is missing", {u("PRINT")},
         u("<PRINT><PRINTMarges><PRINTMarge/><PRINTMarge PRINTMargeValue=\"7\"/></PRINTMarges></PRINT>"), "PRINTMarge",
         0, "PRINTMargeValue", u("20")},
        {"a value attribute that is there", {u("PRINT")},
         u("<PRINT><PRINTMarges><PRINTMarge/><PRINTMarge PRINTMargeValue=\"7\"/></PRINTMarges></PRINT>"), "PRINTMarge",
         1, "PRINTMargeValue", u("7")},
        {"missing margins after those there", {u("PRINT")},
         u("<PRINT><PRINTMarges><PRINTMarge PRINTMargeValue=\"1\"/></PRINTMarges></PRINT>"), "PRINTMarge", 5,
         "PRINTMargeValue", u("5")},
        {"a column's settings take the column's name", {u("PRINT")}, QString(), "PRINTCOL", 2, "PRINTNameCOL",
         u("Classe")},
        {"the photo search starts in the data folder", {u("SEARCH_PIC")}, QString(), "DrivePicDefault", 0, nullptr,
         u("/donnees/")},
        {"the default photos are the program folder's", {u("SEARCH_PIC")}, QString(), "Path_PhotoDefaut_Man", 0,
         nullptr, u("/programme/silhouette_homme.jpg")},
        {"the printer set-up is the current printer's", {u("PRINT")}, QString(), "PRINTDeviceName", 0, nullptr,
         u("Bureau")},
        {"the mailing title", {u("EMAIL")}, u("<EMAIL><EMAIL_send>1</EMAIL_send></EMAIL>"), "EMAIL_title", 0, nullptr,
         u("Visagerie")},
        {"a value order for each column", {u("HIERARCHIE")},
         u("<HIERARCHIE><HIERARCol HIERARValue=\"5BŸ6A\"/></HIERARCHIE>"), "HIERARCol", 4, "HIERARValue", QString()},
        {"a group not named is not touched", {u("HTML")}, QString(), "PDFPics_X", 0, nullptr, u("<none>")},
    };
    for (const Case &c : cases) {
        // Every row gets the same five columns, so settings kept per column have positions 0 to 4:
        // "Classe" is at 2, and position 4 is the last column.
        QDomDocument doc = parse(u("<DONNEES><PARAMETRES><COLONNES><COL NameCOL=\"Nom\"/><COL NameCOL=\"Prénom\"/>"
                                   "<COL NameCOL=\"Classe\"/><COL NameCOL=\"Ville\"/><COL NameCOL=\"Photo\"/>"
                                   "</COLONNES>")
                                 + c.xml + u("</PARAMETRES></DONNEES>"));
        ASSERT_FALSE(doc.documentElement().isNull()) << c.what;
        complete(doc, c.groups, defaults());
        const QDomElement e = xmlElement(doc, u(c.tag), c.position);
        const QString got = e.isNull() ? u("<none>") : c.attribute ? e.attribute(u(c.attribute), u("<none>")) : e.text();
        EXPECT_EQ(got, c.value) << c.what;
    }
}

TEST(SettingsCompletion, ABoardOfAnotherVersionMissingWholeGroupsCanBeReadAgain)
{
    // A board whose settings hold only the fields and sort levels (no directions, no new-line flags).
    QDomDocument doc;
    ASSERT_TRUE(XmlDocument::load(doc, u(OMBRIX_TABLEEDITING_DATA "/remap_before.obz")));
    // These two counts make sure the file really lacks the directions and the new-line flags; if
    // it held them, the checks after the completion would prove nothing about adding them.
    ASSERT_EQ(xmlCount(doc, u("PDFTri_SautLigne")), 0);
    ASSERT_EQ(xmlCount(doc, u("PDFTriOrdre")), 0);
    const QStringList titles = {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Répertoire photographie"), QString(),
                                u("Sport")};
    const QDomDocument reference = newBoard(titles, 3);
    EXPECT_GT(complete(doc, kAll, defaults()), 0);
    // Looks inside each of the four levels rather than counting over the document, since four
    // directions gathered in one level would give the right total in the wrong place.
    for (int l = 0; l < 4; ++l)
        EXPECT_FALSE(xmlElement(doc, u("PDFTri"), l).firstChildElement(u("PDFTriOrdre")).isNull()) << l;
    // The sort levels and texts the board held are still there.
    EXPECT_EQ(xmlElement(doc, u("PDFTri"), 0).attribute(u("PDFTriValue")), u("6"));
    EXPECT_EQ(xmlElement(doc, u("PDFCOL"), 0).firstChildElement(u("PDFTextIntro")).text(), u("P0:"));
    // Every settings element of a new board of these columns is there, at least as many times.
    const QDomElement refParams = reference.documentElement().firstChildElement(u("PARAMETRES"));
    QHash<QString, int> expected;
    // A std::function, because the lambda calls itself by name. It counts each tag at every depth
    // below the element it is given, but not that element.
    std::function<void(const QDomElement &)> count = [&](const QDomElement &e) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            // Skips the whole subtree, as the recursion comes after this test.
            if (c.tagName() == u("COLONNES"))
                continue; // the column definitions are the board's own
            ++expected[c.tagName()];
            count(c);
        }
    };
    count(refParams);
    // If PARAMETRES were not found, expected would stay empty and the loop below would pass
    // without checking anything.
    ASSERT_GT(expected.size(), 100);
    // "At least" is enough here: the loaded board may hold more of an element than a new board
    // does, and what it holds is not to be removed.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        EXPECT_GE(xmlCount(doc, it.key()), it.value()) << it.key().toStdString();
}

TEST(SettingsCompletion, AWindowsOwnValueGoesToAMissingLeafOnlyAndAStoredOneStays)
{
    const QHash<QString, QString> own = {{u("PDFBadgeEntete_AAfficher"), u("1")}};
    QDomDocument doc = newBoard();
    QDomElement badge = xmlElement(doc, u("PDFBadgeEntete_AAfficher"));
    // The stored value has to differ from the window's own "1", otherwise the checks below could
    // not tell which of the two was kept.
    ASSERT_EQ(badge.text(), u("0"));
    int saves = 0;
    EXPECT_EQ(complete(doc, {u("PDF")}, defaults(), &saves, own), 0);
    EXPECT_EQ(xmlElement(doc, u("PDFBadgeEntete_AAfficher")).text(), u("0"));
    EXPECT_EQ(saves, 0);

    badge.parentNode().removeChild(badge);
    // Exactly 1: the board came whole from newBoard and lost a single leaf, so nothing else may be
    // added. The window's own "1" then wins over the "0" of a new board.
    EXPECT_EQ(complete(doc, {u("PDF")}, defaults(), &saves, own), 1);
    EXPECT_EQ(xmlElement(doc, u("PDFBadgeEntete_AAfficher")).text(), u("1"));
    EXPECT_EQ(saves, 1);
    // Without the window's own value, a new board's.
    badge = xmlElement(doc, u("PDFBadgeEntete_AAfficher"));
    // badge had to be looked up again, as the earlier handle still refers to the node taken out of
    // the document and not to the one the completion put in.
    badge.parentNode().removeChild(badge);
    // With no own values passed, the same gap is filled with "0". saves goes on from the calls
    // before, hence 2 at the end.
    EXPECT_EQ(complete(doc, {u("PDF")}, defaults(), &saves), 1);
    EXPECT_EQ(xmlElement(doc, u("PDFBadgeEntete_AAfficher")).text(), u("0"));
    EXPECT_EQ(saves, 2);
}
