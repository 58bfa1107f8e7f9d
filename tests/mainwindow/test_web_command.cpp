// "Créer des pages Web" from the File menu and the toolbar: the web dialog opens on the board's
// settings, a setting of every tab changed and stored by "Créer" comes back at the next opening and
// is in the board file; "Créer les pages" of the choice window writes the site of the ticked groups.
#include "ProgramFolderScope.h"
#include "WindowFixture.h"

#include "outputs/tabs/forms/ConditionsTabController.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/InputBox.h"
#include "platform/desktop/Shell.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/access/KeyboardAccess.h"
#include "outputs/web/dialog/forms/frmChoiceHTML.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace ombrix;
using namespace ombrix::test;
using web::frmChoiceHTML;
using web::frmExportHTML;

namespace {

// Runs `body` on the web dialog once it is open, then closes it.
template <typename Body>
void onWebDialog(Body body)
{
    whenModalOpens<frmExportHTML>([body](frmExportHTML &d) {
        body(d);
        d.reject();
    });
}

// Runs `body` on the choice window once "Créer" opened it.
template <typename Body>
void onChoiceWindow(Body body)
{
    whenModalOpens<frmChoiceHTML>([body](frmChoiceHTML &c) { body(c); });
}

// The bytes of every page of the site in `folder`, one page after the other (empty when none).
QByteArray allPages(const QString &folder)
{
    QByteArray all;
    for (const QString &p : QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        QFile f(QDir(folder).filePath(p));
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// The values of column 2 offered by the assisted input, as a board that has been edited holds them.
void offerValues(const QString &path, const QStringList &values)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDomDocument d;
    d.setContent(f.readAll());
    f.close();
    QDomElement saisie = d.elementsByTagName(QStringLiteral("COL")).item(2).toElement().firstChildElement(QStringLiteral("SaisieCOL"));
    ASSERT_FALSE(saisie.isNull());
    saisie.appendChild(d.createTextNode(values.join(QChar(0x0178))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d.toByteArray(-1));
}

QDomDocument boardFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QDomDocument d;
    d.setContent(f.readAll());
    return d;
}

class WebWindowTest : public WindowTest {
public:
    // Starts on a board of `people` whose column 2 offers "6A" and "5B".
    void startWithValues(const QList<QStringList> &people)
    {
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + QStringLiteral("Classe.obz");
        writeBoard(boardPath, people);
        offerValues(boardPath, {QStringLiteral("6A"), QStringLiteral("5B")});
        EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("StartUpFile"), boardPath);
        start();
        boxes.clear();
    }
};

} // namespace

