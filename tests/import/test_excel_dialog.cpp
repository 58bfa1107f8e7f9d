// The spreadsheet import dialog, opened from Fichier > "Importer des données d'un fichier Excel ...",
// the start button and the wizard, on workbooks written at test time.
#include <QJsonArray>
#include <QJsonDocument>
#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ImportWindow.h"
#include "OfficeFixtures.h"
#include "import/forms/FrmImportXLS.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
using Act = std::function<void(FrmImportXLS *)>;

class ExcelDialogTest : public ImportWindow {
public:
    void inDialog(const Act &act, const char *entry = "Mnu_ImportXLS")
    {
        whenShown<FrmImportXLS>([act](FrmImportXLS *d) {
            act(d);
            if (d->isVisible())
                d->cmdCancel()->click();
        });
        trigger(entry);
    }
    // Writes a one-sheet workbook `name` (.xlsx) in the scratch folder.
    void workbook(const QString &name, const QList<QStringList> &rows)
    {
        QJsonArray sheet;
        for (const QStringList &r : rows)
            sheet.append(QJsonArray::fromStringList(r));
        office_test::runPython({office_test::script("make_workbooks.py"), scratch.path(), QStringLiteral("--json"), name,
                                QString::fromUtf8(QJsonDocument(QJsonArray{sheet}).toJson(QJsonDocument::Compact))});
    }
    void clickBook(FrmImportXLS *d, const QString &name)
    {
        d->lists()->setPath(scratch.path());
        const auto items = d->flbXLS()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        d->flbXLS()->setCurrentItem(items.first());
        d->flbXLS_Click();
    }
    QStringList gridColumn(int col)
    {
        QStringList v;
        for (int r = 1; r < window->grid().Rows(); ++r)
            v << window->grid().TextMatrix(r, col);
        return v;
    }
};

const QList<QStringList> kClass = {{u("Nom"), u("Prénom"), u("Classe")},
                                   {u("martin"), u("paul"), u("6A")},
                                   {u("durand"), u("paul"), u("6B")}};
} // namespace

TEST_F(ExcelDialogTest, TheClickedWorkbookSetsCountSheetsAndMapping)
{
    QList<QStringList> wide{{}, {}};
    for (int k = 1; k <= 28; ++k) {
        wide[0] << QStringLiteral("T%1").arg(k);
        wide[1] << QStringLiteral("v%1").arg(k);
    }
    workbook(u("large"), wide);
    workbook(u("etroit"), {{u("Nom"), u("Prénom"), u("Ville")}, {u("a"), u("b"), u("c")}});
    struct Case {
        const char *file;
        const char *cell;          // top-left cell typed after the click ("" none)
        const char *count;
        int row;
        const char *entry;         // mapping row `row`
    } cases[] = {
        {"large.xlsx", "", "28", 27, "Colonne AA : T27"},
        {"large.ods", "", "28", 28, "Colonne AB : T28"},
        {"etroit.xls", "", "5", 4, "Colonne D : "},
        {"etroit.xlsx", "", "5", 1, "Colonne A : Nom"},
        {"etroit.xlsx", "B1", "5", 1, "Colonne B : Prénom"},
        {"etroit.xlsx", "A2", "5", 2, "Colonne B : b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        inDialog([&](FrmImportXLS *d) {
            clickBook(d, u(c.file));
            if (c.cell[0])
                d->mebCell0()->setText(u(c.cell));
            EXPECT_EQ(d->txtNbrCol()->text(), u(c.count));
            EXPECT_EQ(d->flgGrid().Rows(), u(c.count).toInt() + 1);
            EXPECT_EQ(d->flgGrid().TextMatrix(c.row, 1), u(c.entry));
            EXPECT_EQ(d->flgGrid().TextMatrix(1, 0), u("Nom"));
            EXPECT_EQ(d->flgGrid().TextMatrix(5, 0), u("Répertoire photographie"));
            EXPECT_EQ(d->cboSheet()->count(), 1);
            EXPECT_TRUE(d->cmdStart()->isEnabled());
            // The editor opens on the cell's item.
            d->flgGrid_Click(c.row, 1);
            EXPECT_EQ(d->cboGrid()->currentText(), u(c.entry));
        });
    }
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

