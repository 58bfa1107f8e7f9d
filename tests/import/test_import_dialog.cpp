// The text import dialog, opened from Fichier > "Importer des données d'un fichier texte ...".
#include <gtest/gtest.h>

#include "AnswerProbe.h"
#include "ScreenReaderEvents.h"
#include "ImportWindow.h"
#include "WhileAJobRuns.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"

#include <QTest>
#include <QStringEncoder>
#include <QAbstractItemView>
#include <QAccessible>
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/access/KeyboardAccess.h"

#include <QLabel>
#include <QProgressBar>

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
using Act = std::function<void(FrmImportTXT *)>;

class ImportDialogTest : public ImportWindow {
public:
    // Opens the dialog from its menu entry and acts in it; the dialog is closed afterwards if the
    // action left it open.
    void inDialog(const Act &act, bool closeAfter = true)
    {
        whenShown<FrmImportTXT>([act, closeAfter](FrmImportTXT *d) {
            act(d);
            if (closeAfter && d->isVisible())
                d->cmdCancel()->click();
        });
        trigger("Mnu_ImportTXT");
    }
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = scratch.filePath(u(name));
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    // Imports `name` with the dialog's defaults after `prepare`.
    void importFile(const char *name, const Act &prepare = {})
    {
        const QString folder = scratch.path();
        inDialog([folder, name, prepare](FrmImportTXT *d) {
            clickFile(d, folder, u(name));
            if (prepare)
                prepare(d);
            d->cmdStart()->click();
        });
    }
    QStringList gridColumn(int col)
    {
        QStringList v;
        for (int r = 1; r < window->grid().Rows(); ++r)
            v << window->grid().TextMatrix(r, col);
        return v;
    }
};
} // namespace

TEST_F(ImportDialogTest, FieldCountOfTheClickedFileSetsTheMappingRows)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString count;
        QStringList lastNames;
    } cases[] = {
        {"four fields, one empty", "Dupont*Jean**photo.jpg\r\n", u("5"), {u("Répertoire photographie")}},
        {"eight fields", "a*b*c*d*e*f*g*h\r\n", u("8"), {u("Colonne n°6"), u("Colonne n°7"), u("Colonne n°8")}},
        {"blank lines at the top skipped", "\r\n\r\na*b*c*d*e*f\r\n", u("6"), {u("Colonne n°6")}},
        {"no non-empty line", "\r\n\r\n", u("5"), {u("Répertoire photographie")}},
    };
    for (const Case &c : cases) {
        file("liste.txt", c.bytes);
        const QString folder = scratch.path();
        inDialog([&c, folder](FrmImportTXT *d) {
            EXPECT_FALSE(d->cmdStart()->isEnabled());
            clickFile(d, folder, u("liste.txt"));
            EXPECT_TRUE(d->cmdStart()->isEnabled()) << c.what;
            EXPECT_EQ(d->txtNbrCol()->text(), c.count) << c.what;
            const int n = c.count.toInt();
            ASSERT_EQ(d->flgGrid().Rows(), n + 1) << c.what;
            EXPECT_EQ(d->cboGrid()->count(), n + 1) << c.what;
            for (int i = 0; i < c.lastNames.size(); ++i)
                EXPECT_EQ(d->flgGrid().TextMatrix(n - c.lastNames.size() + 1 + i, 0), c.lastNames[i]) << c.what;
            EXPECT_EQ(d->flgGrid().TextMatrix(n, 1), u("Champ n°") + c.count) << c.what;
        });
    }
}

