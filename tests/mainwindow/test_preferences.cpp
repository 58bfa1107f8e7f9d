// The preferences dialog driven from the "Préférences" menu of the running main window.
#include "WindowFixture.h"

#include "core/settings/PreferencesStore.h"
#include "editing/forms/FrmTrier.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Shell.h"
#include "platform/xml/Win1252.h"
#include "platform/access/KeyboardAccess.h"
#include "prefs/forms/FrmPref.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QRadioButton>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

using namespace ombrix;
using namespace ombrix::test;

namespace {

class PrefsTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A program folder of our own with the three built-in photos.
        ProgramFolder::setPath(program.path() + u("/"));
        for (const char *name : {"silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg"}) {
            QImage img(60, 90, QImage::Format_RGB32);
            img.fill(Qt::gray);
            img.save(program.path() + u("/") + u(name));
        }
    }
    void TearDown() override
    {
        if (prefs::FrmPref *d = preferencesDialog())
            delete d;
        WindowTest::TearDown();
        // The program folder goes with the test: the tests after it find the built-in photos again.
        ProgramFolder::setPath(QString());
    }

    prefs::FrmPref *open(const char *entry)
    {
        trigger(entry);
        prefs::FrmPref *d = preferencesDialog();
        EXPECT_NE(d, nullptr);
        return d;
    }
    void valider(prefs::FrmPref *d)
    {
        d->cmdOK()->click();
        QApplication::processEvents();
    }
    QString ini(const char *section, const char *key) { return LireINI(iniPath(), u(section), u(key)); }

    QTemporaryDir program;
};