TEST_F(ExcelDialogTest, TopLeftCellBlanksAreFilledOnLeaving)
{
    const struct {
        const char *typed, *fixed;
    } cases[] = {{"_3", "A3"}, {"B_", "B1"}, {"__", "A1"}, {"c4", "C4"}};
    inDialog([&](FrmImportXLS *d) {
        for (const auto &c : cases) {
            d->mebCell0()->setText(u(c.typed));
            d->mebCell0_LostFocus();
            EXPECT_EQ(d->mebCell0()->displayText(), u(c.fixed)) << c.typed;
        }
    });
}

TEST_F(ExcelDialogTest, CreateMakesTheBoardBesideTheWorkbookAndOpensIt)
{
    workbook(u("classe"), kClass);
    writeBytes(scratch.filePath(u("classe.obz")), "<autre/>");
    boxes.queue(vbNo);
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("classe.xlsx"));
        d->cmdStart()->click();
    }, "cmdExcel");
    const QString target = scratch.filePath(u("classe(1).obz"));
    EXPECT_EQ(board().Fichier_Courant(), target);
    EXPECT_EQ(startUpFile(), target);
    EXPECT_EQ(LireINI(u("File"), u("Path XLS Files")), scratch.path());
    EXPECT_EQ(readBytes(scratch.filePath(u("classe.obz"))), QByteArray("<autre/>"));
    EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Martin")}));
    EXPECT_EQ(window->grid().TextMatrix(0, 2), u("Classe"));
    EXPECT_EQ(readBytes(boardPath), boardBytes);
}

TEST_F(ExcelDialogTest, UpdateMakesTheSheetTheOpenBoardsList)
{
    workbook(u("liste"), {{u("Nom"), u("Prénom"), u("Groupe")}, {u("DURAND"), u("paul"), u("x")}, {u("neuf"), u("léo"), u("y")}});
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("liste.ods"));
        d->optXLS(2)->click();
        d->cmdStart()->click();
    });
    // Petit Paul leaves: asked first (answered "Oui"), then the end, which names the board column
    // the sheet gives Neuf Léo no value for.
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts().first().startsWith(u("La mise à jour va modifier le visagerie")));
    EXPECT_EQ(boxTexts().last(), u("La mise à jour du visagerie est terminée.\r\n\r\nPersonnes mises à jour : 1\r\n"
                                   "Personnes ajoutées : 1\r\nPersonnes supprimées : 1\r\n\r\n"
                                   "Personnes supprimées (absentes de la feuille) : Petit Paul.\r\n\r\n"
                                   "Personnes ajoutées : Neuf Léo.\r\n\r\n"
                                   "Colonnes que la feuille ne remplit pour aucune des personnes ajoutées (elles y "
                                   "resteront vides) : Colonne n°4."))
        << boxTexts().last().toStdString();
    EXPECT_EQ(board().Fichier_Courant(), boardPath);
    EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Neuf")}));
    EXPECT_EQ(gridColumn(2), QStringList({u("x"), u("y")}));
    QDomDocument saved;
    ASSERT_TRUE(XmlDocument::load(saved, boardPath));
    EXPECT_EQ(saved.elementsByTagName(u("UTILISATEUR")).size(), 2);
}

TEST_F(ExcelDialogTest, BadWorkbooksAndEmptySheetsSaySoAndChangeNothing)
{
    workbook(u("entete"), {{u("Nom"), u("Prénom")}});
    writeBytes(scratch.filePath(u("abime.xlsx")), "PK\x03\x04 not a workbook at all");
    // A workbook whose XML declares entities that expand without measure.
    ASSERT_TRUE(QFile::copy(office_test::workbooks() + u("entities.ods"), scratch.filePath(u("entites.ods"))));
    const struct {
        const char *file;
        int mode;
        const char *says;
    } cases[] = {
        {"entete.xlsx", 0, "aucune ligne de données"},
        {"entete.xls", 2, "aucune ligne de données"},
        {"abime.xlsx", 1, "Erreur n°1004"},
        {"entites.ods", 0, "endommagé (entités XML trop volumineuses ou récursives)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        inDialog([&](FrmImportXLS *d) {
            clickBook(d, u(c.file));
            d->optXLS(c.mode)->click();
            d->cmdStart()->click();
        });
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_TRUE(boxes.boxes().last().text.contains(u(c.says))) << boxes.boxes().last().text.toStdString();
        EXPECT_EQ(boxes.boxes().last().title, u("Ombrix -  Erreur importation Excel"));
        for (const char *english : {"Entity", "expansion", "limit"})
            EXPECT_FALSE(boxes.boxes().last().text.contains(u(english))) << boxes.boxes().last().text.toStdString();
        expectOpenBoardUntouched();
        EXPECT_FALSE(FileExists(scratch.filePath(u("entete.obz"))));
    }
}

