// The batch processing window opened from the main window: its defaults and enabling rules, a grid
// batch read back from the board file, the checks' messages and the confirmation; the folder
// chooser's new and deleted folders.
#include "PrivateMounts.h"
#include "PhotoDialogFixture.h"
#include "WhileAJobRuns.h"

#include "core/settings/RecentFiles.h"
#include "photos/forms/FrmRedimPic.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/widgets/FrmChooseDir.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

using namespace ombrix;
using namespace ombrix::test;
using photos::FrmRedimPic;

namespace {
void onBatch(PhotoDialogTest &t, const std::function<void(FrmRedimPic &)> &inside)
{
    t.withModal<FrmRedimPic>([&] { t.trigger("Mnu_Redim"); }, inside);
}
} // namespace

TEST_F(PhotoDialogTest, BatchWindowOpensWithItsDefaults)
{
    startWith({{"Berthe", "Paul"}});
    onBatch(*this, [&](FrmRedimPic &d) {
        EXPECT_EQ(d.windowTitle(), u("Traitement par lot des photographies"));
        EXPECT_EQ(d.lblDenomExemple->text(), u("Nom du Fichier Nom.jpg"));
        EXPECT_FALSE(d.txtTraitement[0]->isEnabled());
        EXPECT_FALSE(d.cmdParcourir[0]->isEnabled());
        EXPECT_TRUE(d.optSourceFile[0]->isChecked());
        EXPECT_EQ(d.txtTaille[0]->text(), "800");
        EXPECT_EQ(d.txtTaille[1]->text(), "600");
        EXPECT_EQ(d.txtTaille[2]->text(), "500");
        EXPECT_EQ(d.sldCompression->value(), 40);
        EXPECT_TRUE(d.chkTaille->isChecked());
        EXPECT_TRUE(d.chkDenom->isChecked());
        EXPECT_TRUE(d.optTaille[0]->isChecked());
        EXPECT_EQ(d.cboDenom[2]->currentIndex(), 0);
        EXPECT_EQ(d.cboDenom[0]->itemText(1), u("Nom du Fichier (inchangé)"));
        EXPECT_EQ(d.cboDenom[0]->itemText(d.cboDenom[0]->count() - 1), u("Saisie libre"));
    });
}

TEST_F(PhotoDialogTest, BatchWindowEnablingRules)
{
    startWith({{"Berthe", "Paul"}});
    onBatch(*this, [&](FrmRedimPic &d) {
        // "Saisie libre" shows the box under its list, another entry hides it (text kept).
        d.cboDenom[1]->setCurrentIndex(d.cboDenom[1]->count() - 1);
        EXPECT_FALSE(d.txtSaisieLibre[1]->isHidden());
        d.txtSaisieLibre[1]->setText("classe a");
        d.optCasse[5]->setChecked(true);
        EXPECT_EQ(d.lblDenomExemple->text(), u("Nom du Fichier CLASSE A.jpg"));
        d.cboDenom[1]->setCurrentIndex(0);
        EXPECT_TRUE(d.txtSaisieLibre[1]->isHidden());
        EXPECT_EQ(d.txtSaisieLibre[1]->text(), "classe a");
        // Renaming off greys the lists and the "+" signs.
        d.chkDenom->click();
        EXPECT_FALSE(d.cboDenom[0]->isEnabled());
        EXPECT_FALSE(d.lblPlus[1]->isEnabled());
        EXPECT_FALSE(d.txtNum->isEnabled());
        d.chkDenom->click();
        d.chkTaille->click();
        EXPECT_FALSE(d.sldCompression->isEnabled());
        EXPECT_FALSE(d.txtTaille[2]->isEnabled());
        // "Identique à la source": the warning, renaming unticked and disabled, destination greyed.
        d.optSourceFile[1]->click();
        EXPECT_TRUE(d.txtTraitement[0]->isEnabled());
        boxes.clear();
        d.chkTraitement->click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("En choisissant cette option")));
        EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Répertoire de sauvegarde"));
        EXPECT_FALSE(d.chkDenom->isChecked());
        EXPECT_FALSE(d.chkDenom->isEnabled());
        EXPECT_FALSE(d.txtTraitement[1]->isEnabled());
        d.txtTraitement[0]->setText("/tmp/x");
        EXPECT_EQ(d.txtTraitement[1]->text(), "/tmp/x");
        d.chkTraitement->click();
        EXPECT_TRUE(d.chkDenom->isEnabled());
        EXPECT_FALSE(d.chkDenom->isChecked());
        EXPECT_TRUE(d.cmdParcourir[1]->isEnabled());
    });
}