TEST_F(ImportDialogTest, ColumnCountNeverBelowFiveAndAChangeResetsTheMapping)
{
    inDialog([](FrmImportTXT *d) {
        EXPECT_EQ(d->txtNbrCol()->text(), u("5"));
        EXPECT_EQ(d->flgGrid().Rows(), 6);
        EXPECT_EQ(d->flgGrid().TextMatrix(0, 0), u("Colonne"));
        EXPECT_EQ(d->flgGrid().TextMatrix(0, 1), u("Champ correspondant dans le fichier texte"));
        const QStringList names = {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie")};
        for (int j = 1; j <= 5; ++j) {
            EXPECT_EQ(d->flgGrid().TextMatrix(j, 0), names[j - 1]);
            EXPECT_EQ(d->flgGrid().TextMatrix(j, 1), u("Champ n°") + QString::number(j));
        }
        for (const char *typed : {"3", "abc", "1", "", "-7"}) {
            d->txtNbrCol()->setText(u(typed));
            EXPECT_EQ(d->txtNbrCol()->text(), u("5")) << typed;
            EXPECT_EQ(d->flgGrid().Rows(), 6) << typed;
        }
        d->flgGrid().setTextMatrix(2, 1, u("(aucune colonne)"));
        d->txtNbrCol()->setText(u("12"));
        ASSERT_EQ(d->flgGrid().Rows(), 13);
        EXPECT_EQ(d->flgGrid().TextMatrix(2, 1), u("Champ n°2"));
        EXPECT_EQ(d->flgGrid().TextMatrix(12, 0), u("Colonne n°12"));
        EXPECT_EQ(d->cboGrid()->itemText(0), u("(aucune colonne)"));
        EXPECT_EQ(d->cboGrid()->itemText(12), u("Champ n°12"));
    });
}

TEST_F(ImportDialogTest, TheComboOpensOnTheCellsFieldAndCommitsIntoIt)
{
    inDialog([](FrmImportTXT *d) {
        d->txtNbrCol()->setText(u("12"));
        FlexGridModel &g = d->flgGrid();
        QComboBox *cbo = d->cboGrid();
        g.setTextMatrix(3, 1, u("Champ n°12"));
        g.setTextMatrix(4, 1, u("(aucune colonne)"));
        struct Click {
            int row, col;
            bool shown;
            int index;
        } clicks[] = {{3, 1, true, 12}, {4, 1, true, 0}, {2, 1, true, 2}, {0, 1, false, -1}, {5, 0, false, -1}};
        for (const Click &c : clicks) {
            d->flgGrid_Click(c.row, c.col);
            EXPECT_EQ(cbo->isVisible(), c.shown) << c.row << "," << c.col;
            if (c.shown) {
                EXPECT_EQ(cbo->currentIndex(), c.index) << c.row;
            }
        }
        EXPECT_EQ(g.TextMatrix(3, 1), u("Champ n°12")); // clicking changed nothing
        // Choosing an entry and leaving the combo writes it into the edited row.
        d->flgGrid_Click(6, 1);
        cbo->setCurrentIndex(0);
        d->cboGrid_Commit();
        EXPECT_FALSE(cbo->isVisible());
        EXPECT_EQ(g.TextMatrix(6, 1), u("(aucune colonne)"));
        EXPECT_EQ(g.Row(), 6);
        EXPECT_EQ(g.Col(), 1);
        EXPECT_EQ(g.CellAlignment(6, 1), FlexGridModel::AlignLeft);
        // Any key in the combo commits the choice shown, before the key could change it.
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_C}) {
            d->flgGrid_Click(7, 1);
            cbo->setCurrentIndex(3);
            QKeyEvent key(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(cbo, &key);
            EXPECT_EQ(g.TextMatrix(7, 1), u("Champ n°3")) << k;
            EXPECT_FALSE(cbo->isVisible()) << k;
            g.setTextMatrix(7, 1, u("Champ n°7"));
        }
    });
}