int fileMode(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST_F(PrefsTest, EachEntryOpensItsTabAndAnOpenDialogOnlySwitchesTab)
{
    startWith({{u("Martin"), u("Paul")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(2)");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), u("Préférences"));
    EXPECT_EQ(d->tab(), 2);
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(d->isModal());
    d->txtMail()->setText(u("typed@exemple.test"));
    prefs::FrmPref *again = open("Mnu_Pref_Onglet(4)");
    EXPECT_EQ(again, d);
    EXPECT_EQ(d->tab(), 4);
    EXPECT_EQ(d->txtMail()->text(), u("typed@exemple.test")); // not reloaded
    QStringList tabs;
    for (int i = 0; i < d->sstPref()->count(); ++i)
        tabs << d->sstPref()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{u("Couleurs"), u("Colonnes"), u("Photos"), u("Options"), u("Connexion")}));
    // Annuler drops everything typed.
    d->cmdCancel()->click();
    QApplication::processEvents();
    EXPECT_EQ(preferencesDialog(), nullptr);
    EXPECT_EQ(ini("Options", "EMAIL_exp"), u(""));
}

TEST_F(PrefsTest, ValiderWithoutChangeWritesTheAlwaysWrittenKeysAndTheDefaultParticles)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    ASSERT_EQ(ini("Options", "Suffixe/préfixe majuscule"), u(""));
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(0)");
    valider(d);
    EXPECT_EQ(preferencesDialog(), nullptr);
    EXPECT_EQ(ini("Options", "Absence photo du répertoire"), u("1"));
    EXPECT_EQ(ini("Options", "Show SlideShow at startup"), u("0"));
    EXPECT_EQ(ini("Largeur colonnes", "Mémoriser"), u("1"));
    EXPECT_EQ(ini("Largeur colonnes", "Autosize"), u("0"));
    EXPECT_EQ(ini("Options", "EMAIL_port"), u("25"));
    EXPECT_EQ(ini("Options", "EMAIL_Auth"), u("0"));
    EXPECT_EQ(ini("Options", "EMAIL_SSL"), u("0"));
    EXPECT_EQ(ini("Options", "Suffixe/préfixe majuscule"), defaultParticles());
    // Keys written only when changed stay absent.
    EXPECT_EQ(ini("Options", "Nom court répertoire"), u(""));
    EXPECT_EQ(ini("Options", "Photos réduites"), u(""));
    EXPECT_EQ(window->lblNumPersonne()->text(), u("1"));
    EXPECT_EQ(grid().Row(), 1);
}

TEST_F(PrefsTest, APasswordWithBlanksComesBackAsTypedAndTheFileBecomesOwnerOnly)
{
    startWith({{u("Martin"), u("Paul")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(4)");
    EXPECT_FALSE(d->txtPasswordSMTP()->isEnabled());
    EXPECT_EQ(d->txtPasswordSMTP()->echoMode(), QLineEdit::Password);
    d->chkAuthSMTP()->setChecked(true);
    EXPECT_TRUE(d->txtPasswordSMTP()->isEnabled());
    d->txtSMTP()->setText(u("  mail.exemple.test "));
    d->txtLoginSMTP()->setText(u(" paul "));
    d->txtPasswordSMTP()->setText(u("  mot de passe  "));
    valider(d);
    EXPECT_EQ(fileMode(iniPath()), 0600);
    const MailAccount a = readMailAccount(iniPath());
    EXPECT_EQ(a.password, u("  mot de passe  "));
    EXPECT_EQ(a.login, u("paul"));
    EXPECT_EQ(a.smtpHost, u("mail.exemple.test"));
    EXPECT_TRUE(a.authentication);

    d = open("Mnu_Pref_Onglet(4)");
    EXPECT_EQ(d->txtPasswordSMTP()->text(), u("  mot de passe  "));
    EXPECT_TRUE(d->chkAuthSMTP()->isChecked());
}

TEST_F(PrefsTest, SmtpPresetsYieldToTheStoredPortAtLoadAndApplyWhenTyped)
{
    startWith({{u("Martin"), u("Paul")}});
    EcrireINI(iniPath(), u("Options"), u("EMAIL_smtp"), u("smtp.gmail.com"));
    EcrireINI(iniPath(), u("Options"), u("EMAIL_port"), u("587"));
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(4)");
    EXPECT_EQ(d->txtPortSMTP()->text(), u("587"));
    EXPECT_FALSE(d->chkSSL()->isChecked());
    d->txtSMTP()->setText(u(" SMTP.gmail.com"));
    EXPECT_EQ(d->txtPortSMTP()->text(), u("465"));
    EXPECT_TRUE(d->chkSSL()->isChecked());
    d->txtSMTP()->setText(u("smtp.fournisseur.fr"));
    EXPECT_EQ(d->txtPortSMTP()->text(), u("25"));
    EXPECT_FALSE(d->chkSSL()->isChecked());
    // A port that is no number is refused (below); one with blanks around it is stored trimmed.
    d->txtPortSMTP()->setText(u(" 587 "));
    valider(d);
    EXPECT_EQ(ini("Options", "EMAIL_port"), u("587"));
}

// "Valider" with a port box that holds no port (an address, letters, a number out of range): a
// French box says so, nothing is saved, the dialog stays on "Connexion" with the focus on the port,
// its text selected to be typed over. A port from 1 to 65535, or an empty box, is saved.
TEST_F(PrefsTest, ValiderRefusesAPortThatIsNoPort)
{
    startWith({{u("Martin"), u("Paul")}});
    struct Case {
        const char *typed;
        const char *stored; // nullptr: refused
    };
    const Case cases[] = {{"127.0.0.1", nullptr}, {"abc", nullptr}, {"0", nullptr},       {"65536", nullptr},
                          {"-25", nullptr},       {"2 5", nullptr}, {"99999999999", nullptr}, {"465", "465"},
                          {"65535", "65535"},     {"", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EcrireINI(iniPath(), u("Options"), u("EMAIL_port"), u("2525"));
        prefs::FrmPref *d = open("Mnu_Pref_Onglet(0)"); // opened on another tab
        ASSERT_NE(d, nullptr);
        d->txtPortSMTP()->setText(u(c.typed));
        boxes.clear();
        valider(d);
        if (c.stored) {
            EXPECT_EQ(boxTexts(), QStringList());
            EXPECT_EQ(preferencesDialog(), nullptr);
            EXPECT_EQ(ini("Options", "EMAIL_port"), u(c.stored));
            continue;
        }
        ASSERT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().first().contains(u("port"))) << boxTexts().first().toStdString();
        EXPECT_TRUE(boxTexts().first().contains(u(c.typed))) << boxTexts().first().toStdString();
        EXPECT_EQ(ini("Options", "EMAIL_port"), u("2525"));
        ASSERT_EQ(preferencesDialog(), d);
        EXPECT_TRUE(d->isVisible());
        auto *tabs = d->findChild<QTabWidget *>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), u("Connexion"));
        EXPECT_EQ(QApplication::focusWidget(), d->txtPortSMTP());
        EXPECT_EQ(d->txtPortSMTP()->selectedText(), u(c.typed));
        delete d;
    }
}

// "A afficher" by the keyboard and for a screen reader: Space on a row ticks or clears its mark as
// a click does (the stored mark stays "þ" or "q"); each mark reads as a checkable cell that says its
// state in words, under the column header "A afficher".
TEST_F(PrefsTest, SpaceTicksAColumnsMarkWhichReadsAsACheckableCell)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(1)");
    QTableWidget *list = d->flgNameCol();
    ASSERT_EQ(list->rowCount(), 3);
    QApplication::setActiveWindow(d);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentCell(1, 2);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(1, 2)->text(), u("q"));
    EXPECT_EQ(list->item(0, 2)->text(), u("þ"));

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->text(QAccessible::Name).isEmpty());
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    QAccessibleInterface *hidden = cells->cellAt(1, 2);
    QAccessibleInterface *shown = cells->cellAt(0, 2);
    ASSERT_TRUE(hidden && shown);
    EXPECT_TRUE(hidden->state().checkable);
    EXPECT_FALSE(hidden->state().checked);
    EXPECT_TRUE(shown->state().checkable);
    EXPECT_TRUE(shown->state().checked);
    EXPECT_EQ(hidden->text(QAccessible::Name), u("non coché"));
    EXPECT_EQ(shown->text(QAccessible::Name), u("coché"));
    const QList<QAccessibleInterface *> headers = hidden->tableCellInterface()->columnHeaderCells();
    // Qt makes a new header cell at each call and leaves it to the caller; the AT-SPI bridge hands
    // each one to Qt's cache by giving it an id, which then frees it: do as the bridge does.
    for (QAccessibleInterface *h : headers)
        QAccessible::uniqueId(h);
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), u("A afficher"));
    // Space again: ticked again, as a second click.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(1, 2)->text(), u("þ"));
    EXPECT_TRUE(hidden->state().checked);
    EXPECT_EQ(hidden->text(QAccessible::Name), u("coché"));
    QTest::keyClick(list, Qt::Key_Space);
    valider(d);
    EXPECT_EQ(persons::childText(persons::colElements(board().DocXML())[3], u("CheckedCOL")), u("q"));
    EXPECT_EQ(grid().ColWidth(3), 0); // hidden
}