// With "Renommer les fichiers" unticked, nothing that makes the new name is reachable: Tab from the
// box goes round the window without stopping on a case choice or a free text; ticked again, Tab
// stops on the case choices once more.
TEST_F(PhotoDialogTest, BatchWindowRenamingOffTabPassesTheNameParts)
{
    startWith({{"Berthe", "Paul"}});
    onBatch(*this, [&](FrmRedimPic &d) {
        for (int p = 0; p < 3; ++p)
            d.cboDenom[p]->setCurrentIndex(d.cboDenom[p]->count() - 1); // "Saisie libre": its box shows
        // The widgets Tab stops on, once round the window from the box.
        auto tabStops = [&d] {
            QList<QWidget *> stops;
            // The window active, whatever activation the busy machine has left to come (the main
            // window's, from its show): Tab goes round the window the user is in.
            QApplication::processEvents();
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            d.chkDenom->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < 200; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *now = QApplication::focusWidget();
                if (!now || now == d.chkDenom)
                    break;
                stops << now;
            }
            return stops;
        };
        auto namePartsReached = [&d](const QList<QWidget *> &stops) {
            QStringList reached;
            for (QWidget *w : stops)
                for (int p = 0; p < 3; ++p) {
                    if (w == d.txtSaisieLibre[p])
                        reached << u("texte %1").arg(p + 1);
                    for (int c = 0; c < 3; ++c)
                        if (w == d.optCasse[3 * p + c])
                            reached << u("casse %1").arg(p + 1);
                }
            return reached;
        };
        d.chkDenom->click();
        ASSERT_FALSE(d.chkDenom->isChecked());
        EXPECT_EQ(namePartsReached(tabStops()), QStringList());
        for (int p = 0; p < 3; ++p) {
            EXPECT_FALSE(d.fraCasse[p]->isEnabled()) << p;
            EXPECT_FALSE(d.optCasse[3 * p]->isEnabled()) << p;
            EXPECT_FALSE(d.txtSaisieLibre[p]->isEnabled()) << p;
        }
        d.chkDenom->click();
        const QStringList again = namePartsReached(tabStops());
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(again.contains(u("casse %1").arg(p))) << again.join(u(", ")).toStdString();
            EXPECT_TRUE(again.contains(u("texte %1").arg(p))) << again.join(u(", ")).toStdString();
        }
    });
}

TEST_F(PhotoDialogTest, GridBatchWritesTheFilesAndTheBoardFile)
{
    const QString p1 = makePhoto("img01.jpg", 1000, 700);
    const QString p2 = makePhoto("img02.jpg", 400, 300);
    startWith({{"Abc", "Luc", "", "", p1}, {"Def", "Eve", "", "", p2}});
    const QString out = QDir::homePath() + "/Sortie";
    QDir().mkpath(out);
    onBatch(*this, [&](FrmRedimPic &d) {
        boxes.clear();
        d.txtTraitement[1]->setText(out);
        d.cmdOK->click();
        EXPECT_EQ(answeredBoxTexts(boxes), QStringList{u("Le traitement s'est correctement déroulé.")});
        EXPECT_TRUE(d.isVisible()); // the window stays open
        EXPECT_TRUE(d.cmdOK->isEnabled());
        EXPECT_EQ(d.gridFiles().size(), 2);
        EXPECT_EQ(d.gridFiles()[0].path, out + u("/img01 Abc.jpg"));
    });
    EXPECT_EQ(readBack(out + "/img01 Abc.jpg").size(), QSize(800, 560));
    EXPECT_EQ(personCell(boardPath, u("Abc*Luc"), 4), out + u("/img01 Abc.jpg"));
    EXPECT_EQ(personCell(boardPath, u("Def*Eve"), 4), out + u("/img02 Def.jpg"));
    EXPECT_EQ(grid().TextMatrix(rowOf("Abc"), 4), out + u("/img01 Abc.jpg"));
    EXPECT_TRUE(QFile::exists(p1));
}