// By keys: Enter, F2 or Space on a mapping row opens the list over its field cell as a click does,
// on the cell's field; there the arrows move the choice and Enter, Tab or Esc writes it into the
// cell, the focus back on the grid, on that row. No key goes on to the window.
TEST_F(ImportDialogTest, AMappingCellIsChosenByKeys)
{
    inDialog([](FrmImportTXT *d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        FlexGridModel &g = d->flgGrid();
        QComboBox *cbo = d->cboGrid();
        QWidget *grid = d->flgGridView();
        grid->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(cbo->accessibleName(), u("Champ correspondant dans le fichier texte"));
        struct Case {
            Qt::Key open;
            int row;               // the mapping row the arrows reach
            QList<Qt::Key> choose; // in the list
            Qt::Key write;
            const char *written;
        };
        const Case cases[] = {
            {Qt::Key_Return, 2, {Qt::Key_Home}, Qt::Key_Return, "(aucune colonne)"},
            {Qt::Key_F2, 3, {Qt::Key_Up, Qt::Key_Up}, Qt::Key_Tab, "Champ n°1"},
            {Qt::Key_Space, 5, {Qt::Key_End, Qt::Key_Up, Qt::Key_Down}, Qt::Key_Escape, "Champ n°5"},
            {Qt::Key_Return, 4, {}, Qt::Key_C, "Champ n°4"}, // unchanged
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.row);
            while (g.Row() != c.row)
                QTest::keyClick(QApplication::focusWidget(), g.Row() < c.row ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(grid, c.open);
            ASSERT_TRUE(cbo->isVisible());
            ASSERT_EQ(QApplication::focusWidget(), cbo);
            EXPECT_EQ(cbo->currentIndex(), c.row); // on the cell's field
            for (Qt::Key k : c.choose)
                QTest::keyClick(cbo, k);
            EXPECT_TRUE(cbo->isVisible());
            QTest::keyClick(cbo, c.write);
            EXPECT_FALSE(cbo->isVisible());
            EXPECT_EQ(g.TextMatrix(c.row, 1), u(c.written));
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(g.Row(), c.row);
        }
        EXPECT_TRUE(d->isVisible()); // Esc went no further than the list
        // Opened by a click, any key writes the choice shown, arrows too (as before).
        d->flgGrid_Click(1, 1);
        cbo->setFocus();
        QTest::keyClick(cbo, Qt::Key_Down);
        EXPECT_FALSE(cbo->isVisible());
        EXPECT_EQ(g.TextMatrix(1, 1), u("Champ n°1"));
    });
}

TEST_F(ImportDialogTest, ImportMakesTheNewBoardBesideTheFileAndOpensIt)
{
    file("cm2.txt", readBytes(u(IMPORT_TEST_DATA "/small_import.txt")));
    importFile("cm2.txt", [](FrmImportTXT *d) {
        EXPECT_EQ(d->txtNbrCol()->text(), u("6"));
        d->flgGrid().setTextMatrix(4, 1, u("(aucune colonne)"));
        d->flgGrid().setTextMatrix(6, 1, u("Champ n°3"));
    });
    const QString target = scratch.filePath(u("cm2.obz"));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(board().Fichier_Courant(), target);
    EXPECT_EQ(startUpFile(), target);
    EXPECT_EQ(LireINI(u("File"), u("Path TXT Files")), scratch.path());
    EXPECT_EQ(window->windowTitle(), appState().Titre_Application + u("cm2.obz"));
    EXPECT_EQ(recentFile(0), target);
    // The grid shows the board sorted on the name; the old board's file is as it was.
    EXPECT_EQ(gridColumn(0), QStringList({u("De La Tour"), u("Dupont"), u("Martin")}));
    EXPECT_EQ(gridColumn(6), QStringList({u("6A"), u("6A"), u("6B")}));
    EXPECT_EQ(window->grid().CellAlignment(0, 3), FlexGridModel::AlignCenter);
    EXPECT_EQ(readBytes(boardPath), boardBytes);
    // The file holds the golden persons and columns.
    QDomDocument saved;
    ASSERT_TRUE(XmlDocument::load(saved, target));
    auto golden = [](const char *name) { return QString::fromUtf8(readBytes(u(IMPORT_TEST_DATA "/") + u(name))).trimmed(); };
    EXPECT_EQ(fragment(saved, u("UTILISATEUR")), golden("small_import.persons.xml"));
    EXPECT_EQ(fragment(saved, u("HIERARCHIE")), golden("small_import.hierarchie.xml"));
    EXPECT_EQ(attributes(saved, u("COL"), u("NameCOL")),
              QStringList({u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie"),
                           u("Colonne n°6")}));
}