TEST_F(ExcelDialogTest, StartWithoutAWorkbookAsksForOne)
{
    inDialog([&](FrmImportXLS *d) {
        d->cmdStart()->setEnabled(true);
        d->cmdStart()->click();
    });
    EXPECT_EQ(boxTexts(), QStringList({u("Vous n'avez sélectionné aucun fichier Excel dans la liste.\r\nVeuillez en sélectionner un.")}));
    expectOpenBoardUntouched();
}

// A pupils' workbook as a school keeps it, in .xlsx (numFmt codes in styles.xml) and in .ods (number
// styles, one of them set on a whole column): pupil numbers "00000", birth dates in two date
// formats, averages "0.00", attendance in percent, and a header cell that is itself a formatted
// number. Every cell arrives as the spreadsheet shows it, in the mapping's header texts and in the
// new board.
TEST_F(ExcelDialogTest, CellsArriveAsTheWorkbookShowsThem)
{
    const QString rows = u(R"([["Nom","Prénom","N° élève","Naissance","Photo","Moyenne","Assiduité",[3,"\"Groupe \"0"]],)"
                           R"(["Martin","Léa",123,[{"date":"2014-03-05"},"dd/mm/yyyy"],"lea.jpg",12.5,[0.953,"0.0%"],"A"],)"
                           R"(["Durand","Hugo",4567,[{"date":"2013-11-20"},"d mmmm yyyy"],"",9,[1,"0%"],"B"]])");
    const QString columns = u(R"({"3":"00000","6":"0.00"})");
    for (const char *name : {"eleves_x", "eleves_o"})
        office_test::runPython({office_test::script("make_workbooks.py"), scratch.path(), u("--formatted"), u(name), rows, columns});
    for (const char *book : {"eleves_x.xlsx", "eleves_o.ods"}) {
        SCOPED_TRACE(book);
        SetUp();
        inDialog([&](FrmImportXLS *d) {
            clickBook(d, u(book));
            EXPECT_EQ(d->txtNbrCol()->text(), u("8"));
            EXPECT_EQ(d->flgGrid().TextMatrix(3, 1), u("Colonne C : N° élève"));
            EXPECT_EQ(d->flgGrid().TextMatrix(8, 1), u("Colonne H : Groupe 3"));
            d->cmdStart()->click();
        });
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
        EXPECT_EQ(board().Fichier_Courant(), scratch.filePath(u(book).section(QLatin1Char('.'), 0, 0) + u(".obz")));
        EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Martin")}));
        EXPECT_EQ(gridColumn(2), QStringList({u("04567"), u("00123")}));
        EXPECT_EQ(gridColumn(3), QStringList({u("20 novembre 2013"), u("05/03/2014")}));
        EXPECT_EQ(gridColumn(6), QStringList({u("9,00"), u("12,50")}));
        EXPECT_EQ(gridColumn(7), QStringList({u("100%"), u("95,3%")}));
        EXPECT_EQ(gridColumn(8), QStringList({u("B"), u("A")}));
        EXPECT_EQ(window->grid().TextMatrix(0, 2), u("N° élève"));
        EXPECT_EQ(window->grid().TextMatrix(0, 8), u("Groupe 3"));
        // The board file holds the same texts.
        QDomDocument saved;
        ASSERT_TRUE(XmlDocument::load(saved, board().Fichier_Courant()));
        EXPECT_TRUE(saved.toString().contains(u("<Col2>00123</Col2>")));
        TearDown();
    }
}