TEST_F(WebWindowTest, WebDialogShowsNewBoardValuesAndKeepsEveryTabAfterCreer)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")},
                     {QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("5B")}});
    ASSERT_TRUE(window->menus().action(QStringLiteral("Mnu_OmbrixWeb"))->isEnabled());
    ASSERT_TRUE(window->menus().toolbarAction(QStringLiteral("PageWWW"))->isEnabled());

    bool opened = false, choiceShown = false, checkedWhileOpen = false;
    CommonDialogResult green;
    green.cancelled = false;
    green.colour = QColor(0, 128, 0);
    dialogs.queue(green);
    onWebDialog([&](frmExportHTML &d) {
        opened = true;
        checkedWhileOpen = window->menus().action(QStringLiteral("Mnu_OmbrixWeb"))->isChecked();
        // New-board values.
        EXPECT_EQ(d.lblNbrEtq->text(), QStringLiteral("3"));
        EXPECT_EQ(d.fraTaux->title(), QStringLiteral("Taux d'agrandissement 1%"));
        EXPECT_EQ(d.lblFormat_Etq->text(), QStringLiteral("165 pixels"));
        EXPECT_TRUE(d.chkSousLabel->isChecked());
        EXPECT_EQ(d.flgNameColModel->TextMatrix(1, 2), QStringLiteral("þ"));
        EXPECT_EQ(d.cboTri[0]->currentIndex(), 0);
        EXPECT_EQ(d.lblFont[0]->text(), QStringLiteral("MS Sans Serif ; 24 ; Standard"));
        EXPECT_EQ(d.lblFont[1]->text(), QStringLiteral("Tahoma ; 10 ; Gras"));
        EXPECT_EQ(d.cboBorder->currentIndex(), 0);
        EXPECT_TRUE(d.optLink[0]->isChecked());
        EXPECT_TRUE(d.chkInfoBulle->isChecked());
        EXPECT_EQ(d.txtDirWWW->text(), dataFolder());

        // One change per tab.
        d.txtTitre->setPlainText(QStringLiteral("Rentrée\n2026"));
        d.vsbNbrEtq->setValue(5);
        d.sldTaux->setValue(-20);
        d.flgNameColModel->setTextMatrix(1, 1, QStringLiteral("Classe :"));
        d.chkTextIntro->setChecked(false);
        d.lstConditions[0]->setCurrentRow(2);
        d.lstConditions[1]->setCurrentRow(0);
        d.findChild<QLineEdit *>(QStringLiteral("txtValeurCondition"))->setText(QStringLiteral("6A"));
        d.conditions().cmdAddCondition_Click();
        d.lstListeConditions->setCurrentRow(0);
        d.conditions().lstListeConditions_Click();
        d.cboTri[0]->setCurrentIndex(3);
        d.optTri[1]->setChecked(true);
        d.optColTxt[1]->setChecked(true);
        d.cmdPalette_Click();
        d.cboBorder->setCurrentIndex(2);
        d.chkRef[3]->setChecked(true);
        d.optLink[1]->setChecked(true);
        d.txtSujet->setText(QStringLiteral("Bonjour"));

        onChoiceWindow([&](frmChoiceHTML &c) {
            choiceShown = true;
            EXPECT_EQ(c.grille()->Rows(), 3);
            c.reject();
        });
        d.cmdExport_Click();
    });
    trigger("Mnu_OmbrixWeb");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_FALSE(window->menus().action(QStringLiteral("Mnu_OmbrixWeb"))->isChecked());
    EXPECT_TRUE(choiceShown);

    const QDomDocument file = boardFile(boardPath);
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLFontColor")).item(1).toElement().text(),
              QString::number(0x008000));
    EXPECT_EQ(file.elementsByTagName(QStringLiteral("HTMLPics_X")).item(0).toElement().text(), QStringLiteral("5"));

    bool reopened = false;
    onWebDialog([&](frmExportHTML &d) {
        reopened = true;
        const web::WebExportSettings s = d.snapshot();
        EXPECT_EQ(s.txtTitre, QStringLiteral("Rentrée\r\n2026"));
        EXPECT_EQ(s.lblNbrEtq, 5);
        EXPECT_EQ(s.sldTaux, -20);
        EXPECT_EQ(s.flgNameCol.value(0).intro, QStringLiteral("Classe :"));
        EXPECT_EQ(s.chkTextIntro, 0);
        EXPECT_EQ(s.lstListeConditions.size(), 1);
        EXPECT_EQ(s.txtEquaCond, QStringLiteral("1"));
        EXPECT_EQ(d.sstPrint->tabText(2), QStringLiteral("3 - Conditions (*)"));
        EXPECT_EQ(s.cboTri[0], 3);
        EXPECT_EQ(s.optTri[0], 1);
        EXPECT_EQ(s.lblFontColor[1], 0x008000);
        EXPECT_EQ(s.cboBorder, 2);
        EXPECT_EQ(s.chkRef[3], 1);
        EXPECT_EQ(s.optLink, 1);
        EXPECT_TRUE(d.cboLink[1]->isEnabled());
        EXPECT_FALSE(d.cboLink[0]->isEnabled());
        EXPECT_EQ(s.txtSujet, QStringLiteral("Bonjour"));
    });
    window->menus().toolbarAction(QStringLiteral("PageWWW"))->trigger();
    runQueuedCommand();
    QApplication::processEvents();
    EXPECT_TRUE(reopened);
}