// In the column list an arrow only moves: walking onto a label and pressing a letter never wipes it.
// Enter, F2 or Space opens the label's editor with the caret at the end, named by its column (Space
// on a label never hides its column); what is typed is added to the label, Enter keeps it, Esc puts
// the label back. Space on the mark ticks or clears it.
TEST_F(PrefsTest, ArrowsOnlyMoveInTheColumnListAndEnterF2OrSpaceEditsAtTheEnd)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(1)");
    QTableWidget *list = d->flgNameCol();
    ASSERT_EQ(list->rowCount(), 3);
    const QString first = list->item(0, 1)->text(), second = list->item(1, 1)->text();
    ASSERT_FALSE(second.isEmpty());
    QApplication::setActiveWindow(d);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentCell(0, 0);
    auto focused = [] { return QApplication::focusWidget(); };
    // Down, Right, a letter: the label of row 1 stays whole and no editor opens.
    key(list, Qt::Key_Down);
    key(list, Qt::Key_Right);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->currentColumn(), 1);
    EXPECT_EQ(focused(), list); // no editor opened
    QTest::keyClicks(list, u("x"));
    EXPECT_EQ(list->item(1, 1)->text(), second);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(focused(), list);
    // Space on the label: its editor, caret at the end; the mark stays ticked. Esc: the label back.
    key(list, Qt::Key_Space);
    EXPECT_EQ(list->item(1, 2)->text(), u("þ"));
    auto *spaceEdit = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(spaceEdit, nullptr);
    EXPECT_EQ(spaceEdit->text(), second);
    EXPECT_FALSE(spaceEdit->hasSelectedText());
    EXPECT_EQ(spaceEdit->cursorPosition(), second.size());
    key(spaceEdit, Qt::Key_Escape);
    EXPECT_EQ(list->item(1, 1)->text(), second);
    EXPECT_EQ(focused(), list);
    // Space on the mark ticks and clears it.
    key(list, Qt::Key_Right);
    EXPECT_EQ(list->currentColumn(), 2);
    key(list, Qt::Key_Space);
    EXPECT_EQ(list->item(1, 2)->text(), u("q"));
    key(list, Qt::Key_Space); // ticked again
    EXPECT_EQ(list->item(1, 2)->text(), u("þ"));
    key(list, Qt::Key_Left);

    // F2: the editor, caret at the end, nothing selected, named by its column and label.
    key(list, Qt::Key_F2);
    auto *edit = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName(), u("txtEdit"));
    EXPECT_EQ(edit->text(), second);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), second.size());
    EXPECT_EQ(KeyboardAccess::spokenName(edit), list->item(1, 0)->text()); // its field, its value the text
    QTest::keyClicks(edit, u(" bis"));
    key(edit, Qt::Key_Return);
    EXPECT_EQ(list->item(1, 1)->text(), second + u(" bis"));
    EXPECT_EQ(focused(), list); // the editor closed, the list has the focus back

    // Enter on the first row's current label opens the same editor; Esc puts the label back.
    key(list, Qt::Key_Up);
    key(list, Qt::Key_Left);
    EXPECT_EQ(list->currentColumn(), 0);
    key(list, Qt::Key_Return);
    edit = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list->currentColumn(), 1);
    EXPECT_EQ(edit->cursorPosition(), first.size());
    QTest::keyClicks(edit, u("zz"));
    key(edit, Qt::Key_Escape);
    EXPECT_EQ(list->item(0, 1)->text(), first);
    ASSERT_TRUE(preferencesDialog()); // Esc in the editor leaves the window open

    valider(d);
    const QVector<QDomElement> cols = persons::colElements(board().DocXML());
    EXPECT_EQ(cols[2].attribute(u("NameCOL")), first);
    EXPECT_EQ(cols[3].attribute(u("NameCOL")), second + u(" bis"));
    EXPECT_EQ(readXmlAttribute(board().DocXML(), u("PDFCOL"), u("PDFNameCOL"), 3), second + u(" bis"));
    EXPECT_EQ(persons::childText(cols[3], u("CheckedCOL")), u("þ"));
}