// The top-left cell typed over as a user does: the whole text selected, then "A3". The box still
// being typed ("A_") reads nothing and says nothing; once it holds "A3" the workbook is read again
// from its third row, and the import takes the data below that header.
TEST_F(ExcelDialogTest, TheTopLeftCellIsReadOnceTyped)
{
    workbook(u("titre"), {{u("Liste de la classe de 6e A")}, {}, {u("Nom"), u("Prénom"), u("Classe"), u("Groupe"), u("Photo"), u("Ville")},
                          {u("martin"), u("léa"), u("6A"), u("G1"), u(""), u("Lyon")},
                          {u("durand"), u("hugo"), u("6A"), u("G2"), u(""), u("Nice")}});
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("titre.xlsx"));
        QLineEdit *cell = d->mebCell0();
        cell->setFocus();
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_A);
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
        QTest::keyClick(cell, Qt::Key_3);
        EXPECT_EQ(cell->displayText(), u("A3"));
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
        EXPECT_EQ(d->txtNbrCol()->text(), u("6"));
        EXPECT_EQ(d->flgGrid().TextMatrix(1, 1), u("Colonne A : Nom"));
        EXPECT_EQ(d->flgGrid().TextMatrix(6, 1), u("Colonne F : Ville"));
        d->cmdStart()->click();
    });
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Martin")}));
    EXPECT_EQ(gridColumn(6), QStringList({u("Nice"), u("Lyon")}));
}

// A screen reader names the top-left cell box by its label.
TEST_F(ExcelDialogTest, TheTopLeftCellBoxIsNamedByItsLabel)
{
    inDialog([&](FrmImportXLS *d) {
        QApplication::processEvents();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(d->mebCell0());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name),
                  u("Indiquer la cellule supérieure gauche de début des données dans votre fichier Excel (ligne d'entête comprise)"));
    });
}

namespace {
// Rows of a class list as a school receives it, and the workbooks made from them with their texts in
// a shared strings part (make_workbooks.py --shared): "classe.xlsx" whole, "classe_sans_textes.xlsx"
// without that part, "classe_abimee.xlsx" with its sheet cut in the middle.
void sharedWorkbooks(const QString &folder)
{
    office_test::runPython({office_test::script("make_workbooks.py"), folder, u("--shared"), u("classe"),
                            u(R"([["Nom","Prénom","Classe"],["Martin","Léa","6A"],["Durand","Hugo","6B"]])")});
}

// Clicks a file of the dialog's list with the mouse, as a user does.
void mouseClickBook(FrmImportXLS *d, const QString &folder, const QString &name)
{
    d->lists()->setPath(folder);
    const auto items = d->flbXLS()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    QListWidget *list = d->flbXLS();
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
}
} // namespace

// A workbook the reader refuses, clicked then started as a user would: the refusal is told once (at
// the click, in the import's box), and nothing is imported. The whole workbook beside it imports its
// texts from the shared strings.
TEST_F(ExcelDialogTest, ARefusedWorkbookIsToldOnce)
{
    sharedWorkbooks(scratch.path());
    for (const char *book : {"classe_abimee.xlsx", "classe_sans_textes.xlsx"}) {
        SCOPED_TRACE(book);
        boxes.clear();
        const QString folder = scratch.path();
        inDialog([&](FrmImportXLS *d) {
            mouseClickBook(d, folder, u(book));
            QTest::mouseClick(d->cmdStart(), Qt::LeftButton);
        });
        ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("\n----\n")).toStdString();
        EXPECT_TRUE(boxes.boxes().first().text.startsWith(u("Erreur n°1004"))) << boxTexts().first().toStdString();
        EXPECT_EQ(boxes.boxes().first().title, u("Ombrix -  Erreur importation Excel"));
        EXPECT_EQ(boxes.boxes().first().style, vbCritical);
        expectOpenBoardUntouched();
        EXPECT_FALSE(FileExists(scratch.filePath(u(book).replace(u(".xlsx"), u(".obz")))));
    }
    boxes.clear();
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("classe.xlsx"));
        EXPECT_EQ(d->flgGrid().TextMatrix(3, 1), u("Colonne C : Classe"));
        d->cmdStart()->click();
    });
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Martin")}));
    EXPECT_EQ(gridColumn(2), QStringList({u("6B"), u("6A")}));
}

// A workbook whose texts stand in a shared strings part that is missing (a careless exporter): its
// names would arrive as empty cells; it is refused, in French, saying what is missing.
TEST_F(ExcelDialogTest, AWorkbookWithoutItsTextsIsRefusedNotImportedEmpty)
{
    sharedWorkbooks(scratch.path());
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("classe_sans_textes.xlsx"));
        d->cmdStart()->click();
    });
    ASSERT_FALSE(boxes.boxes().isEmpty());
    const QString text = boxes.boxes().first().text;
    EXPECT_TRUE(text.contains(u("Impossible de lire le classeur « classe_sans_textes.xlsx » : la table des textes du classeur est absente.")))
        << text.toStdString();
    expectOpenBoardUntouched();
    EXPECT_FALSE(FileExists(scratch.filePath(u("classe_sans_textes.obz"))));
}

