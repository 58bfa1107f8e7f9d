// Two and three persons of one name and first name (a class list appended to another): every way
// the windows change a person reaches the record of its own grid row, read back from the board file
// once the program has closed; the person card walks each person once after rows went or a name
// changed; the photo search's "same name" and its end.
#include "ViewsWindowFixture.h"

#include "editing/forms/FrmColumnDialogs.h"
#include "editing/forms/FrmRemplace.h"
#include "editing/forms/FrmSuppr.h"
#include "photos/search/forms/FrmSearchPic.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace ombrix;
using namespace ombrix::test;

namespace {

using Records = QList<QStringList>;

// Three pupils "Martin Paul" in three classes, and one other pupil.
Records threeOfOneName()
{
    return {{"Martin", "Paul", "6A", "Lyon"},
            {"Martin", "Paul", "5B", "Paris"},
            {"Martin", "Paul", "4C", "Nice"},
            {"Alpha", "Anne", "1A", "Metz"}};
}

// The persons of the board file on disk, in file order: name, first name, columns 2, 3 and 4.
Records recordsOnDisk(const QString &path)
{
    Records out;
    for (const QDomElement &p : persons::personElements(readBoard(path)))
        out << QStringList{persons::personCell(p, 0), persons::personCell(p, 1), persons::personCell(p, 2),
                           persons::personCell(p, 3), persons::personCell(p, 4)};
    return out;
}

// The same records with column 4 (the photo) filled in as the board files write it ("" when none).
Records withPhotos(Records r)
{
    for (QStringList &p : r)
        while (p.size() < 5)
            p << QString();
    return r;
}

std::string show(const Records &r)
{
    QStringList lines;
    for (const QStringList &p : r)
        lines << p.join(u("|"));
    return lines.join(u(" ; ")).toStdString();
}

} // namespace