TEST_F(WindowTest, WebDialogRefusesCreerWithoutLevelOneColumn)
{
    startWith({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")}});
    bool choiceShown = false;
    onWebDialog([&](frmExportHTML &d) {
        onChoiceWindow([&](frmChoiceHTML &c) {
            choiceShown = true;
            c.reject();
        });
        d.cmdExport_Click();
        EXPECT_EQ(d.sstPrint->currentIndex(), 3);
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_FALSE(choiceShown);
    EXPECT_TRUE(boxTexts().contains(QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri.")))
        << boxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(WebWindowTest, WebChoiceWindowWritesThePagesOfTheTickedGroups)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")},
                     {QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("5B")},
                     {QStringLiteral("Bernard"), QStringLiteral("Inès"), QStringLiteral("6A")}});
    QTemporaryDir site;
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), site.path());
    EcrireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"), QStringLiteral("0"));
    QStringList entries;
    onWebDialog([&](frmExportHTML &d) {
        EXPECT_EQ(d.txtDirWWW->text(), site.path());
        d.cboTri[0]->setCurrentIndex(3);
        onChoiceWindow([&](frmChoiceHTML &c) {
            for (int r = 1; r < c.grille()->Rows(); ++r)
                entries << c.grille()->TextMatrix(r, 0);
            // Only the group "5B" stays ticked.
            for (int r = 1; r < c.grille()->Rows(); ++r)
                if (c.grille()->TextMatrix(r, 0) != QLatin1String("5B"))
                    c.HfgdSelect_MouseDown(Qt::LeftButton, r, 1);
            c.HfgdSelect_MouseDown(Qt::RightButton, 1, 1);
            c.HfgdSelect_MouseDown(Qt::LeftButton, 1, 0);
            c.cmdPrint_Click();
        });
        d.cmdExport_Click();
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_EQ(entries.size(), 2) << entries.join(QLatin1Char(',')).toStdString();
    const QByteArray all = allPages(site.path());
    ASSERT_FALSE(all.isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(all.contains("DURAND") || all.contains("Durand"));
    EXPECT_FALSE(all.contains("Martin") || all.contains("MARTIN"));
}

// "Créer les pages" into the folder of the school's own site (index.htm, contact.htm, a picture in
// ombrix_images): the export asks before it replaces the school's index.htm, on "Non"; "Non" leaves
// the folder as it was, byte for byte; "Oui" replaces the index alone, and contact.htm and the
// picture stay as they were.
TEST_F(WebWindowTest, CreerLesPagesKeepsTheSchoolsOwnSiteAndAsksBeforeReplacingItsIndex)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")},
                     {QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("5B")}});
    QTemporaryDir site;
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(site.filePath(name)).path());
        QFile f(site.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(QStringLiteral("index.htm"), "<html><body>Bienvenue au coll\xe8ge</body></html>");
    put(QStringLiteral("contact.htm"), "<html><body>Contact</body></html>");
    put(QStringLiteral("ombrix_images/logo.png"), "\x89PNG logo");
    const auto files = [&] {
        QMap<QString, QByteArray> all;
        QDirIterator it(site.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            all.insert(QDir(site.path()).relativeFilePath(f.fileName()), f.readAll());
        }
        return all;
    };
    const QMap<QString, QByteArray> school = files();
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), site.path());
    EcrireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"), QStringLiteral("0"));
    const auto createPages = [&] {
        onWebDialog([&](frmExportHTML &d) {
            d.cboTri[0]->setCurrentIndex(1); // by name, a page each, and the index
            d.chkTri[0]->setChecked(true);
            onChoiceWindow([&](frmChoiceHTML &c) { c.cmdPrint_Click(); });
            d.cmdExport_Click();
        });
        trigger("Mnu_OmbrixWeb");
    };
    const QString question = QStringLiteral("Le répertoire %1 contient des fichiers qui n'ont pas été créés par OMBRIX et "
                                            "que les pages web remplaceraient :\r\n- index.htm\r\n")
                                 .arg(site.path());
    const auto askedOnNon = [&] {
        for (const auto &b : boxes.boxes())
            if (b.text.startsWith(question))
                return b.openingAnswer() == vbNo;
        return false;
    };

    boxes.clear();
    boxes.queue(vbNo);
    createPages();
    EXPECT_TRUE(askedOnNon()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(files(), school);

    boxes.clear();
    boxes.queue(vbYes);
    createPages();
    EXPECT_TRUE(askedOnNon()) << boxTexts().join(QLatin1Char('|')).toStdString();
    const QMap<QString, QByteArray> now = files();
    EXPECT_NE(now.value(QStringLiteral("index.htm")), school.value(QStringLiteral("index.htm")));
    EXPECT_TRUE(now.value(QStringLiteral("index.htm")).contains("<meta name=\"generator\" content=\"Ombrix\">"));
    EXPECT_TRUE(now.value(QStringLiteral("index.htm")).contains("DURAND") || now.value(QStringLiteral("index.htm")).contains("Durand"));
    EXPECT_EQ(now.value(QStringLiteral("contact.htm")), school.value(QStringLiteral("contact.htm")));
    EXPECT_EQ(now.value(QStringLiteral("ombrix_images/logo.png")), school.value(QStringLiteral("ombrix_images/logo.png")));
}

// A settings file restored from a copy comes back readable by all (0644), the mail password in it:
// the first write the program makes to it (here the web window storing its output folder) leaves it
// readable by its owner only, the password kept.
TEST_F(WebWindowTest, ARestoredSettingsFileIsLeftOwnerOnlyByTheProgramsFirstWrite)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")}});
    EcrireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("EMAIL_Password"), QStringLiteral("secret"));
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), QString());
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    bool ran = false;
    onWebDialog([&](frmExportHTML &) { ran = true; });
    trigger("Mnu_OmbrixWeb");
    ASSERT_TRUE(ran);
    EXPECT_FALSE(LireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files")).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(iniPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(LireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("EMAIL_Password")), QStringLiteral("secret"));
}