// A number of sixteen digits (a pupil's national number) that the spreadsheet shows whole arrives
// whole from an .ods, in the mapping's header and in the board and its file; so does a plain decimal.
TEST_F(ExcelDialogTest, ALongNumberOfAnOdsArrivesAsShown)
{
    office_test::runPython({office_test::script("make_workbooks.py"), scratch.path(), u("--json"), u("numeros"),
                            u(R"([[["Nom","Prénom","Numéro","Note"],["Martin","Léa",1234567890123456,12.5],)"
                              R"(["Durand","Hugo",9007199254740992,-7]]])")});
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("numeros.ods"));
        d->cmdStart()->click();
    });
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(gridColumn(0), QStringList({u("Durand"), u("Martin")}));
    EXPECT_EQ(gridColumn(2), QStringList({u("9007199254740992"), u("1234567890123456")}));
    EXPECT_EQ(gridColumn(3), QStringList({u("-7"), u("12,5")}));
    QDomDocument saved;
    ASSERT_TRUE(XmlDocument::load(saved, board().Fichier_Courant()));
    EXPECT_TRUE(saved.toString().contains(u("<Col2>1234567890123456</Col2>")));
}

// A workbook of a few kilobytes whose one cell holds a text of 300,000 characters (a pasted
// document): imported, the value is kept whole in the grid and in the board file, but the grid shows,
// fits its column to and tells a screen reader no more of it than a screen can hold.
TEST_F(ExcelDialogTest, AValueOfMegabytesIsKeptWholeAndShownBounded)
{
    QString large;
    while (large.size() < 300000)
        large += u("Une très longue remarque sur l'élève, collée d'un document. ");
    large.truncate(300000);
    large = large.trimmed();
    const QString rows = scratch.filePath(u("remarques.json"));
    ASSERT_TRUE(writeBytes(rows, QJsonDocument(QJsonArray{QJsonArray{QJsonArray{u("Nom"), u("Prénom"), u("Remarque")},
                                                                      QJsonArray{u("Martin"), u("Léa"), large},
                                                                      QJsonArray{u("Durand"), u("Hugo"), u("6B")}}})
                                     .toJson(QJsonDocument::Compact)));
    office_test::runPython({office_test::script("make_workbooks.py"), scratch.path(), u("--json"), u("remarques"), u("@") + rows});
    inDialog([&](FrmImportXLS *d) {
        clickBook(d, u("remarques.ods")); // an .xlsx cell holds at most 32767 characters
        d->cmdStart()->click();
    });
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).left(300).toStdString();
    const int row = 2; // sorted on the name: Durand, Martin
    ASSERT_EQ(window->grid().TextMatrix(row, 0), u("Martin"));
    EXPECT_EQ(window->grid().TextMatrix(row, 2), large);
    QDomDocument saved;
    ASSERT_TRUE(XmlDocument::load(saved, board().Fichier_Courant()));
    EXPECT_TRUE(saved.toString().contains(u("<Col2>") + large + u("</Col2>")));
    // The column's assisted input proposes the short value alone: the large one is in the file once.
    EXPECT_EQ(saved.elementsByTagName(u("COL")).item(2).firstChildElement(u("SaisieCOL")).text(), u("6B"));
    EXPECT_EQ(saved.toString().count(u("collée d'un document")), large.count(u("collée d'un document")));

    GridTableView *view = window->gridView();
    const QModelIndex cell = view->cellIndex(row, 2);
    ASSERT_TRUE(cell.isValid());
    const QString shown = cell.data(Qt::DisplayRole).toString();
    EXPECT_LE(shown.size(), FlexGridModel::kShownChars);
    EXPECT_TRUE(large.startsWith(shown));
    EXPECT_EQ(cell.data(Qt::EditRole).toString(), large);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleInterface *heard = table->tableInterface()->cellAt(row - 1, 2);
    ASSERT_NE(heard, nullptr);
    // A screen reader hears the value bounded, and told as cut.
    const QString said = heard->text(QAccessible::Name);
    EXPECT_LE(said.size(), FlexGridModel::kShownChars + 60);
    EXPECT_TRUE(said.contains(u("valeur coupée"))) << qPrintable(said.right(80));
    EXPECT_LE(window->grid().ColWidth(2), 12000); // fitted no wider than a column may be
    view->grab(); // drawn without a stall
}
