// The photo dialog's choices without a window: the opening's folders and name box, the
// pre-selection, the assigned path, the person record written, the search box text.
#include <gtest/gtest.h>

#include "persons/BoardPersons.h"
#include "photos/PhotoDialogLogic.h"
#include "platform/grid/FlexGrid.h"

#include <QDomDocument>

using namespace ombrix;
using namespace ombrix::photos;

TEST(PhotoDialogOpening, PlanTable)
{
    struct Case {
        const char *photo, *drivePic, *data;
        const char *R, *P, *S, *box;
    } cases[] = {
        // No photo, no remembered folder: the data folder, an empty box.
        {"", "", "/d/", "", "", "/d/", ""},
        // No photo: the remembered folder, with its "/".
        {"", "/photos", "/d/", "/photos/", "", "/photos/", ""},
        // A bare file name: no folder, so the remembered folder and an empty box.
        {"Photo12.jpg", "/photos/", "/d/", "/photos/", "", "/photos/", ""},
        // A folder named .bmp: both ".jpg" and ".bmp" occur, the later of jpg, bmp, gif wins.
        {"/Album.bmp/Photo12.jpg", "", "/d/", "", "/Album.bmp/", "/Album.bmp/", "Photo12.bmp"},
        {"/p/Eleve.JPG", "/r", "/d/", "/r/", "/p/", "/p/", "Eleve.jpg"},
        // None of the three: the box is emptied.
        {"/p/portrait.png", "", "/d/", "", "/p/", "/p/", ""},
        // A path stored on another system, with "\".
        {"C:\\Photos\\Dix.gif", "", "/d/", "", "C:\\Photos\\", "C:\\Photos\\", "Dix.gif"},
    };
    for (const Case &c : cases) {
        const OpeningPlan p = planOpening(QString::fromUtf8(c.photo), QString::fromUtf8(c.drivePic), QString::fromUtf8(c.data));
        EXPECT_EQ(p.R, QString::fromUtf8(c.R)) << c.photo;
        EXPECT_EQ(p.P, QString::fromUtf8(c.P)) << c.photo;
        EXPECT_EQ(p.S, QString::fromUtf8(c.S)) << c.photo;
        EXPECT_EQ(p.nameBox, QString::fromUtf8(c.box)) << c.photo;
    }
}

TEST(PhotoDialogOpening, PreselectionIgnoresAccentsCaseDashesAndSpaces)
{
    const QString photo = QString::fromUtf8("C:\\Photos\\Élève-Dix.JPG");
    EXPECT_EQ(preselectIndex({"autre.jpg", "eleve_dix.jpg", "z.jpg"}, photo), 1);
    // An entry that contains the key, listed first, is chosen.
    EXPECT_EQ(preselectIndex({"xeleve_dix.jpg", "eleve_dix.jpg"}, photo), 0);
    EXPECT_EQ(preselectIndex({"Eleve Dix.jpg"}, "/p/eleve-dix.jpg"), 0);
    EXPECT_EQ(preselectIndex({"a.jpg"}, "/p/b.jpg"), -1);
    EXPECT_EQ(preselectIndex({"a.jpg"}, ""), -1);
    EXPECT_EQ(preselectIndex({"a.jpg"}, "/p/"), -1); // a folder alone names no file
    // A bare name is looked for too.
    EXPECT_EQ(preselectIndex({"a.jpg", "Photo12.jpg"}, "photo12.jpg"), 1);
}

TEST(PhotoDialogOpening, FolderChangeMatch)
{
    EXPECT_EQ(folderMatchIndex({"a.jpg", "B.JPG"}, "  /p/b.jpg "), 1);
    EXPECT_EQ(folderMatchIndex({"ab.jpg"}, "/p/b.jpg"), -1);
    EXPECT_EQ(folderMatchIndex({"b.jpg"}, ""), -1);
}