TEST_F(ImportDialogTest, AnExistingBoardOfThatNameIsKeptOrReplacedAsAnswered)
{
    file("cm2.txt", "leroy*anne\r\n");
    const QString cm2 = scratch.filePath(u("cm2.obz"));
    struct Case {
        int answer;
        QString opened;         // "" : the open board stays
        bool cm2Replaced;
        bool dialogStaysOpen;
    } cases[] = {
        {vbCancel, QString(), false, true},
        {vbNo, scratch.filePath(u("cm2(1).obz")), false, false},
        {vbNo, scratch.filePath(u("cm2(2).obz")), false, false}, // (1) exists now: never overwritten
        {vbYes, cm2, true, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeBytes(cm2, "ancien visagerie"));
        const QByteArray before1 = readBytes(scratch.filePath(u("cm2(1).obz")));
        boxes.clear();
        boxes.queue(c.answer);
        bool stayed = false;
        const QString folder = scratch.path();
        inDialog([&stayed, folder](FrmImportTXT *d) {
            clickFile(d, folder, u("cm2.txt"));
            d->cmdStart()->click();
            stayed = d->isVisible();
        });
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().first().text,
                  u("Un fichier portant le même nom existe déjà.\r\nVoulez-vous supprimer le fichier existant ?"));
        EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Enregistrement fichier"));
        EXPECT_EQ(stayed, c.dialogStaysOpen);
        EXPECT_EQ(readBytes(cm2) != QByteArray("ancien visagerie"), c.cm2Replaced);
        if (c.opened.isEmpty()) {
            expectOpenBoardUntouched();
        } else {
            EXPECT_EQ(board().Fichier_Courant(), c.opened);
            EXPECT_TRUE(QFileInfo::exists(c.opened));
            EXPECT_EQ(gridColumn(0), QStringList({u("Leroy")}));
        }
        if (c.answer == vbNo && c.opened.endsWith(u("(2).obz"))) {
            EXPECT_EQ(readBytes(scratch.filePath(u("cm2(1).obz"))), before1);
        }
    }
}

TEST_F(ImportDialogTest, BadInputGivesItsMessageAndKeepsTheOpenBoardUnlessTheNewOneIsBegun)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString separator;
        bool removeAfterClick;
        QString text;
        QString title;
        int persons; // -1: the open board stays
    } cases[] = {
        {"file removed after it was clicked", "a*b\r\n", u("*"), true,
         u("Erreur n°53 (Fichier introuvable) \r\nErreur lors de l'importation d'un fichier texte."),
         u("OMBRIX - Erreur d'exécution"), -1},
        {"binary file", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), u("*"), false,
         u("Erreur n°54 (Ce fichier n'est pas un fichier texte) \r\nErreur lors de l'importation d'un fichier texte."),
         u("OMBRIX - Erreur d'exécution"), -1},
        {"blank name", "a*b\r\n  *  *c\r\nd*e\r\n", u("*"), false,
         noNameMessage() + u("\r\nImportation arrêtée à la ligne 2 du fichier : «   *  *c ». Le visagerie contient 1 personne."),
         u("Erreur sur saisie"), 1},
        {"line without name", "a*b\r\n*\r\n", u("*"), false,
         noNameMessage() + u("\r\nImportation arrêtée à la ligne 2 du fichier : « * ». Le visagerie contient 1 personne."),
         u("Erreur sur saisie"), 1},
        {"more fields than the count", "a*b\r\nc*d\r\ne*f*g*h*i*j\r\n", u("*"), false,
         u("Erreur n°9 (L'indice n'appartient pas à la sélection) \r\nErreur lors de l'importation d'un fichier texte.\r\n"
           "Importation arrêtée à la ligne 3 du fichier : « e*f*g*h*i*j ». Le visagerie contient 2 personnes."),
         u("OMBRIX - Erreur d'exécution"), 2},
        {"empty separator", "abc\r\n", u("   "), false,
         noNameMessage() + u("\r\nImportation arrêtée à la ligne 1 du fichier : « abc ». Le visagerie contient 0 personne."),
         u("Erreur sur saisie"), 0},
    };
    for (const Case &c : cases) {
        SetUp();
        const QString path = file("liste.txt", c.bytes);
        const QString folder = scratch.path();
        inDialog([&c, folder, path](FrmImportTXT *d) {
            d->txtCar()->setText(c.separator);
            clickFile(d, folder, u("liste.txt"));
            d->txtNbrCol()->setText(u("5"));
            if (c.removeAfterClick)
                QFile::remove(path);
            d->cmdStart()->click();
        });
        ASSERT_EQ(boxTexts(), QStringList({c.text})) << c.what;
        EXPECT_EQ(boxes.boxes().first().title, c.title) << c.what;
        const QString target = scratch.filePath(u("liste.obz"));
        if (c.persons < 0) {
            expectOpenBoardUntouched();
            EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
        } else {
            EXPECT_EQ(board().Fichier_Courant(), target) << c.what;
            EXPECT_EQ(startUpFile(), target) << c.what;
            QDomDocument saved;
            ASSERT_TRUE(XmlDocument::load(saved, target)) << c.what;
            EXPECT_EQ(persons::personCount(saved), c.persons) << c.what;
            EXPECT_EQ(window->persons().HfgdOmbrix().Rows() - 1, std::max(c.persons, 1)) << c.what;
        }
        TearDown(); // closing the window writes the open board once more
        QFile::remove(scratch.filePath(u("liste.obz")));
    }
}