// "Valider" makes the first person current (a name rule changed: the grid is reloaded): the number
// shown, the preview and the grid's current cell, on a shown column, all say that person, and the
// grid has the focus back there, which a screen reader is told (that cell, by its row and column);
// the next value typed goes to them.
TEST_F(PrefsTest, ValiderMakesTheFirstPersonCurrentAndTheFocusOnAShownCell)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}, {u("Durand"), u("Anne"), u("Nice")}, {u("Petit"), u("Léa"), u("Pau")}});
    window->show();
    QApplication::setActiveWindow(window.get());
    const int petit = rowOf(u("Petit"));
    ASSERT_GT(petit, 1);
    clickCell(petit, 2);
    ASSERT_EQ(grid().Row(), petit);
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(3)");
    QApplication::setActiveWindow(d);
    d->chkOption(7)->setChecked(!d->chkOption(7)->isChecked()); // the name rule: the grid is reloaded
    QList<std::pair<int, int>> toldCells; // (row, column) of each cell of the grid told focused
    KeyboardAccess::setListener([&](QAccessibleEvent *e) {
        if (e->type() == QAccessible::Focus && e->object() == view() && e->child() >= 0)
            if (QAccessibleInterface *t = QAccessible::queryAccessibleInterface(view()))
                if (QAccessibleInterface *cell = t->child(e->child()); cell && cell->tableCellInterface())
                    toldCells.append({cell->tableCellInterface()->rowIndex(), cell->tableCellInterface()->columnIndex()});
    });
    valider(d);
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toldCells.isEmpty(); }, 5000)) << "no cell of the grid told focused";
    QApplication::processEvents();
    KeyboardAccess::setListener({});
    EXPECT_EQ(grid().Row(), 1);
    const QString first = grid().TextMatrix(1, 0);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(window->lblNumPersonne()->text(), u("1"));
    EXPECT_TRUE(window->persons().preview().caption.startsWith(first.toUpper()))
        << qPrintable(window->persons().preview().caption);
    EXPECT_NE(grid().Col(), 5);
    EXPECT_GT(grid().ColWidth(grid().Col()), 0);
    EXPECT_EQ(QApplication::focusWidget(), view());
    const QModelIndex current = view()->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_GT(view()->columnWidth(current.column()), 0);
    EXPECT_EQ(view()->model()->data(current.siblingAtColumn(0)).toString(), first);
    // The cell told is the current one: the first person's, on the shown column the grid is on.
    ASSERT_FALSE(toldCells.isEmpty());
    EXPECT_EQ(toldCells.last(), std::make_pair(current.row(), current.column()));
    EXPECT_EQ(view()->model()->index(toldCells.last().first, 0).data().toString(), first);
    // The next value typed goes to the person shown.
    ASSERT_EQ(grid().Col(), 2);
    QTest::keyClicks(view(), u("Z"));
    QTest::keyClick(window->txtEdit(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid().TextMatrix(rowOf(first), 2), u("Z"));
}