class SameNameTest : public ViewsWindowTest {
public:
    // Types `text` over row `r` (a field) of the card's grid: click, F2, select all, the text, Enter.
    static void typeOverInCard(FrmFiche &card, int r, const QString &text)
    {
        TitledGridView *g = card.Grid();
        clickGridCell(g, r, 1);
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(card.txtEdit()->isVisible());
        QTest::keyClick(card.txtEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(card.txtEdit(), text);
        QTest::keyClick(card.txtEdit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The centre of a cell of the page view's first page.
    static QPoint centreOfCell(FrmDiapo &view, int column, int row)
    {
        const QSize s = view.picDiapo()->size();
        const int x = view.view().across(), y = view.view().down();
        return QPoint(s.width() * (2 * column + 1) / (2 * x), s.height() * (2 * row + 1) / (2 * y));
    }
    // The grid row whose column `col` holds `text`, -1 when none.
    int rowWith(int col, const QString &text)
    {
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, col) == text)
                return r;
        return -1;
    }
    // Types `text` over a cell as a user does: click, F2, select all, the text, Enter.
    void typeOver(int row, int col, const QString &text)
    {
        clickCell(row, col);
        key(view(), Qt::Key_F2);
        ASSERT_TRUE(editor()->isVisible());
        editor()->selectAll();
        QTest::keyClicks(editor(), text);
        key(editor(), Qt::Key_Return);
        EXPECT_GT(rowWith(col, text), 0) << text.toStdString(); // the grid may have sorted the row elsewhere
    }
    // The texts of the boxes that end a photo search.
    QStringList endBoxes() const
    {
        QStringList out;
        for (const auto &b : boxes.boxes())
            if (b.title == u("OMBRIX - Recherche des photographies"))
                out << b.text;
        return out;
    }
    // Closes the program's window, as the user quits.
    void quit()
    {
        window->close();
        window.reset();
        QApplication::processEvents();
    }
};

// Every path that changes a record, on the second and the third of three persons of one name: the
// board file read back after the program closed holds the change in that person's record alone.
TEST_F(SameNameTest, EveryEditReachesTheRecordOfItsOwnRow)
{
    struct Case {
        const char *path;
        std::function<void(SameNameTest &)> act;
        Records expected;
    };
    const Case cases[] = {
        {"typed cell on the second and the third",
         [](SameNameTest &t) {
             t.typeOver(t.rowWith(2, "5B"), 3, u("Nantes"));
             t.typeOver(t.rowWith(2, "4C"), 3, u("Brest"));
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Paul", "5B", "Nantes"},
          {"Martin", "Paul", "4C", "Brest"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"typed cell on the first",
         [](SameNameTest &t) { t.typeOver(t.rowWith(2, "6A"), 2, u("6B")); },
         {{"Martin", "Paul", "6B", "Lyon"},
          {"Martin", "Paul", "5B", "Paris"},
          {"Martin", "Paul", "4C", "Nice"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"the second's name typed over as it was, Right, a new first name typed",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 0);
             t.key(t.view(), Qt::Key_F2);
             ASSERT_TRUE(t.editor()->isVisible());
             t.editor()->selectAll();
             QTest::keyClicks(t.editor(), u("Martin"));
             t.key(t.editor(), Qt::Key_Right);
             ASSERT_EQ(t.grid().Col(), 1);
             EXPECT_EQ(t.grid().TextMatrix(t.grid().Row(), 2), u("5B"));
             QTest::keyClicks(t.view(), u("Z"));
             QApplication::processEvents();
             ASSERT_TRUE(t.editor()->isVisible());
             t.editor()->selectAll();
             QTest::keyClicks(t.editor(), u("Zoe"));
             t.key(t.editor(), Qt::Key_Return);
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Zoe", "5B", "Paris"},
          {"Martin", "Paul", "4C", "Nice"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"the Delete key on the second's cell",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 3);
             t.key(t.view(), Qt::Key_Delete);
             EXPECT_EQ(t.grid().TextMatrix(t.rowWith(2, "5B"), 3), QString());
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Paul", "5B", ""},
          {"Martin", "Paul", "4C", "Nice"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"deletion of the second (Edition > Supprimer une personne, Oui)",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 0);
             t.withModal<FrmSuppr>([&] { t.trigger("Mnu_Suppr"); }, [](FrmSuppr &d) { d.cmdChoix(0)->click(); });
             EXPECT_EQ(t.rowWith(2, "5B"), -1);
             EXPECT_GT(t.rowWith(2, "6A"), 0);
             EXPECT_GT(t.rowWith(2, "4C"), 0);
         },
         {{"Martin", "Paul", "6A", "Lyon"}, {"Martin", "Paul", "4C", "Nice"}, {"Alpha", "Anne", "1A", "Metz"}}},
        {"find and replace on the second's class",
         [](SameNameTest &t) {
             t.withModal<FrmRemplace>([&] { t.trigger("Mnu_Remplace"); },
                                      [](FrmRemplace &d) {
                                          d.cboRemplace()->setCurrentIndex(0); // column 2
                                          d.txtRemplace(0)->setText(u("5B"));
                                          d.txtRemplace(1)->setText(u("5C"));
                                          d.cmdRemplace()->click();
                                      });
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Paul", "5C", "Paris"},
          {"Martin", "Paul", "4C", "Nice"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"merging column 2 into column 3",
         [](SameNameTest &t) {
             t.boxes.queue(vbYes);
             t.withModal<FrmFusionCol>([&] { t.trigger("Mnu_Fusion"); },
                                       [](FrmFusionCol &d) {
                                           d.cboColFusion()->setCurrentIndex(1);
                                           d.txtCar()->setText(u(" / "));
                                           d.cmdOK()->click();
                                       });
         },
         {{"Martin", "Paul", "", "Lyon / 6A"},
          {"Martin", "Paul", "", "Paris / 5B"},
          {"Martin", "Paul", "", "Nice / 4C"},
          {"Alpha", "Anne", "", "Metz / 1A"}}},
        {"a default photo given to the third (Photos > Affecter la photo Anonyme par défaut)",
         [](SameNameTest &t) {
             EcrireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("Silhouette Absent"), u("/photos/anonyme.jpg"));
             t.clickCell(t.rowWith(2, "4C"), 0);
             t.trigger("Mnu_PhotoDefaut(3)");
             EXPECT_FALSE(t.grid().TextMatrix(t.rowWith(2, "4C"), 4).isEmpty());
             EXPECT_EQ(t.grid().TextMatrix(t.rowWith(2, "6A"), 4), QString());
         },
         {}},
        {"the card's edit of the second",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 0);
             t.withModal<FrmFiche>([&] { t.trigger("Mnu_VisuFiche"); },
                                   [&](FrmFiche &card) { typeOverInCard(card, 2, u("Toulon")); });
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Paul", "5B", "Toulon"},
          {"Martin", "Paul", "4C", "Nice"},
          {"Alpha", "Anne", "1A", "Metz"}}},
        {"the page view: a click on the third's cell, its card's edit",
         [](SameNameTest &t) {
             t.withModal<FrmDiapo>([&] { t.trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
                 view.resize(900, 600);
                 QApplication::processEvents();
                 int p = 0;
                 while (p < t.list().count() && t.grid().TextMatrix(t.list().Index_Tri_vers_Ligne(t.grid(), p), 2) != u("4C"))
                     ++p;
                 ASSERT_LT(p, t.list().count());
                 const int across = view.view().across();
                 t.withModal<FrmFiche>(
                     [&] {
                         QTest::mouseClick(view.picDiapo(), Qt::LeftButton, {}, centreOfCell(view, p % across, p / across));
                     },
                     [&](FrmFiche &card) { typeOverInCard(card, 2, u("Brest")); });
             });
         },
         {{"Martin", "Paul", "6A", "Lyon"},
          {"Martin", "Paul", "5B", "Paris"},
          {"Martin", "Paul", "4C", "Brest"},
          {"Alpha", "Anne", "1A", "Metz"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        if (window)
            quit();
        cleanHome();
        startWith(threeOfOneName());
        c.act(*this);
        const int photoRow = rowWith(2, "4C");
        const QString photo = photoRow > 0 ? grid().TextMatrix(photoRow, 4) : QString();
        quit();
        Records expected = c.expected;
        if (expected.isEmpty()) { // the default photo: the third's record alone holds it
            expected = threeOfOneName();
            expected[2] << photo;
        }
        EXPECT_EQ(recordsOnDisk(boardPath), withPhotos(expected)) << show(recordsOnDisk(boardPath));
    }
}

// The card walks every person once, after a deletion and after a name typed over, whatever rows
// the list held before.
TEST_F(SameNameTest, TheCardWalksEachPersonOnceAfterADeletionAndAfterANameChange)
{
    const Records board{{"Alpha", "Anne", "1A"}, {"Bravo", "Bob", "2B"}, {"Martin", "Paul", "5B"},
                        {"Martin", "Paul", "4C"}, {"Zulu", "Zoé", "3C"}};
    struct Case {
        const char *change;
        std::function<void(SameNameTest &)> act;
        QStringList walk; // name and column 2 of each card shown, from the first
    };
    const Case cases[] = {
        {"Alpha deleted",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(0, "Alpha"), 0);
             t.withModal<FrmSuppr>([&] { t.trigger("Mnu_Suppr"); }, [](FrmSuppr &d) { d.cmdChoix(0)->click(); });
         },
         {"BRAVO 2B", "MARTIN 4C", "MARTIN 5B", "ZULU 3C"}},
        {"Bravo renamed Yankee",
         [](SameNameTest &t) { t.typeOver(t.rowWith(0, "Bravo"), 0, u("Yankee")); },
         {"ALPHA 1A", "MARTIN 4C", "MARTIN 5B", "YANKEE 2B", "ZULU 3C"}},
        {"a new person typed in",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(0, "Zulu"), 0);
             t.trigger("Mnu_AddRow");
             t.typeOver(t.grid().Row(), 0, u("Kilo"));
         },
         {"ALPHA 1A", "BRAVO 2B", "KILO ", "MARTIN 4C", "MARTIN 5B", "ZULU 3C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        if (window)
            quit();
        cleanHome();
        startWith(board);
        c.act(*this);
        clickCell(1, 0);
        QStringList seen;
        withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
            auto current = [&] {
                const int r = grid().Row();
                return card.lblFiche(0)->text() + u(" ") + grid().TextMatrix(r, 2);
            };
            seen << current();
            for (int guard = 0; card.cmdNext()->isEnabled() && guard < 20; ++guard) {
                card.cmdNext()->click();
                seen << current();
            }
        });
        // The two of one name in either order, each once.
        QStringList sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.walk) << seen.join(u(", ")).toStdString();
        EXPECT_EQ(seen.size(), c.walk.size());
    }
}