TEST_F(ImportDialogTest, SeparatorIsStoredTrimmedButTheCountLooksForItAsTyped)
{
    file("liste.txt", "a ; b ; c ; d ; e ; f\r\n");
    const QString folder = scratch.path();
    inDialog([folder](FrmImportTXT *d) {
        d->txtCar()->setText(u(" ; "));
        EXPECT_EQ(LireINI(u("Options"), u("Caractère de séparation fichier texte")), u(";"));
        clickFile(d, folder, u("liste.txt"));
        EXPECT_EQ(d->txtNbrCol()->text(), u("6"));
        d->cmdStart()->click();
    });
    // Imported with ";" alone: the fields keep their spaces, which the board trims.
    EXPECT_EQ(gridColumn(0), QStringList({u("A")}));
    EXPECT_EQ(gridColumn(6), QStringList({u("f")}));
    // The next opening shows the stored separator.
    inDialog([](FrmImportTXT *d) { EXPECT_EQ(d->txtCar()->text(), u(";")); });
}

TEST_F(ImportDialogTest, StartWithoutAFileSaysSo)
{
    inDialog([](FrmImportTXT *d) {
        d->cmdStart_Click();
        EXPECT_TRUE(d->isVisible());
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text,
              u("Vous n'avez sélectionné aucun fichier texte dans la liste.\r\nVeuillez en sélectionner un."));
    EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Sélectionner un fichier"));
    expectOpenBoardUntouched();
}

TEST_F(ImportDialogTest, ADriveThatCannotBeReadIsReportedAndTheListsStay)
{
    const QString folder = scratch.path();
    inDialog([folder](FrmImportTXT *d) {
        d->lists()->setPath(folder);
        QComboBox *drives = d->lists()->driveList();
        drives->setItemData(0, folder + u("/absent")); // the folder the entry stands for
        d->lists()->chooseDrive(0);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->lists()->path(), folder);
        EXPECT_EQ(drives->currentIndex(), 1); // the drive of the folder shown (under the home folder)
    });
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().text, u("Erreur n°68 : Périphérique non disponible.\r\nVeuillez choisir un autre Lecteur."));
    EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Erreur sur chemin d'accés"));
}