TEST_F(PrefsTest, RenamingAndHidingColumnsReachTheBoardTheOutputsAndTheGrid)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}});
    // Empty labels at positions 2 and 3 read as "Colonne n°3" and "Colonne n°4".
    QDomDocument &doc = board().DocXML();
    QVector<QDomElement> cols = persons::colElements(doc);
    cols[2].setAttribute(u("NameCOL"), QString());
    cols[3].setAttribute(u("NameCOL"), QString());
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(1)");
    QTableWidget *list = d->flgNameCol();
    ASSERT_EQ(list->rowCount(), 3); // positions 2, 3 and the photo column 4
    EXPECT_EQ(list->item(0, 0)->text(), u("Colonne n°3"));
    EXPECT_EQ(list->item(1, 1)->text(), u("Colonne n°4"));
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), u("A afficher"));

    list->item(0, 1)->setText(u("Ville"));
    d->flgNameCol_MarkPressed(1); // "þ" becomes "q"
    EXPECT_EQ(list->item(1, 2)->text(), u("q"));
    d->flgNameCol_MarkPressed(2);
    d->flgNameCol_MarkPressed(2); // and back
    EXPECT_EQ(list->item(2, 2)->text(), u("þ"));
    valider(d);

    cols = persons::colElements(doc);
    EXPECT_EQ(cols[2].attribute(u("NameCOL")), u("Ville"));
    EXPECT_EQ(cols[3].attribute(u("NameCOL")), u("Colonne n°4"));
    EXPECT_EQ(persons::childText(cols[3], u("CheckedCOL")), u("q"));
    EXPECT_EQ(readXmlAttribute(doc, u("PRINTCOL"), u("PRINTNameCOL"), 2), u("Ville"));
    EXPECT_EQ(readXmlAttribute(doc, u("PDFCOL"), u("PDFNameCOL"), 2), u("Ville"));
    EXPECT_EQ(readXmlAttribute(doc, u("HTMLCOL"), u("HTMLNameCOL"), 2), u("Ville"));
    EXPECT_EQ(grid().TextMatrix(0, 2), u("Ville"));
    EXPECT_EQ(grid().ColWidth(3), 0); // hidden
    EXPECT_FALSE(cols[2].firstChildElement(u("WidthCOL")).text().isEmpty());
}