namespace {
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

// The photo search compares names as it compares the files (accents and case aside by default): a
// photo whose name fits three persons of one name cannot be told to be one's, so it goes to none of
// them, their references stay as they were, and its end names the file and the three, each with its
// row; nothing is written to the board.
TEST_F(SameNameTest, ThePhotoSearchGivesAPhotoOfThreeOfOneNameToNoneAndNamesThem)
{
    struct Case {
        const char *board;
        Records people;
        QString file;
    };
    const Case cases[] = {
        {"three written alike", {{"Martin", "Paul", "6A"}, {"Martin", "Paul", "5B"}, {"Martin", "Paul", "4C"}},
         u("Martin Paul.jpg")},
        {"three written with other accents and case",
         {{u("Martin"), u("Léa"), "6A"}, {"MARTIN", "LEA", "5A"}, {"Martin", "Lea", "4A", "", "/photos/lea4a.jpg"}},
         u("Martin Léa.jpg")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.board);
        if (window)
            quit();
        cleanHome();
        startWith(c.people);
        touch(dataFolder() + c.file);
        const Records before = recordsOnDisk(boardPath);
        withModal<photos::FrmSearchPic>([&] { trigger("Mnu_SearchPic"); },
                                        [](photos::FrmSearchPic &d) { d.cmdStart()->click(); });
        QStringList named;
        for (int r = 1; r < grid().Rows(); ++r) {
            EXPECT_NE(grid().TextMatrix(r, 4), dataFolder() + c.file) << r;
            named << grid().TextMatrix(r, 1).trimmed() + u(" ") + grid().TextMatrix(r, 0).trimmed().toUpper()
                         + u(" (ligne ") + QString::number(r) + u(")");
        }
        const QStringList ends = endBoxes();
        ASSERT_EQ(ends.size(), 1) << boxTexts().join(u("|")).toStdString();
        EXPECT_TRUE(ends[0].startsWith(u("Aucune personne n'a reçu de photographie : aucune référence de photographie "
                                          "n'a été modifiée.\n\n")))
            << ends[0].toStdString();
        EXPECT_TRUE(ends[0].contains(u("Le fichier ") + dataFolder() + c.file + u(" convient à :\n") + named.join(u("\n"))))
            << ends[0].toStdString();
        quit();
        EXPECT_EQ(recordsOnDisk(boardPath), before) << show(recordsOnDisk(boardPath));
    }
}

// A search that finds no photo (the files' names joined by "_", the separator left on "un espace",
// old references to be cleared) changes no path, in the grid or in the file, and says so.
TEST_F(SameNameTest, APhotoSearchThatFindsNothingChangesNothingAndSaysSo)
{
    startWith({{"Martin", "Paul", "6A", "", "/photos/a.jpg"},
               {"Martin", "Paul", "5B", "", "/photos/b.jpg"},
               {"Durand", "Anne", "5B", "", "/photos/c.jpg"}});
    touch(dataFolder() + u("Martin_Paul.jpg"));
    touch(dataFolder() + u("Durand_Anne.jpg"));
    const Records before = recordsOnDisk(boardPath);
    withModal<photos::FrmSearchPic>([&] { trigger("Mnu_SearchPic"); }, [](photos::FrmSearchPic &d) {
        EXPECT_TRUE(d.chkRefPhoto()->isChecked());
        d.cmdStart()->click();
    });
    for (int r = 1; r < grid().Rows(); ++r)
        EXPECT_FALSE(grid().TextMatrix(r, 4).isEmpty()) << r;
    ASSERT_EQ(endBoxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(endBoxes()[0], u("Aucune photographie n'a été trouvée : aucune référence de photographie n'a "
                                       "été modifiée.\n\nVérifiez le dossier choisi et le séparateur des noms de "
                                       "fichiers."));
    quit();
    EXPECT_EQ(recordsOnDisk(boardPath), before) << show(recordsOnDisk(boardPath));
}

// A value given up by one person of a name stays in its column's list while the other of that name
// still holds it: a typed cell, the card's edit and a deletion leave "Paris" listed.
TEST_F(SameNameTest, AValueTheOtherOfTheNameStillHoldsStaysInTheColumnsList)
{
    struct Case {
        const char *path;
        std::function<void(SameNameTest &)> act;
        QStringList second; // the second record afterwards (none: deleted)
    };
    const Case cases[] = {
        {"typed cell", [](SameNameTest &t) { t.typeOver(t.rowWith(2, "5B"), 3, u("Nantes")); },
         {"Martin", "Paul", "5B", "Nantes", ""}},
        {"the card's edit",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 0);
             t.withModal<FrmFiche>([&] { t.trigger("Mnu_VisuFiche"); },
                                   [&](FrmFiche &card) { typeOverInCard(card, 2, u("Nantes")); });
         },
         {"Martin", "Paul", "5B", "Nantes", ""}},
        {"deletion",
         [](SameNameTest &t) {
             t.clickCell(t.rowWith(2, "5B"), 0);
             t.withModal<FrmSuppr>([&] { t.trigger("Mnu_Suppr"); }, [](FrmSuppr &d) { d.cmdChoix(0)->click(); });
         },
         {"Alpha", "Anne", "1A", "Metz", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        if (window)
            quit();
        cleanHome();
        startWith({{"Martin", "Paul", "6A", "Paris"}, {"Martin", "Paul", "5B", "Paris"}, {"Alpha", "Anne", "1A", "Metz"}});
        setList(3, {u("Metz"), u("Paris")});
        c.act(*this);
        quit();
        const QStringList list =
            persons::childText(persons::colElements(readBoard(boardPath))[3], "SaisieCOL").split(QChar(0x0178));
        EXPECT_TRUE(list.contains(u("Paris"))) << list.join(u(",")).toStdString();
        const Records after = recordsOnDisk(boardPath);
        ASSERT_GE(after.size(), 2);
        EXPECT_EQ(after[0], (QStringList{"Martin", "Paul", "6A", "Paris", ""}));
        EXPECT_EQ(after[1], c.second);
    }
}