// While a batch runs, what the user does is refused, on the batch window as on the main window:
// keys typed into a size box and a click on a tick box of the batch window change nothing, and the
// main window takes no click, key, menu or close request.
TEST_F(PhotoDialogTest, GridBatchRefusesWhatTheUserDoesWhileItRuns)
{
    QList<QStringList> people;
    for (const char *name : {"Abc", "Def", "Ghi", "Jkl"})
        people.append({name, "Luc", "", "", makePhoto(u(name).toLower() + u(".jpg"), 1000, 700)});
    startWith(people);
    const QString other = dataFolder() + u("Seconde.obz");
    writeBoard(other, {{u("Grand"), u("Jean")}});
    ListeMROF(other);
    ListeMROF(boardPath);
    window->show();
    QApplication::processEvents();
    const QString out = QDir::homePath() + "/Sortie";
    QDir().mkpath(out);
    JobAttempts attempts;
    QString widthDuring;
    bool sizeTickedDuring = false;
    onBatch(*this, [&](FrmRedimPic &d) {
        boxes.clear();
        d.txtTraitement[1]->setText(out);
        d.txtTaille[0]->setFocus(Qt::TabFocusReason);
        QTimer timer;
        once(timer, [&] { return !d.cmdOK->isEnabled(); }, [&] {
            for (char c : {'1', '2'})
                QTest::keyClick(d.windowHandle(), c);
            clickThroughItsWindow(d.chkTaille, d.chkTaille->rect().center());
            widthDuring = d.txtTaille[0]->text();
            sizeTickedDuring = d.chkTaille->isChecked();
            tryTheMainWindow(*window, attempts, rowOf("Def"), window->menus().recentEntry(1));
        });
        d.cmdOK->click();
        QApplication::processEvents();
        EXPECT_EQ(answeredBoxTexts(boxes), QStringList{u("Le traitement s'est correctement déroulé.")});
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtTaille[0]->text(), u("800"));
        EXPECT_TRUE(d.chkTaille->isChecked());
    });
    EXPECT_EQ(widthDuring, u("800"));
    EXPECT_TRUE(sizeTickedDuring);
    expectEverythingRefused(attempts, boardPath);
    for (const char *name : {"Abc", "Def", "Ghi", "Jkl"}) {
        const QString key = u(name) + u("*Luc");
        EXPECT_EQ(personCell(boardPath, key, 4), out + u("/") + u(name).toLower() + u(" ") + u(name) + u(".jpg"));
        EXPECT_EQ(personCell(boardPath, key, 2), QString());
    }
    expectAnswersAfterTheJob(*window, rowOf("Ghi"));
}