TEST(PhotoDialogAssign, PathAndSearchText)
{
    EXPECT_EQ(assignedPath("/photos", "  Photo12.jpg "), "/photos/Photo12.jpg");
    EXPECT_EQ(assignedPath("/", "Photo12.jpg"), "/Photo12.jpg"); // no second "/" at the root
    EXPECT_EQ(assignedPath("/photos", "   "), "/photos/");
    EXPECT_EQ(searchBoxText(0, "Dupont", "Luc", "x"), "Dupont");
    EXPECT_EQ(searchBoxText(1, "Dupont", "Luc", "x"), "Luc");
    EXPECT_EQ(searchBoxText(2, "Dupont", "Luc", "x"), "Dupont Luc");
    EXPECT_EQ(searchBoxText(3, "Dupont", "Luc", "x"), "Luc Dupont");
    EXPECT_EQ(searchBoxText(7, "Dupont", "Luc", "x"), "x");
    EXPECT_EQ(dialogCaption("Dupont", "Luc"), QString::fromUtf8("Sélection et retouche de la photographie pour DUPONT Luc"));
}

namespace {
QDomDocument board(const QString &persons)
{
    QDomDocument doc;
    doc.setContent("<DONNEES><PARAMETRES><SEARCH_PIC><DrivePicDefault>/r/</DrivePicDefault></SEARCH_PIC></PARAMETRES>"
                   + persons + "</DONNEES>");
    return doc;
}
} // namespace

TEST(PhotoDialogAssign, WritesGridAndRecordOrOnlyTheGrid)
{
    QDomDocument doc = board("<UTILISATEUR NOM_COMPLET=\"DUPONT*Luc\"><Col0>Dupont</Col0><Col1>Luc</Col1></UTILISATEUR>"
                             "<UTILISATEUR NOM_COMPLET=\"Martin*Eve\"><Col0>Martin</Col0><Col1>Eve</Col1><Col4>/old.jpg</Col4></UTILISATEUR>");
    FlexGridModel grid;
    grid.setRows(4);
    grid.setCols(7);
    grid.setTextMatrix(1, 0, "Dupont");
    grid.setTextMatrix(1, 1, "Luc");
    grid.setTextMatrix(2, 0, "Martin");
    grid.setTextMatrix(2, 1, "Eve");
    grid.setTextMatrix(3, 0, "Absent");
    grid.setTextMatrix(3, 1, "Zoé");
    // Rows 1 and 2 carry their records, as the person grid's load links them; row 3 has none.
    persons::linkRow(grid, 1, persons::personElements(doc)[0]);
    persons::linkRow(grid, 2, persons::personElements(doc)[1]);
    EXPECT_TRUE(writePersonPhoto(grid, doc, 1, "/photos/luc.jpg"));
    EXPECT_EQ(grid.TextMatrix(1, 4), "/photos/luc.jpg");
    EXPECT_EQ(persons::personCell(persons::personElements(doc)[0], 4), "/photos/luc.jpg");
    EXPECT_TRUE(writePersonPhoto(grid, doc, 2, ""));
    EXPECT_EQ(persons::personCell(persons::personElements(doc)[1], 4), "");
    EXPECT_FALSE(writePersonPhoto(grid, doc, 3, "/z.jpg")); // no element: only the grid
    EXPECT_EQ(grid.TextMatrix(3, 4), "/z.jpg");
    EXPECT_EQ(persons::personElements(doc).size(), 2);
}

TEST(PhotoDialogAssign, RememberedFolder)
{
    QDomDocument doc = board("");
    EXPECT_EQ(drivePicDefault(doc), "/r/");
    setDrivePicDefault(doc, "/nouveau/");
    EXPECT_EQ(drivePicDefault(doc), "/nouveau/");
    QDomDocument bare;
    bare.setContent(QStringLiteral("<DONNEES><PARAMETRES/></DONNEES>"));
    EXPECT_EQ(drivePicDefault(bare), "");
    setDrivePicDefault(bare, "/x/");
    EXPECT_EQ(drivePicDefault(bare), "/x/");
}