// What "Valider" changes in the board is in the board file once it returns, not at the next import
// or at quit; a board file that cannot be written is told then.
TEST_F(PrefsTest, RenamedTitlesAreInTheBoardFileRightAfterValider)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(1)");
    d->flgNameCol()->item(0, 1)->setText(u("Ville"));
    d->flgNameCol_MarkPressed(1); // "Colonne n°4" hidden
    valider(d);
    const QDomDocument saved = readBoard(boardPath);
    const QVector<QDomElement> cols = persons::colElements(saved);
    ASSERT_EQ(cols.size(), 5);
    EXPECT_EQ(cols[2].attribute(u("NameCOL")), u("Ville"));
    EXPECT_EQ(persons::childText(cols[3], u("CheckedCOL")), u("q"));
    EXPECT_EQ(readXmlAttribute(saved, u("PRINTCOL"), u("PRINTNameCOL"), 2), u("Ville"));
    EXPECT_EQ(readXmlAttribute(saved, u("HTMLCOL"), u("HTMLNameCOL"), 2), u("Ville"));
    EXPECT_FALSE(board().isModified());
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("\n---\n")).toStdString();

    // A folder where the board file was: the save fails, and says so.
    ASSERT_TRUE(QFile::remove(boardPath));
    ASSERT_TRUE(QDir().mkpath(boardPath + u("/dossier")));
    d = open("Mnu_Pref_Onglet(1)");
    d->flgNameCol()->item(0, 1)->setText(u("Commune"));
    valider(d);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + boardPath))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(board().isModified());
}

TEST_F(PrefsTest, TheColumnListFollowsTheBoardWhileTheDialogIsOpen)
{
    startWith({{u("Martin"), u("Paul"), u("Lyon")}});
    QDomDocument &doc = board().DocXML();
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(1)");
    ASSERT_EQ(d->flgNameCol()->rowCount(), 3);
    const QString second = d->flgNameCol()->item(1, 0)->text();
    d->flgNameCol()->item(1, 1)->setText(u("Service"));
    // Another part of the program renames the first listed column behind the dialog.
    persons::colElements(doc)[2].setAttribute(u("NameCOL"), u("Renommée"));
    trigger("Mnu_AllSel");
    EXPECT_EQ(d->flgNameCol()->item(0, 0)->text(), u("Renommée"));
    EXPECT_EQ(d->flgNameCol()->item(0, 1)->text(), u("Renommée"));
    EXPECT_EQ(d->flgNameCol()->item(1, 0)->text(), second);
    EXPECT_EQ(d->flgNameCol()->item(1, 1)->text(), u("Service")); // the edit stays with its column
    valider(d);
    EXPECT_EQ(persons::colElements(doc)[2].attribute(u("NameCOL")), u("Renommée"));
    EXPECT_EQ(persons::colElements(doc)[3].attribute(u("NameCOL")), u("Service"));
}

TEST_F(PrefsTest, RowColouringOffStoresZeroKeepsTheLineColoursAndWhitensTheRows)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    EXPECT_NE(grid().CellBackColor(1, 0), QColor(Qt::white));
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(0)");
    d->chkColorGrid()->click();
    EXPECT_EQ(d->flgColors()->item(0, 0)->background().color(), QColor(Qt::white));
    valider(d);
    EXPECT_EQ(ini("Colors", "Color rows"), u("0"));
    EXPECT_EQ(ini("Colors", "Row1"), u(""));
    EXPECT_EQ(grid().CellBackColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(window->persons().sortState().Col_Tri, 0);
}