// By keys alone, as a screen-reader user works: the window opens on its first list, Tab reaches
// "Dossiers", Enter opens ".." (the folder left stands selected in its parent) and then the folder
// of the file, Tab reaches "Fichiers", the arrows choose the file (the column count follows and
// "Lancer l'importation" comes alive, as after a click), Tab reaches the button and Enter imports:
// the new board holds the persons of the file.
TEST_F(ImportDialogTest, AFileOutsideTheStartingFolderIsImportedByKeysAlone)
{
    QDir top(scratch.path());
    ASSERT_TRUE(top.mkpath(u("debut")) && top.mkpath(u("Classes")));
    file("Classes/autre.txt", "x*y\r\n");
    file("Classes/cm2.txt", readBytes(u(IMPORT_TEST_DATA "/small_import.txt")));
    EcrireINI(u("File"), u("Path TXT Files"), scratch.filePath(u("debut")));
    const QString classes = scratch.filePath(u("Classes"));
    QStringList walk; // each control the focus came to, with the folder shown
    inDialog([&](FrmImportTXT *d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto key = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            walk << QApplication::focusWidget()->objectName() + u(" ") + QDir(scratch.path()).relativeFilePath(d->lists()->path());
        };
        EXPECT_EQ(QApplication::focusWidget(), d->lists()->driveList());
        key(Qt::Key_Tab);     // "Dossiers", on ".."
        key(Qt::Key_Return);  // up: "debut", the folder left, selected
        key(Qt::Key_Up);      // "Classes"
        key(Qt::Key_Return);
        key(Qt::Key_Tab);     // "Fichiers", on autre.txt: nothing chosen yet
        EXPECT_FALSE(d->cmdStart()->isEnabled());
        key(Qt::Key_Down);    // autre.txt chosen, the entry the list was on
        EXPECT_EQ(d->lists()->currentFile(), u("autre.txt"));
        key(Qt::Key_Down);    // cm2.txt chosen
        EXPECT_TRUE(d->cmdStart()->isEnabled());
        EXPECT_EQ(d->txtNbrCol()->text(), u("6"));
        for (int i = 0; i < 8 && QApplication::focusWidget() != d->cmdStart(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d->cmdStart());
        QTest::keyClick(d->cmdStart(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(walk, (QStringList{u("dibOmbrix debut"), u("dibOmbrix ."), u("dibOmbrix ."), u("dibOmbrix Classes"),
                                 u("flbTXT Classes"), u("flbTXT Classes"), u("flbTXT Classes")}));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    EXPECT_EQ(board().Fichier_Courant(), classes + u("/cm2.obz"));
    EXPECT_EQ(LireINI(u("File"), u("Path TXT Files")), classes);
    EXPECT_EQ(gridColumn(0), QStringList({u("De La Tour"), u("Dupont"), u("Martin")}));
    EXPECT_EQ(gridColumn(2), QStringList({u("6A"), u("6A"), u("6B")}));
}

// While the text import runs (its dialog off the screen, the progress window up), the main window
// refuses every click, key, menu and close request; the import ends with its new board open and the
// board that was open unchanged.
TEST_F(ImportDialogTest, TheMainWindowRefusesEverythingWhileTheImportRuns)
{
    const QString other = SpecialFolders::dataFolder() + u("Seconde.obz");
    {
        Board b;
        b.setFichier_Courant(other);
        b.Creation_XML(QStringList(), 2);
        ASSERT_TRUE(b.saveFile());
    }
    ListeMROF(other);
    ListeMROF(boardPath);
    window->show();
    QApplication::processEvents();
    testsupport::LoopingProgressWindow looping;
    setProgressWindow(&looping);
    test::JobAttempts attempts;
    QTimer timer;
    test::once(
        timer, [&] { return looping.visible && looping.info.startsWith(u("Importation")); },
        [&] { test::tryTheMainWindow(*window, attempts, 2, window->menus().recentEntry(1)); });
    file("cm2.txt", readBytes(u(IMPORT_TEST_DATA "/small_import.txt")));
    importFile("cm2.txt");
    setProgressWindow(nullptr);

    test::expectEverythingRefused(attempts, boardPath);
    EXPECT_EQ(board().Fichier_Courant(), scratch.filePath(u("cm2.obz")));
    EXPECT_EQ(readBytes(boardPath), boardBytes);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    test::expectAnswersAfterTheJob(*window, 2);
}

// The mapping grid ("Correspondance des champs et des colonnes") as a screen reader meets it: its
// titles are the table's column headers, never a first row of data, and each cell is heard with its
// value ("vide" for a field not chosen yet).
TEST_F(ImportDialogTest, TheMappingGridsTitlesAreItsHeaderAndItsCellsAreHeard)
{
    inDialog([](FrmImportTXT *d) {
        FlexGridModel &g = d->flgGrid();
        g.setTextMatrix(3, 1, u("Champ n°12"));
        g.setTextMatrix(4, 1, QString());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(d->flgGridView());
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleTableInterface *cells = table->tableInterface();
        EXPECT_EQ(table->text(QAccessible::Name), u("Correspondance des champs et des colonnes"));
        ASSERT_EQ(cells->columnCount(), 2);
        EXPECT_EQ(cells->rowCount(), g.Rows() - 1);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(cells->columnDescription(c), g.TextMatrix(0, c)) << c;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 0; c < 2; ++c) {
                QAccessibleInterface *cell = cells->cellAt(r - 1, c);
                ASSERT_NE(cell, nullptr);
                const QString text = g.TextMatrix(r, c);
                EXPECT_EQ(cell->text(QAccessible::Name), text.trimmed().isEmpty() ? u("vide") : text) << r << "," << c;
            }
        // Taken by Tab, the table's current cell (the one told) is the first row's field, not its label.
        auto *view = qobject_cast<QAbstractItemView *>(d->flgGridView());
        ASSERT_NE(view, nullptr);
        view->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(g.Col(), 1);
        EXPECT_EQ(view->currentIndex().column(), 1);
        EXPECT_EQ(view->currentIndex().data().toString(), g.TextMatrix(g.Row(), 1));
    });
}

// A class list as a school exports it: the first pupil has no e-mail, so its line ends with an empty
// field; every field counts, so the mapping offers the e-mail column and the full lines after it go
// in. A line with one separator too many stops the import with the box, which names that line (its
// number and its start) and how many pupils the new board holds, so the user knows who is missing.
TEST_F(ImportDialogTest, AStopNamesTheLineAndTheFirstPupilWithoutEmailCountsItsEmptyField)
{
    const QString bad = u("Lefèvre-Delacroix;Marie-Éléonore;6B;G2;lefevre-delacroix.jpg;marie.lefevre@exemple.fr;");
    struct Case {
        const char *what;
        QByteArray bytes;
        QString count;
        QString box;      // "" none
        int persons;
        QString emailOfSecond; // the e-mail of the second pupil (grid column 6)
    } cases[] = {
        {}, {},
    };
    // 120 pupils in Windows-1252 with CR LF, the 41st line with a trailing separator.
    QString list;
    for (int i = 1; i <= 120; ++i) {
        if (i == 1)
            list += u("Aubert;Élodie;6A;G1;aubert.jpg;\r\n");
        else if (i == 41)
            list += bad + u("\r\n");
        else
            list += QStringLiteral("Élève%1;Prénom%1;6%2;G%3;eleve%1.jpg;eleve%1@exemple.fr\r\n")
                        .arg(i, 3, 10, QLatin1Char('0')).arg(QChar(u'A' + i % 4)).arg(i % 3);
    }
    QStringEncoder toCp1252("windows-1252");
    const QByteArray cp1252 = toCp1252.encode(list);
    ASSERT_FALSE(toCp1252.hasError());
    cases[0] = {"line 41 of 120 with one separator too many", cp1252, u("6"),
                u("Erreur n°9 (L'indice n'appartient pas à la sélection) \r\nErreur lors de l'importation d'un fichier texte.\r\n"
                  "Importation arrêtée à la ligne 41 du fichier : « Lefèvre-Delacroix;Marie-Éléonore;6B;G2;lefevre-delacroix.jpg"
                  " ... ». Le visagerie contient 40 personnes."),
                40, u("eleve002@exemple.fr")};
    // UTF-8 with LF ends, as Linux programs write it: the first pupil without e-mail, the others full.
    cases[1] = {"first pupil without e-mail, the others full",
                u("Bernard;Chloé;5C;G2;;\nCaron;Noé;5C;G1;caron.jpg;noe.caron@exemple.fr\n"
                  "Dubois;Inès;5D;G3;dubois.jpg;ines.dubois@exemple.fr\n").toUtf8(),
                u("6"), QString(), 3, u("noe.caron@exemple.fr")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        file("eleves.txt", c.bytes);
        const QString folder = scratch.path();
        inDialog([&c, folder](FrmImportTXT *d) {
            d->txtCar()->setText(u(";"));
            clickFile(d, folder, u("eleves.txt"));
            EXPECT_EQ(d->txtNbrCol()->text(), c.count);
            EXPECT_EQ(d->flgGrid().Rows(), c.count.toInt() + 1);
            d->cmdStart()->click();
        });
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
        } else {
            ASSERT_EQ(boxTexts(), QStringList({c.box}));
            EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Erreur d'exécution"));
        }
        const QString target = scratch.filePath(u("eleves.obz"));
        EXPECT_EQ(board().Fichier_Courant(), target);
        QDomDocument saved;
        ASSERT_TRUE(XmlDocument::load(saved, target));
        EXPECT_EQ(persons::personCount(saved), c.persons);
        EXPECT_EQ(window->persons().HfgdOmbrix().Rows() - 1, c.persons);
        EXPECT_TRUE(gridColumn(6).contains(c.emailOfSecond)) << gridColumn(6).join(u("|")).toStdString();
        TearDown();
        QFile::remove(target);
    }
}

// A text import of 600 lines tells a screen reader its progress a few times (the bar at each tenth at
// most, its text a few times a second at most), not once per line, and its end tells the board that
// opened, once the focus is back in the main window.
TEST_F(ImportDialogTest, ALongImportTellsItsProgressAFewTimesAndTheBoardThatOpened)
{
    QByteArray lines;
    for (int i = 0; i < 600; ++i)
        lines += QStringLiteral("Nom%1*Anne*CM2*x*y*z\r\n").arg(i).toUtf8();
    file("cm600.txt", lines);
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    FrmWait live(window.get());
    setProgressWindow(&live);
    test::ScreenReaderEvents heard;
    importFile("cm600.txt");
    setProgressWindow(nullptr);
    ASSERT_EQ(board().Fichier_Courant(), scratch.filePath(u("cm600.obz")));
    QApplication::setActiveWindow(window.get());
    const QString opened = u("Visagerie cm600 ouvert, 600 personnes");
    auto announced = [&] {
        QStringList said;
        for (const test::HeardEvent &e : heard.events)
            if (e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification)))
                said << e.name;
        return said;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced().contains(opened); }, 5000))
        << qPrintable(announced().join(u(" | ")));
    int values = 0, texts = 0;
    for (const test::HeardEvent &e : heard.events) {
        values += e.type == QAccessible::ValueChanged && e.object == static_cast<QObject *>(live.pgbWait());
        texts += e.type == QAccessible::NameChanged && e.object == static_cast<QObject *>(live.lblInfo());
    }
    EXPECT_LE(values, 11) << "bar values told for 600 lines";
    EXPECT_LE(texts, 5);
}

