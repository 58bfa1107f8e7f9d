// "Créer des pages Web" from the File menu and the toolbar: the web dialog opens on the board's
// settings, a setting of every tab changed and stored by "Créer" comes back at the next opening and
// is in the board file; "Créer les pages" of the choice window writes the site of the ticked groups.
#include "WindowFixture.h"

#include "outputtabs/forms/ConditionsTabController.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "web/dialog/forms/frmChoiceHTML.h"
#include "web/dialog/forms/frmExportHTML.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using web::frmChoiceHTML;
using web::frmExportHTML;

namespace {

// Runs `body` on the web dialog once it is open, then closes it.
template <typename Body>
void onWebDialog(Body body)
{
    QTimer::singleShot(0, [body] {
        auto *d = qobject_cast<frmExportHTML *>(QApplication::activeModalWidget());
        if (!d)
            return;
        body(*d);
        d->reject();
    });
}

// Runs `body` on the choice window once "Créer" opened it.
template <typename Body>
void onChoiceWindow(Body body)
{
    QTimer::singleShot(0, [body] {
        auto *c = qobject_cast<frmChoiceHTML *>(QApplication::activeModalWidget());
        if (!c)
            return;
        body(*c);
    });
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
    const QStringList pages = QDir(site.path()).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
    QByteArray all;
    for (const QString &p : pages) {
        QFile f(QDir(site.path()).filePath(p));
        f.open(QIODevice::ReadOnly);
        all += f.readAll();
    }
    EXPECT_TRUE(all.contains("DURAND") || all.contains("Durand"));
    EXPECT_FALSE(all.contains("Martin") || all.contains("MARTIN"));
}