TEST_F(PrefsTest, ANewHeaderColourRecolorsTheHeaderAndALineColourTheRows)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(0)");
    CommonDialogResult red;
    red.cancelled = false;
    red.colour = QColor(255, 0, 0);
    dialogs.queue(red);
    d->cmdPalette_Click(); // "Ligne d'en-tête" is selected at start
    CommonDialogResult blue = red;
    blue.colour = QColor(0, 0, 255);
    dialogs.queue(blue);
    d->optColor(2)->setChecked(true); // "Ligne 2"
    d->cmdPalette_Click();
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].customColours.size(), 16);
    EXPECT_EQ(dialogs.requests()[0].customColours[0], QColor(15, 15, 15));
    // "Ligne 2" colours preview rows 2 and 5 only.
    EXPECT_EQ(d->flgColors()->item(1, 0)->background().color(), QColor(0, 0, 255));
    EXPECT_EQ(d->flgColors()->item(4, 3)->background().color(), QColor(0, 0, 255));
    EXPECT_NE(d->flgColors()->item(0, 0)->background().color(), QColor(0, 0, 255));
    valider(d);
    EXPECT_EQ(ini("Colors", "Row0"), u("255"));
    EXPECT_EQ(ini("Colors", "Row2"), QString::number(255 * 65536));
    EXPECT_EQ(ini("Colors", "Row1"), u(""));
    EXPECT_EQ(grid().BackColorFixed(), QColor(255, 0, 0));
    EXPECT_EQ(grid().CellBackColor(2, 0), QColor(0, 0, 255));
}

TEST_F(PrefsTest, DefaultColoursColourThePreviewEvenWithColouringOff)
{
    startWith({{u("Martin"), u("Paul")}});
    EcrireINI(iniPath(), u("Colors"), u("Color rows"), u("0"));
    appState().Couleur_Ligne1 = u("not a number"); // unreadable colour texts fall back, no crash
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(0)");
    EXPECT_FALSE(d->chkColorGrid()->isChecked());
    EXPECT_EQ(d->flgColors()->item(0, 0)->background().color(), QColor(Qt::white));
    d->cmdColor()->click();
    EXPECT_EQ(d->flgColors()->item(0, 0)->background().color(), QColor(204, 255, 204));
    EXPECT_EQ(appState().Couleur_Ligne1, u("13434828")); // at once
    d->cmdCancel()->click();
    EXPECT_EQ(ini("Colors", "Row1"), u("")); // the file keeps its values until a save
}

TEST_F(PrefsTest, DefaultPhotosAreCheckedAtOpeningAndChosenAtOnce)
{
    startWith({{u("Martin"), u("Paul")}});
    EcrireINI(iniPath(), u("Options"), u("Silhouette Femme"), program.path() + u("/gone.jpg"));
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(2)");
    EXPECT_EQ(ini("Options", "Silhouette Femme"), program.path() + u("/silhouette_femme.jpg"));
    EXPECT_EQ(ini("Options", "Silhouette Homme"), program.path() + u("/silhouette_homme.jpg"));
    EXPECT_EQ(d->photoBoxTwips(0), QSize(1200, 1800)); // a portrait picture: 1800 high

    QTemporaryDir photos;
    QImage wide(300, 150, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString chosen = photos.path() + u("/large.jpg");
    wide.save(chosen);
    dialogs.queueFile(chosen);
    d->picPhoto_Click(2);
    EXPECT_EQ(dialogs.requests().last().filter, u("Fichiers image (*.jpg)"));
    EXPECT_EQ(d->photoBoxTwips(2), QSize(1800, 900));
    // A file that is no picture changes nothing, silently.
    const QString bad = photos.path() + u("/texte.jpg");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une image");
    f.close();
    dialogs.queueFile(bad);
    d->picPhoto_Click(2);
    d->cmdCancel()->click();
    EXPECT_EQ(ini("Options", "Silhouette Absent"), chosen); // kept after Annuler
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(PrefsTest, AMissingBuiltInPhotoIsToldAndTheRestStillLoadsAndSaves)
{
    startWith({{u("Martin"), u("Paul")}});
    QFile::remove(program.path() + u("/absent.jpg"));
    EcrireINI(iniPath(), u("Options"), u("EMAIL_exp"), u("paul@exemple.test"));
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(3)");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Erreur dans le module frmPref_Load\r\nErreur n°53")));
    // The connection fields, loaded after the photos, are there: "Valider" writes them back intact.
    EXPECT_EQ(d->txtMail()->text(), u("paul@exemple.test"));
    valider(d);
    EXPECT_EQ(ini("Options", "EMAIL_exp"), u("paul@exemple.test"));
}