// The output-folder chooser: opened over the tabs, a new folder (a bad name refused), the deletion
// of a folder holding files after the question (No keeps it, Yes sends its files to the trash), the
// home folder never deleted; the chosen folder is the output folder and is remembered.
TEST_F(WebWindowTest, FolderChooserMakesAndDeletesFoldersAndChoosesTheOutputFolder)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")}});
    const QString base = dataFolder() + QStringLiteral("sites");
    QDir().mkpath(base);
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), base);
    InputBoxResponder inputs;
    bool ran = false;
    onWebDialog([&](frmExportHTML &d) {
        ran = true;
        ASSERT_EQ(d.txtDirWWW->text(), base);
        // The path shows from its start ("/tmp/…"), not its end cut at the left.
        EXPECT_EQ(d.txtDirWWW->cursorPosition(), 0);
        EXPECT_FALSE(d.fraDirWWW->isVisibleTo(&d));
        d.chkDirWWW->click();
        EXPECT_TRUE(d.fraDirWWW->isVisibleTo(&d));
        EXPECT_FALSE(d.sstPrint->isVisibleTo(&d));
        EXPECT_EQ(QDir::cleanPath(d.folders().path()), base);

        // "Nouveau dossier": a name holding "/" is refused, a good one is made and opened.
        inputs.queue(QStringLiteral("a/b"));
        d.cmdNewDir_Click();
        EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/a")));
        EXPECT_TRUE(boxTexts().join(QLatin1Char('|')).contains(QStringLiteral("ne peut pas être donné à un dossier")));
        EXPECT_EQ(QDir::cleanPath(d.folders().path()), base);
        inputs.queue(QStringLiteral("Rentrée"));
        d.cmdNewDir_Click();
        const QString made = base + QStringLiteral("/Rentrée");
        EXPECT_TRUE(QFileInfo(made).isDir());
        EXPECT_EQ(QDir::cleanPath(d.folders().path()), made);
        EXPECT_EQ(QDir::cleanPath(d.txtDirWWW->text()), made);
        EXPECT_EQ(d.txtDirWWW->cursorPosition(), 0);
        EXPECT_EQ(QDir::cleanPath(LireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"))), made);
        inputs.queueCancel();
        d.cmdNewDir_Click();
        EXPECT_EQ(QDir::cleanPath(d.folders().path()), made);

        // "Supprimer un dossier" on a folder holding a file: No keeps it, Yes sends the file to the
        // trash and opens the parent.
        QFile page(made + QStringLiteral("/index.htm"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.close();
        boxes.clear();
        boxes.queue(vbNo);
        d.cmdKillDir_Click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("contient des fichiers")));
        EXPECT_TRUE(QFileInfo::exists(made + QStringLiteral("/index.htm")));
        boxes.queue(vbYes);
        d.cmdKillDir_Click();
        EXPECT_FALSE(QFileInfo::exists(made));
        EXPECT_TRUE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/index.htm")));
        EXPECT_EQ(QDir::cleanPath(d.folders().path()), base);
        EXPECT_EQ(QDir::cleanPath(d.txtDirWWW->text()), base);

        // The home folder is never deleted.
        d.folders().setPath(QDir::homePath());
        boxes.clear();
        d.cmdKillDir_Click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(QStringLiteral("ne peut pas être supprimé")));
        EXPECT_TRUE(QFileInfo(QDir::homePath()).isDir());

        // Closing the chooser shows the tabs again; the folder last opened is the output folder.
        d.folders().setPath(base);
        d.cmdClose->click();
        EXPECT_FALSE(d.fraDirWWW->isVisibleTo(&d));
        EXPECT_TRUE(d.sstPrint->isVisibleTo(&d));
        EXPECT_EQ(QDir::cleanPath(d.snapshot().txtDirWWW), base);
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_TRUE(ran);
}

// "Visualiser" opens the page chosen in the output folder in the user's browser; a cancel opens
// nothing, a page that does not exist is said.
TEST_F(WebWindowTest, VisualiserOpensTheChosenPage)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")}});
    const QString site = dataFolder() + QStringLiteral("site");
    QDir().mkpath(site);
    QFile page(site + QStringLiteral("/index.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), site + QStringLiteral("/"));
    ShellResponder shell;
    bool ran = false;
    onWebDialog([&](frmExportHTML &d) {
        ran = true;
        dialogs.queueFile(site + QStringLiteral("/index.htm"));
        d.cmdVisu->click();
        ASSERT_EQ(shell.opened().size(), 1);
        EXPECT_EQ(shell.opened()[0], QUrl::fromLocalFile(site + QStringLiteral("/index.htm")));
        // The file dialog opened on the output folder, offering web pages.
        ASSERT_FALSE(dialogs.requests().isEmpty());
        EXPECT_EQ(QDir::cleanPath(dialogs.requests().last().initialDir), site);
        EXPECT_TRUE(dialogs.requests().last().filter.contains(QStringLiteral("*.htm")));

        dialogs.queueCancel();
        d.cmdVisu->click();
        EXPECT_EQ(shell.opened().size(), 1);

        boxes.clear();
        dialogs.queueFile(site + QStringLiteral("/absente.htm"));
        d.cmdVisu->click();
        EXPECT_EQ(shell.opened().size(), 1);
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Le fichier sélectionné n'existe pas.")});
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_TRUE(ran);
}

// The font button edits the font of the text kind chosen; a cancel keeps it. The title box takes the
// face, bold and italic of the title font.
TEST_F(WebWindowTest, FontDialogSetsTheChosenTextKindsFont)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")}});
    bool ran = false;
    onWebDialog([&](frmExportHTML &d) {
        ran = true;
        d.optColTxt[1]->setChecked(true);
        CommonDialogResult chosen;
        chosen.cancelled = false;
        chosen.font = QFont(QStringLiteral("DejaVu Serif"));
        chosen.font.setPointSizeF(12);
        chosen.font.setItalic(true);
        dialogs.queue(chosen);
        d.cmdFont->click();
        ASSERT_FALSE(dialogs.requests().isEmpty());
        EXPECT_EQ(dialogs.requests().last().kind, CommonDialogRequest::Font);
        // The dialog opened on the stored font: Tahoma 10 bold.
        EXPECT_EQ(dialogs.requests().last().font.family(), QStringLiteral("Tahoma"));
        EXPECT_TRUE(dialogs.requests().last().font.bold());
        EXPECT_EQ(d.lblFont[1]->text(), QStringLiteral("DejaVu Serif ; 12 ; Italique"));
        EXPECT_EQ(d.lblFont[0]->text(), QStringLiteral("MS Sans Serif ; 24 ; Standard"));

        dialogs.queueCancel();
        d.cmdFont->click();
        EXPECT_EQ(d.lblFont[1]->text(), QStringLiteral("DejaVu Serif ; 12 ; Italique"));

        d.optColTxt[0]->setChecked(true);
        chosen.font = QFont(QStringLiteral("DejaVu Sans"));
        chosen.font.setPointSizeF(30);
        chosen.font.setBold(true);
        chosen.font.setItalic(false);
        dialogs.queue(chosen);
        d.cmdFont->click();
        EXPECT_EQ(d.lblFont[0]->text(), QStringLiteral("DejaVu Sans ; 30 ; Gras"));
        EXPECT_TRUE(d.txtTitre->font().bold());
        EXPECT_EQ(d.txtTitre->font().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(d.snapshot().lblFont[0], QStringLiteral("DejaVu Sans ; 30 ; Gras"));
    });
    trigger("Mnu_OmbrixWeb");
    EXPECT_TRUE(ran);
}

// F1 in the dialog and in the choice window opens help page 2200, from whichever control has the
// focus.
TEST_F(WebWindowTest, F1OpensHelpTopic2200InBothWindows)
{
    QTemporaryDir program;
    const ProgramFolderScope programFolder(program.path() + QStringLiteral("/"));
    QDir().mkpath(program.path() + QStringLiteral("/Aide"));
    QFile help(program.path() + QStringLiteral("/Aide/2200.htm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")},
                     {QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("5B")}});
    ShellResponder shell;
    auto pressF1 = [](QWidget *w) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &f1);
    };
    bool choiceShown = false;
    onWebDialog([&](frmExportHTML &d) {
        pressF1(d.txtTitre);
        pressF1(d.cboTri[0]);
        d.cboTri[0]->setCurrentIndex(3);
        onChoiceWindow([&](frmChoiceHTML &c) {
            choiceShown = true;
            pressF1(c.HfgdSelect);
            pressF1(c.cmdPrint);
            c.reject();
        });
        d.cmdExport_Click();
    });
    trigger("Mnu_OmbrixWeb");
    ASSERT_TRUE(choiceShown);
    ASSERT_EQ(shell.opened().size(), 4) << boxTexts().join(QLatin1Char('|')).toStdString();
    for (const QUrl &url : shell.opened())
        EXPECT_EQ(url, QUrl::fromLocalFile(program.path() + QStringLiteral("/Aide/2200.htm")));
}

// The web dialog by the keyboard alone: "Parcourir ..." is a push button to screen readers, never a
// check box (Space opens the folder chooser over the tabs, Space again closes it); Tab goes from the
// title to the number of photos per width, heard by its label, whose Up raises it; on "2 - Filtres",
// Space on the first field's row hides that field, and the pages then leave its values out.
TEST_F(WebWindowTest, DialogByKeysReachesItsSettingsAndHidesAFieldFromThePages)
{
    startWithValues({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6A")},
                     {QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("5B")}});
    QTemporaryDir site;
    EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("HTML dir files"), site.path());
    EcrireINI(iniPath(), QStringLiteral("Options"), QStringLiteral("Absence photo du répertoire"), QStringLiteral("0"));
    bool exported = false;
    onWebDialog([&](frmExportHTML &d) {
        QApplication::setActiveWindow(&d);
        QAccessibleInterface *browse = QAccessible::queryAccessibleInterface(d.chkDirWWW);
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(browse->role(), QAccessible::PushButton);
        EXPECT_FALSE(browse->state().checkable);
        EXPECT_EQ(browse->text(QAccessible::Name), QStringLiteral("Parcourir ..."));
        d.chkDirWWW->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.chkDirWWW, Qt::Key_Space);
        EXPECT_TRUE(d.fraDirWWW->isVisibleTo(&d));
        EXPECT_FALSE(d.sstPrint->isVisibleTo(&d));
        QTest::keyClick(d.chkDirWWW, Qt::Key_Space);
        EXPECT_FALSE(d.fraDirWWW->isVisibleTo(&d));
        EXPECT_TRUE(d.sstPrint->isVisibleTo(&d));

        d.sstPrint->setCurrentIndex(0);
        d.txtTitre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.txtTitre, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.vsbNbrEtq);
        EXPECT_EQ(KeyboardAccess::spokenName(d.vsbNbrEtq), QStringLiteral("Nombre de photographies par largeur"));
        const int perWidth = d.vsbNbrEtq->value();
        QTest::keyClick(d.vsbNbrEtq, Qt::Key_Up);
        EXPECT_EQ(d.lblNbrEtq->text(), QString::number(perWidth + 1));
        QTest::keyClick(d.vsbNbrEtq, Qt::Key_Down);
        EXPECT_EQ(d.lblNbrEtq->text(), QString::number(perWidth));

        d.cboTri[0]->setCurrentIndex(1); // one page entry per person, by name
        d.sstPrint->setCurrentIndex(1);
        d.flgNameCol->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(d.flgNameColModel->TextMatrix(1, 2), QStringLiteral("þ"));
        QTest::keyClick(d.flgNameCol, Qt::Key_Space);
        EXPECT_EQ(d.flgNameColModel->TextMatrix(1, 2), QStringLiteral("q"));
        onChoiceWindow([&](frmChoiceHTML &c) {
            exported = true;
            c.cmdPrint_Click();
        });
        d.cmdExport_Click();
    });
    trigger("Mnu_OmbrixWeb");
    ASSERT_TRUE(exported);
    const QByteArray all = allPages(site.path());
    ASSERT_FALSE(all.isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(all.contains("Martin") || all.contains("MARTIN"));
    EXPECT_FALSE(all.contains("6A")) << all.toStdString();
    EXPECT_FALSE(all.contains("5B"));
}
