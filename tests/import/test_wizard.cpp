// The new-board wizard, opened from Fichier > "Assistant de création de visageries".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "ImportWindow.h"
#include "import/forms/FrmImportXLS.h"
#include "persons/BoardPersons.h"
#include "platform/desktop/Shell.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

namespace {
// Drives the new-board wizard through its menu entry and its real widgets, then checks the open
// board, the saved file, the recent files and the grid. What to do with a dialog is registered
// with whenShown() before trigger() opens it, and answers to message boxes are queued before the
// click that raises them. create() wraps this for the tests that only need a name and column
// names. Refusals and cancelled imports are checked by showing that the board open at the start is
// untouched. The last tests go on to the import dialogs, reached from the wizard or from their own
// menu entries.
class WizardTest : public ImportWindow {
public:
    // Types the name and the column names and starts the creation; returns whether the wizard closed.
    bool create(const QString &name, const QString &columns)
    {
        // Set by the callback while trigger() runs and read only afterwards. It stays false if the
        // wizard never appears, so that counts as a failed creation.
        bool closed = false;
        whenShown<FrmWizard>([&](FrmWizard *d) {
            d->txtNameFile()->setText(name);
            d->txtNameCol()->setPlainText(columns);
            d->cmdWizard()->click();
            // Read before the close() below; otherwise a wizard that refused the name would look
            // like one that had finished.
            closed = !d->isVisible();
            if (!closed)
                d->close();
        });
        trigger("Mnu_Wizard");
        return closed;
    }
    QStringList columnNames() const { return attributes(board().DocXML(), u("COL"), u("NameCOL")); }
};
} // namespace