// A class list saved as "Texte Unicode" by a desktop editor (UTF-16 behind its byte-order mark, in
// either byte order) or as UTF-8 with its mark: the field count reads its first line and the import
// brings every pupil in, accents whole and the mark gone from the first name. The board file holds
// them so.
TEST_F(ImportDialogTest, TextSavedAsUnicodeIsReadWithItsMark)
{
    const QString text = u("Lefèvre*Zoé*6A\r\nNguyễn*Đức*6B\r\n");
    auto utf16 = [](const QString &t, QStringConverter::Encoding e) {
        QStringEncoder enc(e, QStringEncoder::Flag::WriteBom);
        return QByteArray(enc.encode(t));
    };
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"unicode.txt", utf16(text, QStringConverter::Utf16LE)},
        {"unicode_be.txt", utf16(text, QStringConverter::Utf16BE)},
        {"utf8_bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        file(c.name, c.bytes);
        QString count;
        importFile(c.name, [&count](FrmImportTXT *d) { count = d->txtNbrCol()->text(); });
        EXPECT_EQ(count, u("5"));
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
        EXPECT_EQ(gridColumn(0), QStringList({u("Lefèvre"), u("Nguyễn")}));
        EXPECT_EQ(gridColumn(1), QStringList({u("Zoé"), u("Đức")}));
        EXPECT_EQ(gridColumn(2), QStringList({u("6A"), u("6B")}));
        QDomDocument saved;
        ASSERT_TRUE(XmlDocument::load(saved, board().Fichier_Courant()));
        const QString persons = fragment(saved, u("UTILISATEUR"));
        EXPECT_TRUE(persons.contains(u("NOM_COMPLET=\"Lefèvre*Zoé\""))) << persons.toStdString();
        EXPECT_TRUE(persons.contains(u("<Col1>Đức</Col1>"))) << persons.toStdString();
        EXPECT_FALSE(persons.contains(QChar(0xFEFF)));
        TearDown();
    }
}
