// The person card opened from the main window: walking a board sorted on a multi-valued column,
// editing in place and saving at once, the publish marks and the PDF card, help, bad photos.
#include "ViewsWindowFixture.h"

#include "platform/desktop/Shell.h"

#include "editing/forms/FrmMultiLine.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;

namespace {
// Four persons; Berthe is in two classes, Dumas in none.
QList<QStringList> classBoard()
{
    // The third value of each row is the cell of column 2, where sep164 joins the classes of one
    // person. Sorted on that column, a person gives one entry per class and a person without class
    // gives one, so the four rows make 1 + 2 + 1 + 1 = 5 entries.
    return {{"Arvanne", "Lise", "6A", "Paris"},
            {"Berthe", "Paul", "6A" + sep164() + "6B", "Lyon"},
            {"Cazal", "Anne", "6B", "Paris"},
            {"Dumas", "Léo", "", "Nice"}};
}

// Runs the external pdftotext, whose last argument "-" sends the text to standard output. If the
// program is missing or fails the result is empty, so a check that a word is absent proves
// something only beside one that another word is present.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST_F(ViewsWindowTest, CardWalksABoardSortedOnAMultiValuedColumnByPersonAndByGroup)
{
    startWith(classBoard());
    clickCell(0, 2); // the title of column 2: the grid and the card's list sorted on it
    ASSERT_EQ(list().count(), 5);
    // With no class, Dumas sorts before 6A and is the first entry, which is why Previous is
    // disabled when the card opens and the walk covers the whole list.
    clickCell(rowOf("Dumas"), 0);
    QStringList seen;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        EXPECT_EQ(card.windowTitle(), u("Fiche complète de la personne"));
        EXPECT_FALSE(card.cmdPrevious()->isEnabled());
        // The card shown at opening is noted here, as the loop notes a card only after a click.
        seen << card.lblFiche(0)->text() + " " + card.lblSort()->text();
        while (card.cmdNext()->isEnabled()) {
            card.cmdNext()->click();
            seen << card.lblFiche(0)->text() + " " + card.lblSort()->text();
        }
        // The walk ends on the last entry, Cazal, and the main window's grid and its number label
        // have followed.
        EXPECT_EQ(grid().Row(), rowOf("Cazal"));
        EXPECT_EQ(window->lblNumPersonne()->text(), QString::number(rowOf("Cazal")));
        // By group: back to the first entry of 6A, then forward to 6B.
        card.cmdNextCat(0)->click();
        // The label counts columns from 1: column 2 of the grid reads "Colonne n°3".
        EXPECT_EQ(card.lblSort()->text(), u("Classement par Colonne n°3 : 6A"));
        EXPECT_EQ(card.lblFiche(0)->text(), u("ARVANNE"));
        card.cmdNextCat(1)->click();
        EXPECT_EQ(card.lblFiche(0)->text(), u("BERTHE"));
        EXPECT_EQ(card.lblSort()->text(), u("Classement par Colonne n°3 : 6B"));
        // Positions count from 0: Dumas 0, Arvanne 1, Berthe in 6A 2, Berthe in 6B 3, Cazal 4.
        // Berthe's name alone would not tell position 2 from 3.
        EXPECT_EQ(list().Tri_Pos_Courant, 3);
    });
    EXPECT_EQ(seen, (QStringList{u("DUMAS Classement par Colonne n°3 : <vide>"),
                                 u("ARVANNE Classement par Colonne n°3 : 6A"),
                                 u("BERTHE Classement par Colonne n°3 : 6A"),
                                 u("BERTHE Classement par Colonne n°3 : 6B"),
                                 u("CAZAL Classement par Colonne n°3 : 6B")}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ViewsWindowTest, AnEditInPlaceIsInTheBoardFileAtOnceWithItsList)
{
    startWith(classBoard());
    setList(3, {u("Lyon"), u("Nice"), u("Paris")});
    clickCell(rowOf("Dumas"), 0);
    withModal<FrmFiche>([&] { trigger("Mnu_VisuFiche"); }, [&](FrmFiche &card) {
        TitledGridView *g = card.Grid();
        // Row r of the card's grid holds column r + 1 of the board, so row 2 here is column 3 in
        // the file. In the card, column 0 is the field's title, 1 its value and 2 its mark.
        clickGridCell(g, 2, 1); // Ville
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(card.txtEdit()->isVisible());
        // Selects the old value, so that the typed text replaces it instead of being added to it.
        QTest::keyClick(card.txtEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(card.txtEdit(), "Toulon");
        QTest::keyClick(card.txtEdit(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(card.txtEdit()->isVisible());
        EXPECT_EQ(card.card().Grid().TextMatrix(2, 1), u("Toulon"));
        // In the file before the card closes; Nice was Léo's alone and leaves the list.
        EXPECT_EQ(personCell(boardPath, u("Dumas*Léo"), 3), u("Toulon"));
        const QDomDocument disk = readBoard(boardPath);
        // The list is stored as one text with U+0178 between its values. Toulon, typed and not
        // picked, has joined it.
        EXPECT_EQ(persons::childText(persons::colElements(disk)[3], "SaisieCOL").split(QChar(0x0178)),
                  (QStringList{u("Lyon"), u("Paris"), u("Toulon")}));
        EXPECT_EQ(grid().TextMatrix(rowOf("Dumas"), 3), u("Toulon"));

        // Esc gives the value back; the assisted input completes "Pa" to "Paris".
        clickGridCell(g, 2, 1);
        // Return opens the editor as F2 does above.
        QTest::keyClick(g, Qt::Key_Return);
        QTest::keyClick(card.txtEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(card.txtEdit(), "Pa");
        EXPECT_EQ(card.txtEdit()->text(), u("Paris"));
        QTest::keyClick(card.txtEdit(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(personCell(boardPath, u("Dumas*Léo"), 3), u("Toulon"));

        // A key on a mark opens no editor; a click toggles it.
        clickGridCell(g, 1, 2);
        QTest::keyClicks(g, "x");
        EXPECT_FALSE(card.txtEdit()->isVisible());
        // Read after both the click and the key, so a key that changed the mark would show here as
        // well.
        EXPECT_EQ(card.card().Grid().TextMatrix(1, 2), u("q"));
    });
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ViewsWindowTest, ClosingTheCardSavesAPendingEdit)
{
    startWith(classBoard());
    clickCell(rowOf("Cazal"), 0);
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        clickGridCell(card.Grid(), 1, 1);
        QTest::keyClick(card.Grid(), Qt::Key_Return);
        QTest::keyClick(card.txtEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(card.txtEdit(), "5C");
        // No Return is sent first: the editor is still open with "5C" when the button closes the
        // card, so the value can reach the file only through the closing.
        card.cmdCancel()->click();
    });
    EXPECT_EQ(personCell(boardPath, u("Cazal*Anne"), 2), u("5C"));
}

TEST_F(ViewsWindowTest, DoubleClickEditsAValueInTheMultiLineEditor)
{
    startWith(classBoard());
    clickCell(rowOf("Cazal"), 0);
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        doubleClickGridCell(card.Grid(), 1, 0); // a field's title: nothing opens
        EXPECT_EQ(QApplication::activeModalWidget(), &card);
        // The editor is modal over the card, hence the nested call; the card gets its new value
        // once the editor has closed.
        withModal<FrmMultiLine>([&] { doubleClickGridCell(card.Grid(), 1, 1); }, [&](FrmMultiLine &editor) {
            editor.optCHR(0)->setChecked(true);
            editor.txtMultiLine()->setPlainText(u("6C\n6D"));
        });
        // With the first option checked, the line break typed in the editor comes back as sep164,
        // making two classes of one cell.
        EXPECT_EQ(card.card().Grid().TextMatrix(1, 1), u("6C") + sep164() + u("6D"));
    });
    EXPECT_EQ(personCell(boardPath, u("Cazal*Anne"), 2), u("6C") + sep164() + u("6D"));
    EXPECT_EQ(grid().TextMatrix(rowOf("Cazal"), 2), u("6C") + sep164() + u("6D"));
}

TEST_F(ViewsWindowTest, PdfCardHoldsTheMarkedFieldsOnly)
{
    startWith(classBoard());
    QTemporaryDir out;
    // Sends the PDF to a temporary folder, which is declared outside the card's block because the
    // file is read after the card closes.
    EcrireINI(iniPath(), "File", "Path PDF Files", out.path() + "/");
    ShellResponder shell;
    clickCell(rowOf("Berthe"), 0);
    QString written;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        // One click on the mark takes Ville out; the class row keeps its mark and must appear.
        clickGridCell(card.Grid(), 2, 2); // Ville is not to be published
        EXPECT_EQ(card.sldHtLigne()->value(), 2);
        // Called directly rather than by a click, to get the path of the file written.
        written = card.cmdFichePDF_Click();
    });
    ASSERT_FALSE(written.isEmpty());
    ASSERT_TRUE(QFileInfo(written).isFile());
    const QString text = pdfText(written);
    EXPECT_TRUE(text.contains("BERTHE")) << text.toStdString();
    EXPECT_TRUE(text.contains("Colonne n°3")) << text.toStdString();
    EXPECT_TRUE(text.contains("6A")) << text.toStdString();
    // Both the value and the title of the unmarked field must be absent.
    EXPECT_FALSE(text.contains("Lyon")) << text.toStdString();
    EXPECT_FALSE(text.contains("Colonne n°4")) << text.toStdString();
}

TEST_F(ViewsWindowTest, BadPhotosAndHelpKeyShowNoErrorBox)
{
    QTemporaryDir dir;
    const QString notPicture = dir.filePath("photo.jpg");
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text, not a picture");
    f.close();
    // Two kinds of bad photo: the first path is a folder, the second a text file with a picture's
    // extension.
    startWith({{"Arvanne", "Lise", "6A", "Paris", dir.path()}, {"Berthe", "Paul", "6B", "Lyon", notPicture}});
    clickCell(1, 0);
    ShellResponder shell;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(card.picPersonne()->pixmap().isNull());
            // The photo's room keeps its size without a picture: integer division gives 166 x 236.
            EXPECT_EQ(card.picPersonne()->size(), QSize(2500 / 15, 3540 / 15));
            // On the second pass the card is already on the last person, where Next is disabled
            // and the click does nothing.
            card.cmdNext()->click();
        }
        QTest::keyClick(&card, Qt::Key_F1);
        QApplication::processEvents();
    });
    // No box at all; F1 opened the card's help page from the program folder.
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened()[0].toLocalFile().endsWith("/Aide/2500.htm"));
}

TEST_F(ViewsWindowTest, AnEmptyListDisablesBothCardButtons)
{
    startWith(classBoard());
    // Only the card's list is emptied; the grid still holds its four persons, so the card opens
    // with nothing to walk.
    list().entries.clear();
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        EXPECT_FALSE(card.cmdNext()->isEnabled());
        EXPECT_FALSE(card.cmdPrevious()->isEnabled());
        EXPECT_TRUE(card.lblSort()->text().endsWith(u(" : <vide>")));
    });
}