TEST_F(WizardTest, EmptyBoardsInTheDataFolder)
{
    // The file name is what remains of the typed name: a folder part is dropped, the text is cut
    // at the dot ("Classe.5A" gives "Classe.obz") and characters such as ? and : are removed. The
    // board lands in the data folder even when another path was typed.
    struct Case {
        const char *name;
        const char *columns;
        const char *file;
        // Typed lines fill the third and fourth columns and then go on after the photograph
        // column, so "Téléphone" becomes the sixth. Blank lines use up no column, and places left
        // over keep their default names. In the pasted text, the tab inside "Sport\tA " turns into
        // a blank, the tabs at the start of a line go, and the final blank stays.
        QStringList cols;
    } cases[] = {
        {"Classe A", "", "Classe A.obz",
         {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie")}},
        {"Classe.5A", "", "Classe.obz",
         {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie")}},
        {"/tmp/ailleurs/Club.obz", "Licence", "Club.obz",
         {u("Nom"), u("Prénom"), u("Licence"), u("Colonne n°4"), u("Répertoire photographie")}},
        {"Équipe", "Poste\r\nBureau\r\nTéléphone\r\n", "Équipe.obz",
         {u("Nom"), u("Prénom"), u("Poste"), u("Bureau"), u("Répertoire photographie"), u("Téléphone")}},
        {"Chorale", "Voix\r\n\r\nRang", "Chorale.obz",
         {u("Nom"), u("Prénom"), u("Voix"), u("Rang"), u("Répertoire photographie")}},
        {"Cla?sse:B", "", "ClasseB.obz",
         {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie")}},
        // Pasted text: no tab or line break reaches a column name.
        {"Cercle", "Groupe\t\r\n\tSport\tA \r\n\t\r\n", "Cercle.obz",
         {u("Nom"), u("Prénom"), u("Groupe"), u("Sport A "), u("Répertoire photographie")}},
    };
    // The cases share one window, so each new board replaces the one the case before left open.
    for (const Case &c : cases) {
        const QString path = appState().Dossier_Donnees + u(c.file);
        EXPECT_TRUE(create(u(c.name), u(c.columns))) << c.name;
        EXPECT_EQ(board().Fichier_Courant(), path) << c.name;
        EXPECT_EQ(startUpFile(), path) << c.name;
        EXPECT_EQ(recentFile(0), path) << c.name;
        EXPECT_EQ(window->windowTitle(), appState().Titre_Application + u(c.file)) << c.name;
        EXPECT_EQ(columnNames(), c.cols) << c.name;
        // Loaded again from disk, since the open board alone would not show that the file was
        // written.
        QDomDocument saved;
        ASSERT_TRUE(XmlDocument::load(saved, path)) << c.name;
        EXPECT_EQ(attributes(saved, u("COL"), u("NameCOL")), c.cols) << c.name;
        EXPECT_EQ(attributes(saved, u("PDFCOL"), u("PDFNameCOL")), c.cols) << c.name;
        EXPECT_EQ(attributes(saved, u("HIERARCol"), u("HIERARValue")).size(), c.cols.size()) << c.name;
        EXPECT_EQ(persons::personCount(saved), 0) << c.name;
        // The grid shows the new board's columns, ready for typing.
        EXPECT_EQ(window->grid().Cols(), c.cols.size() + 1) << c.name;
        EXPECT_EQ(window->grid().TextMatrix(1, 0), QString()) << c.name;
    }
    // Names that had to be shortened or cleaned are accepted without a message.
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
    // The board that was open at the start must not be rewritten when the new ones take its place.
    EXPECT_EQ(readBytes(boardPath), boardBytes);
}

// Typed with the keys: Tab leaves the column names box for the next control, as it leaves the name
// box, so the names hold no tab; the button reached by Tab starts the creation.
TEST_F(WizardTest, TabMovesOnFromTheColumnNamesBoxWithoutTypingATab)
{
    // Collects the name of the focused control after each move, to be compared once the dialog is
    // gone.
    QStringList focusWalk;
    whenShown<FrmWizard>([&](FrmWizard *d) {
        d->txtNameFile()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->txtNameFile(), u("Groupes"));
        // Keys go to whichever control has the focus, as with a real keyboard, so a wrong tab
        // order sends the next text to the wrong place and shows up in the checks.
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        focusWalk << d->focusWidget()->objectName();
        QTest::keyClicks(d->focusWidget(), u("Groupe"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        focusWalk << d->focusWidget()->objectName();
        EXPECT_EQ(d->txtNameCol()->toPlainText(), u("Groupe"));
        // Back into the box with Shift+Tab, a second line typed, then on to the button again.
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        focusWalk << d->focusWidget()->objectName();
        // Puts the cursor after "Groupe", so that Return begins a second line whatever position
        // the focus change left it in.
        d->txtNameCol()->moveCursor(QTextCursor::End);
        QTest::keyClick(d->txtNameCol(), Qt::Key_Return);
        test::typeKeys(d->txtNameCol(), u("Année"));
        QTest::keyClick(d->txtNameCol(), Qt::Key_Tab);
        focusWalk << d->focusWidget()->objectName();
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
        // ADD_FAILURE lets the callback go on to close the dialog; an ASSERT would return first
        // and leave it open.
        if (d->isVisible()) {
            ADD_FAILURE() << "the wizard stayed open";
            d->close();
        }
    });
    trigger("Mnu_Wizard");
    EXPECT_EQ(focusWalk, (QStringList{u("txtNameCol"), u("cmdWizard"), u("txtNameCol"), u("cmdWizard")}));
    EXPECT_EQ(board().Fichier_Courant(), appState().Dossier_Donnees + u("Groupes.obz"));
    EXPECT_EQ(columnNames(),
              (QStringList{u("Nom"), u("Prénom"), u("Groupe"), u("Année"), u("Répertoire photographie")}));
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

TEST_F(WizardTest, NoNameOrNoToReplacingLeavesTheOpenBoardAndTheWizardOpen)
{
    // "?*:" holds nothing but characters that are removed, so it ends as an empty name and gives
    // the same message as blanks. "Ouverte" is a name already taken in the data folder, and there
    // the answer "Non" must stop the creation.
    struct Case {
        const char *name;
        int answer;
        QString message;
    } cases[] = {
        {"   ", vbOK, u("Vous devez donner un nom à votre fichier visagerie.")},
        {"?*:", vbOK, u("Vous devez donner un nom à votre fichier visagerie.")},
        {"Ouverte", vbNo, u("Un fichier porte déjà le même nom.\r\nVoulez-vous écraser le fichier existant ?")},
    };
    for (const Case &c : cases) {
        // Forgets the boxes of the case before, because exactly one message is expected below.
        boxes.clear();
        boxes.queue(c.answer);
        EXPECT_FALSE(create(u(c.name), u("Classe"))) << c.name;
        ASSERT_EQ(boxTexts(), QStringList({c.message})) << c.name;
        expectOpenBoardUntouched();
    }
}

TEST_F(WizardTest, YesReplacesAnExistingBoardWithTheNewOne)
{
    const QString other = appState().Dossier_Donnees + u("Autre.obz");
    // This content is not XML, so loading the file successfully further down proves that it was
    // replaced.
    ASSERT_TRUE(writeBytes(other, "ancien"));
    boxes.queue(vbYes);
    EXPECT_TRUE(create(u("Autre"), u("Ville")));
    EXPECT_EQ(board().Fichier_Courant(), other);
    QDomDocument saved;
    ASSERT_TRUE(XmlDocument::load(saved, other));
    // Index 2 is the first place after "Nom" and "Prénom", where the first typed column name goes.
    EXPECT_EQ(attributes(saved, u("COL"), u("NameCOL")).value(2), u("Ville"));
}

TEST_F(WizardTest, ImportOptionsGreyTheNameBoxesAndOpenTheTextImportOnceClosed)
{
    // Starts as false, so the test also fails when the import dialog never opens.
    bool wizardGoneWhenImportOpened = false;
    whenShown<FrmWizard>([&](FrmWizard *d) {
        EXPECT_TRUE(d->optWizard(0)->isChecked());
        EXPECT_TRUE(d->optWizard(1)->isEnabled());
        d->optWizard(2)->click();
        EXPECT_FALSE(d->txtNameFile()->isEnabled());
        EXPECT_FALSE(d->txtNameCol()->isEnabled());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(d->lblWizard(i)->isEnabled());
        d->optWizard(0)->click();
        EXPECT_TRUE(d->txtNameFile()->isEnabled());
        // Chosen a second time because the step before went back to the empty board to see the
        // name box enabled again.
        d->optWizard(2)->click();
        // Registered before the click on cmdWizard, since that click is what leads to the import
        // dialog.
        whenShown<FrmImportTXT>([&](FrmImportTXT *t) {
            wizardGoneWhenImportOpened = true;
            // Looks for a visible wizard only: the closed dialog may still exist as an object at
            // this moment.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<FrmWizard *>(w) && w->isVisible())
                    wizardGoneWhenImportOpened = false;
            t->cmdCancel()->click();
        });
        d->cmdWizard()->click();
    });
    trigger("Mnu_Wizard");
    EXPECT_TRUE(wizardGoneWhenImportOpened);
    expectOpenBoardUntouched();
}

// F1 from a box of either dialog opens its help page (or says that the page is missing).
TEST_F(WizardTest, F1OpensEachDialogsHelpPage)
{
    struct Case {
        const char *entry;
        int topic;
    } cases[] = {{"Mnu_Wizard", 3700}, {"Mnu_ImportTXT", 2600}, {"Mnu_ImportXLS", 2800}};
    for (const Case &c : cases) {
        // A new responder for each case, so that opened() holds only the pages asked for by this
        // dialog.
        ShellResponder shell;
        boxes.clear();
        auto pressF1 = [](QDialog *d) {
            QWidget *box = d->findChild<QLineEdit *>();
            ASSERT_NE(box, nullptr);
            box->setFocus();
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            // Sent to the edit box and not to the dialog: Qt passes a key press the box ignores on
            // to its parents, and this path is what the test covers.
            QApplication::sendEvent(box, &f1);
            d->close();
        };
        // whenShown() takes the dialog class as a template argument, so it cannot come from the
        // table and has to be chosen by branches.
        if (c.topic == 3700)
            whenShown<FrmWizard>([pressF1](FrmWizard *d) { pressF1(d); });
        else if (c.topic == 2600)
            whenShown<FrmImportTXT>([pressF1](FrmImportTXT *d) { pressF1(d); });
        else
            whenShown<FrmImportXLS>([pressF1](FrmImportXLS *d) { pressF1(d); });
        trigger(c.entry);
        const QString page = QStringLiteral("%1.htm").arg(c.topic);
        const bool opened = !shell.opened().isEmpty() && shell.opened().first().toString().endsWith(page);
        const bool told = boxes.boxes().size() == 1 && boxes.boxes().first().text.contains(page);
        // Either outcome is right, since it depends on whether the help page is present: the page
        // is opened, or a single message names it.
        EXPECT_TRUE(opened || told) << c.entry;
    }
}