TEST_F(PrefsTest, ParticlesNameRulesAndTheirReload)
{
    startWith({{u("de la tour"), u("jean")}});
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(3)");
    EXPECT_EQ(d->txtCasse()->toPlainText().split(u("\n")).size(), 8);
    d->txtCasse()->setPlainText(u("von"));
    valider(d);
    EXPECT_EQ(ini("Options", "Suffixe/préfixe majuscule"), u("von"));
    d = open("Mnu_Pref_Onglet(3)");
    EXPECT_EQ(d->txtCasse()->toPlainText(), u("von"));
    d->txtCasse()->clear();
    valider(d);
    EXPECT_EQ(ini("Options", "Suffixe/préfixe majuscule"), u(""));
    d = open("Mnu_Pref_Onglet(3)");
    EXPECT_EQ(d->txtCasse()->toPlainText().split(u("\n")).size(), 8); // the default list again
    d->chkOption(5)->setChecked(false);
    valider(d);
    EXPECT_EQ(ini("Options", "Majuscule aux nom et prénom"), u("0"));
}

TEST_F(PrefsTest, ThePhotoPathRewriteKeepsEveryPathAndFindsPersonsByKey)
{
    QTemporaryDir photos;
    const QString kept = photos.path() + u("/martin.jpg");
    QImage(10, 10, QImage::Format_RGB32).save(kept);
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    const int m = rowOf(u("Martin")), a = rowOf(u("Durand"));
    grid().setTextMatrix(m, 4, kept);
    grid().setTextMatrix(a, 4, u("/nulle/part/anne.jpg")); // a photo that no longer exists
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(2)");
    d->chkOption(1)->setChecked(true);
    valider(d);
    EXPECT_EQ(ini("Options", "Nom court répertoire"), u("1"));
    EXPECT_EQ(grid().TextMatrix(m, 4), kept);
    EXPECT_EQ(grid().TextMatrix(a, 4), u("/nulle/part/anne.jpg"));
    for (const QDomElement &p : persons::personElements(board().DocXML())) {
        const QString key = p.attribute(u("NOM_COMPLET")).toLower();
        EXPECT_EQ(persons::personCell(p, 4), key.startsWith(u("martin")) ? kept : u("/nulle/part/anne.jpg")) << key.toStdString();
    }
}

TEST_F(PrefsTest, F1OpensTopic1700AndTheSortWindowItsOwnTopic)
{
    QDir().mkpath(program.path() + u("/Aide"));
    for (const char *page : {"1700.htm", "2100.htm"}) {
        QFile f(program.path() + u("/Aide/") + u(page));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}});
    ShellResponder shell;
    prefs::FrmPref *d = open("Mnu_Pref_Onglet(4)");
    key(d->txtSMTP(), Qt::Key_F1);
    key(d->flgNameCol(), Qt::Key_F1);
    ASSERT_EQ(shell.opened().size(), 2);
    EXPECT_TRUE(shell.opened()[0].toLocalFile().endsWith(u("/Aide/1700.htm")));
    d->cmdCancel()->click();

    // The sort window is modal: it is found once it shows (the entry may let events run first).
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        FrmTrier *sort = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<FrmTrier *>(w); t && t->isVisible())
                sort = t;
        if (!sort) {
            if (++tries > 200) {
                poll.stop();
                ADD_FAILURE() << "no sort window";
            }
            return;
        }
        poll.stop();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(sort->cboTri(0), &f1);
        sort->close();
    });
    poll.start(10);
    trigger("Mnu_Sort");
    ASSERT_EQ(shell.opened().size(), 3);
    EXPECT_TRUE(shell.opened()[2].toLocalFile().endsWith(u("/Aide/2100.htm")));
}