// An error thrown while the batch runs (here by an event the batch lets run) ends the batch's hold
// on its window: not running, its buttons back, and it closes again.
TEST_F(PhotoDialogTest, AnErrorThrownDuringTheBatchLeavesTheWindowClosable)
{
    startWith({{"Abc", "Luc", "", "", makePhoto("img01.jpg", 1000, 700)}, {"Def", "Eve", "", "", makePhoto("img02.jpg")}});
    const QString out = QDir::homePath() + "/Sortie";
    QDir().mkpath(out);
    bool thrown = false, runningAfter = true, okAfter = false, closeAfter = false, closedAfter = false;
    onBatch(*this, [&](FrmRedimPic &d) {
        boxes.clear();
        d.txtTraitement[1]->setText(out);
        QTimer timer;
        once(timer, [&] { return d.running(); }, [] { throw std::runtime_error("panne pendant le lot"); });
        try {
            d.cmdOK_Click();
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        runningAfter = d.running();
        okAfter = d.cmdOK->isEnabled();
        closeAfter = d.cmdCancel->isEnabled();
        static_cast<QDialog &>(d).reject();
        closedAfter = !d.isVisible();
        if (d.isVisible())
            d.done(QDialog::Rejected); // a window that refuses its close is ended here all the same
    });
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(runningAfter);
    EXPECT_TRUE(okAfter);
    EXPECT_TRUE(closeAfter);
    EXPECT_TRUE(closedAfter);
}

// A destination on a full disk: the end box lists each photo not written with its file and the
// cause, never the success text, and the persons keep their photos.
TEST_F(PhotoDialogTest, GridBatchOnAFullDiskEndsWithTheFailuresNeverASuccess)
{
    const QString p1 = makePhoto("img01.jpg", 1000, 700);
    startWith({{"Abc", "Luc", "", "", p1}});
    const QString out = QDir::homePath() + "/Plein";
    QDir().mkpath(out);
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.mountSmallTmpfs(out, 4096)) << mounts.why().toStdString();
    onBatch(*this, [&](FrmRedimPic &d) {
        boxes.clear();
        d.txtTraitement[1]->setText(out);
        d.cmdOK->click();
        const QStringList texts = answeredBoxTexts(boxes);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_NE(texts[0], u("Le traitement s'est correctement déroulé."));
        EXPECT_TRUE(texts[0].contains(u("0 fichier(s) traité(s) sur 1"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(out + u("/img01 Abc.jpg : Disque plein."))) << texts[0].toStdString();
    });
    EXPECT_EQ(personCell(boardPath, u("Abc*Luc"), 4), p1);
}

TEST_F(PhotoDialogTest, BatchChecksAndTheConfirmation)
{
    const QString p1 = makePhoto("a.jpg");
    startWith({{"Abc", "Luc"}});
    onBatch(*this, [&](FrmRedimPic &d) {
        boxes.clear();
        d.cmdOK->click(); // no destination
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, u("Vous devez choisir un dossier de destination."));
        EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Traitement par lot de photos"));
        // An empty photo column: the message about the selected folder.
        boxes.clear();
        d.txtTraitement[1]->setText(QDir::homePath());
        d.cmdOK->click();
        EXPECT_EQ(answeredBoxTexts(boxes),
                  QStringList{u("Aucun fichier image (*.jpg;*.jpeg;*.bmp;*.gif) à traiter dans le répertoire sélectionné.")});
        // One folder as source and destination (a final "/" does not hide it): the confirmation,
        // and No leaves every file as it was.
        d.optSourceFile[1]->click();
        d.txtTraitement[0]->setText(photoFolder());
        d.txtTraitement[1]->setText(photoFolder() + "/");
        const auto before = snapshot(photoFolder());
        boxes.clear();
        boxes.queue(vbNo);
        d.cmdOK->click();
        EXPECT_EQ(answeredBoxTexts(boxes),
                  QStringList{u("Les répertoires Source et Destination sont identiques.\r\n"
                                "Si vous confirmez ce choix, les fichiers du répertoire Source seront écrasés.\r\n"
                                "Confirmez-vous ce choix ?")});
        EXPECT_EQ(boxes.boxes().last().openingAnswer(), vbNo);
        EXPECT_EQ(snapshot(photoFolder()), before);
        // No source folder.
        d.txtTraitement[0]->setText("");
        boxes.clear();
        d.cmdOK->click();
        EXPECT_EQ(answeredBoxTexts(boxes), QStringList{u("Vous devez choisir un dossier source.")});
        EXPECT_TRUE(d.txtTraitement[0]->hasFocus() || !d.isActiveWindow());
    });
    EXPECT_TRUE(QFile::exists(p1));
}

// A folder of photos processed into itself ("d'un répertoire particulier", "Identique à la source",
// resized): the warning and the confirmation in the window's own words, the confirmation opening on
// "Non"; then each photo is replaced by its resized self, a bitmap by the JPEG of its name, and no
// copy is left beside them. A second run finds the same files and processes them again in place.
TEST_F(PhotoDialogTest, AFolderProcessedIntoItselfReplacesEachPhotoAfterTheConfirmation)
{
    const QString a = makePhoto("a.jpg", 1000, 700);
    const QString b = makePhoto("b.jpg", 900, 600);
    makePhoto("c.bmp", 1000, 500, "BMP");
    QFile note(photoFolder() + "/notes.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("garder");
    note.close();
    startWith({{"Abc", "Luc"}});
    onBatch(*this, [&](FrmRedimPic &d) {
        d.optSourceFile[1]->click();
        d.txtTraitement[0]->setText(photoFolder());
        boxes.clear();
        d.chkTraitement->click();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, u("En choisissant cette option, les fichiers traités auront le même nom\r\n"
                                            "et le même répertoire que les fichiers sources. Ceux-ci seront donc écrasés."));
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            boxes.clear();
            boxes.queue(vbYes);
            d.cmdOK->click();
            ASSERT_EQ(answeredBoxTexts(boxes),
                      (QStringList{u("Les répertoires Source et Destination sont identiques.\r\n"
                                     "Si vous confirmez ce choix, les fichiers du répertoire Source seront écrasés.\r\n"
                                     "Confirmez-vous ce choix ?"),
                                   u("Le traitement s'est correctement déroulé.")}));
            EXPECT_EQ(boxes.boxes()[0].openingAnswer(), vbNo);
            EXPECT_EQ(QDir(photoFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{"a.jpg", "b.jpg", "c.jpg", "notes.txt"}));
            EXPECT_EQ(readBack(a).size(), QSize(800, 560));
            EXPECT_EQ(readBack(b).size(), QSize(800, 533));
            EXPECT_EQ(readBack(photoFolder() + "/c.jpg").size(), QSize(800, 400));
        }
    });
    QFile kept(photoFolder() + "/notes.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "garder");
}

TEST_F(PhotoDialogTest, FolderChooserMakesAndDeletesFoldersAndTellsWhatItCannot)
{
    SpecialFolders::createPath(dataFolder());
    const QString root = QDir::homePath() + "/Choix";
    QDir().mkpath(root + "/vide");
    QDir().mkpath(root + "/plein/sous");
    MsgBoxResponder answers;
    QString typed;
    const InputBoxHandler previous = setInputBoxHandler([&](const QString &, const QString &, const QString &) {
        return std::optional<QString>(typed);
    });
    {
        FrmChooseDir d(root + "/vide", {dataFolder()});
        EXPECT_EQ(d.windowTitle(), u("Rechercher un dossier"));
        // An empty folder goes at once; the chooser shows its parent.
        d.cmdKillDir_Click();
        EXPECT_TRUE(answers.boxes().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(root + "/vide"));
        EXPECT_EQ(d.path(), root);
        // A new folder is made and opened; a name taken is told.
        typed = " neuf ";
        d.cmdNewDir_Click();
        EXPECT_EQ(d.path(), root + "/neuf");
        d.lists()->setPath(root);
        d.cmdNewDir_Click();
        ASSERT_EQ(answers.boxes().size(), 1);
        EXPECT_EQ(answers.boxes()[0].text, u("Le dossier %1 existe déjà.").arg(root + "/neuf"));
        EXPECT_EQ(d.path(), root);
        // A folder holding a sub-folder cannot go: told, the chooser stays on it.
        d.lists()->setPath(root + "/plein");
        answers.clear();
        d.cmdKillDir_Click();
        ASSERT_EQ(answers.boxes().size(), 1);
        EXPECT_TRUE(answers.boxes()[0].text.contains(u("sous-dossiers"))) << answers.boxes()[0].text.toStdString();
        EXPECT_TRUE(QFileInfo(root + "/plein/sous").isDir());
        EXPECT_EQ(d.path(), root + "/plein");
        // The data folder, the home folder and "/" are never removed.
        for (const QString &kept : {dataFolder(), QDir::homePath(), QStringLiteral("/")}) {
            d.lists()->setPath(kept);
            answers.clear();
            d.cmdKillDir_Click();
            ASSERT_EQ(answers.boxes().size(), 1) << kept.toStdString();
            EXPECT_TRUE(answers.boxes()[0].text.contains(u("ne peut pas être supprimé")));
            EXPECT_TRUE(QFileInfo(kept).isDir());
        }
    }
    setInputBoxHandler(previous);
}
