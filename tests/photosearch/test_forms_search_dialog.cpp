// The photo search dialog: what a new board shows, every setting kept from one opening to the next
// and in the board file, the separator entries, a faulty stored setting, and a search started from
// the dialog.
#include "PhotoFixture.h"

#include "HeardEvents.h"
#include "LayoutChecks.h"
#include "AnswerProbe.h"
#include "core/routines/PathRoutines.h"
#include "photos/search/SearchPicSettings.h"
#include "photos/search/forms/FrmSearchPic.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Shell.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/jobs/Progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::photos;
using fixture::PhotoBoard;
using fixture::u;

namespace {
SearchPicContext contextOf(PhotoBoard &b)
{
    SearchPicContext c;
    c.board = &b.board;
    c.iniPath = b.iniPath();
    c.dataFolder = b.dataFolder();
    c.programFolder = b.programFolder();
    c.target = b.target();
    return c;
}
} // namespace

TEST(SearchPicDialog, NewBoardShowsTheDefaults)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    fixture::touch(b.dataFolder() + u("moreau_luc.jpg"));
    MsgBoxResponder boxes;
    FrmSearchPic d(contextOf(b));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(d.folders()->path() + u("/"), b.dataFolder());
    EXPECT_TRUE(d.optSearch(0)->isChecked());
    EXPECT_FALSE(d.fraCritere()->isHidden());
    EXPECT_EQ(d.sldSensibilite()->value(), 4);
    EXPECT_FALSE(d.chkCritere(0)->isChecked());
    EXPECT_FALSE(d.chkCritere(1)->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(d.chkExt(i)->isChecked());
    EXPECT_TRUE(d.txtPrefFilePic()->text().isEmpty());
    EXPECT_FALSE(d.chkCassePrefixe()->isEnabled());
    EXPECT_EQ(d.cboCarSepar()->currentIndex(), 0);
    EXPECT_TRUE(d.txtCarSepar()->text().isEmpty());
    EXPECT_FALSE(d.txtCarSepar()->isEnabled());
    EXPECT_TRUE(d.chkDirectories()->isChecked());
    EXPECT_FALSE(d.chkSortedOrder()->isChecked());
    EXPECT_TRUE(d.chkRefPhoto()->isChecked());
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(d.chkPhoto(n)->isChecked());
        EXPECT_EQ(d.cboCol(n)->currentIndex(), 0);
        EXPECT_EQ(d.cboCol(n)->count(), 6); // the empty entry and the five columns
    }
    EXPECT_EQ(d.sstPref()->currentIndex(), 0);
    EXPECT_EQ(d.flbPatternText(), u("*.jpg;*.bmp;*.gif;*.jpeg"));
    EXPECT_EQ(d.lblNbrPics()->text(), u("1"));
    // The missing "silhouette_absent.jpg" of a new board is replaced by the program folder's
    // "absent.jpg"; the file holds it once the dialog closes.
    d.reject();
    EXPECT_EQ(readSearchPic(b.reread(), SearchPic::pathTag(2)), b.programFolder() + u("absent.jpg"));
    EXPECT_EQ(readSearchPic(b.reread(), SearchPic::DrivePicDefault) + u("/"), b.dataFolder());
}

TEST(SearchPicDialog, ReopeningShowsEverySettingAsLeftAndTheFileHoldsThem)
{
    PhotoBoard b({{u("Moreau"), u("Luc"), u("6A")}});
    fixture::touch(b.photoFolder() + u("IMG_1.gif"));
    fixture::touch(b.photoFolder() + u("sub/IMG_2.gif"));
    MsgBoxResponder boxes;
    {
        FrmSearchPic d(contextOf(b));
        d.folders()->setPath(b.photoFolder());
        d.optSearch(1)->setChecked(true);
        d.chkDirectories()->setChecked(false);
        d.chkSortedOrder()->setChecked(true);
        d.chkExt(0)->setChecked(false);
        d.chkExt(1)->setChecked(false);
        d.txtPrefFilePic()->setText(u("  IMG"));
        d.chkRefPhoto()->setChecked(false);
        d.cboCarSepar()->setCurrentIndex(6);
        d.txtCarSepar()->setText(u(" # "));
        d.chkCritere(0)->setChecked(true);
        d.chkCritere(1)->setChecked(true);
        d.sldSensibilite()->setValue(2);
        d.chkPhoto(1)->setChecked(true);
        d.cboCol(1)->setCurrentIndex(3);
        emit d.cboCol(1)->activated(3);
        d.txtCol(1)->setText(u("F "));
        d.sstPref()->setCurrentIndex(1);
        EXPECT_TRUE(d.chkCassePrefixe()->isEnabled());
        EXPECT_EQ(d.flbPatternText(), u("IMG*.xxx;IMG*.gif"));
        EXPECT_TRUE(d.flbPIC()->isVisibleTo(&d));
        EXPECT_EQ(d.lblNbrPics()->text(), u("1")); // the folder alone
        d.reject(); // closing stores the slider's value, as its losing the focus does
    }
    EXPECT_EQ(LireINI(b.iniPath(), u("Options"), u("Pref Tab start")), u("1"));
    const QDomDocument onDisk = b.reread();
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::TypeSearch), u("1"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::PrefixeFile), u("IMG"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::CarSeparation), u("#"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::ExtJPEG), u("0"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::SearchDir), u("0"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::columnTag(1)), u("3"));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::tagText(1)), u("F "));
    EXPECT_EQ(readSearchPic(onDisk, SearchPic::DrivePicDefault) + u("/"), b.photoFolder());

    FrmSearchPic again(contextOf(b));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(again.folders()->path() + u("/"), b.photoFolder());
    EXPECT_TRUE(again.optSearch(1)->isChecked());
    EXPECT_TRUE(again.fraCritere()->isHidden());
    EXPECT_FALSE(again.chkDirectories()->isChecked());
    EXPECT_TRUE(again.chkSortedOrder()->isChecked());
    EXPECT_FALSE(again.chkExt(0)->isChecked());
    EXPECT_FALSE(again.chkExt(1)->isChecked());
    EXPECT_TRUE(again.chkExt(2)->isChecked());
    EXPECT_EQ(again.txtPrefFilePic()->text(), u("IMG"));
    EXPECT_FALSE(again.chkRefPhoto()->isChecked());
    EXPECT_EQ(again.cboCarSepar()->currentIndex(), 6);
    EXPECT_EQ(again.txtCarSepar()->text(), u("#"));
    EXPECT_TRUE(again.txtCarSepar()->isEnabled());
    EXPECT_TRUE(again.chkCritere(0)->isChecked());
    EXPECT_TRUE(again.chkCritere(1)->isChecked());
    EXPECT_EQ(again.sldSensibilite()->value(), 2);
    EXPECT_TRUE(again.chkPhoto(1)->isChecked());
    EXPECT_EQ(again.cboCol(1)->currentIndex(), 3);
    EXPECT_EQ(again.txtCol(1)->text(), u("F "));
    EXPECT_EQ(again.sstPref()->currentIndex(), 1);
    EXPECT_EQ(again.flbPatternText(), u("IMG*.xxx;IMG*.gif"));
    // The options value the searches get.
    const SearchPicOptions o = again.options();
    EXPECT_EQ(o.separator, u("#"));
    EXPECT_EQ(o.precision, 2);
    EXPECT_FALSE(o.erase);
    EXPECT_EQ(o.profiles[1].listIndex, 3);
    ASSERT_EQ(o.files.size(), 1);
    EXPECT_EQ(o.files[0].path(), b.photoFolder() + u("IMG_1.gif"));
    again.reject();
}

TEST(SearchPicDialog, SeparatorEntries)
{
    PhotoBoard b({});
    writeSearchPic(b.board.DocXML(), SearchPic::CarSeparation, u("."));
    FrmSearchPic d(contextOf(b));
    EXPECT_EQ(d.cboCarSepar()->currentIndex(), 1);
    EXPECT_EQ(d.txtCarSepar()->text(), u("."));
    EXPECT_FALSE(d.txtCarSepar()->isEnabled());
    d.cboCarSepar()->setCurrentIndex(0);
    EXPECT_EQ(readSearchPic(b.board.DocXML(), SearchPic::CarSeparation), QString());
    d.cboCarSepar()->setCurrentIndex(4);
    EXPECT_EQ(readSearchPic(b.board.DocXML(), SearchPic::CarSeparation), u("_"));
    d.txtPrefFilePic()->setText(u("   "));
    EXPECT_FALSE(d.chkCassePrefixe()->isEnabled());
    EXPECT_EQ(readSearchPic(b.board.DocXML(), SearchPic::PrefixeFile), QString());
    d.reject();
}

TEST(SearchPicDialog, AFaultySettingIsToldAndTheRestStillLoads)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    fixture::touch(b.photoFolder() + u("moreau_luc.jpg"));
    QDomDocument &doc = b.board.DocXML();
    writeSearchPic(doc, SearchPic::DrivePicDefault, b.photoFolder());
    writeSearchPic(doc, SearchPic::columnTag(1), u("12")); // a column deleted since
    writeSearchPic(doc, SearchPic::Sensibility, u("3"));
    writeSearchPic(doc, SearchPic::checkedTag(2), u("1"));
    writeSearchPic(doc, SearchPic::CarSeparation, u("_"));
    MsgBoxResponder boxes;
    FrmSearchPic d(contextOf(b));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, u("Ombrix - Erreur d'exécution")) << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Erreur n°380 dans la procédure form_Load de la feuille frmSearchPic\n"
                                                   "à la ligne 16 : ")));
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(u("Chemin Acces : ") + b.photoFolder()));
    // The column takes the empty entry; every other step ran, the listing included, so that a search
    // started now finds the folder's photos instead of erasing every path for nothing.
    EXPECT_EQ(d.cboCol(1)->currentIndex(), 0);
    EXPECT_EQ(d.sldSensibilite()->value(), 3);
    EXPECT_TRUE(d.chkPhoto(2)->isChecked());
    EXPECT_EQ(d.lstPIC_DIR(0)->count(), 1);
    d.cmdStart()->click();
    EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("moreau_luc.jpg"));
    EXPECT_EQ(persons::personCell(persons::personElements(b.reread())[0], 4), b.photoFolder() + u("moreau_luc.jpg"));
}

// A board without its photo-search settings (or without some of them) opens the dialog with the
// values of a new board, made once and saved; no error box.
TEST(SearchPicDialog, MissingSettingsAreMadeOnceAndTheDialogOpensWithoutABox)
{
    for (const char *missing : {"SEARCH_PIC", "Sensibility", "Path_PhotoDefaut_Woman", "Files_sorted"}) {
        SCOPED_TRACE(missing);
        PhotoBoard b({{u("Moreau"), u("Luc")}});
        QDomDocument &doc = b.board.DocXML();
        QDomElement gone = xmlElement(doc, u(missing));
        ASSERT_FALSE(gone.isNull());
        gone.parentNode().removeChild(gone);
        for (int time = 0; time < 2; ++time) {
            MsgBoxResponder boxes;
            FrmSearchPic d(contextOf(b));
            EXPECT_TRUE(boxes.boxes().isEmpty()) << (boxes.boxes().isEmpty() ? "" : boxes.boxes()[0].text.toStdString());
            EXPECT_EQ(d.sldSensibilite()->value(), 4);
            EXPECT_FALSE(d.chkSortedOrder()->isChecked());
            d.reject();
            EXPECT_EQ(xmlCount(b.board.DocXML(), u(missing)), 1) << "opening " << time + 1;
        }
        EXPECT_EQ(xmlCount(b.reread(), u(missing)), 1) << "saved";
        EXPECT_TRUE(FileExists(readSearchPic(b.reread(), SearchPic::pathTag(1)))) << "a default photo that exists";
    }
}

TEST(SearchPicDialog, SubFoldersSortedListFeedsTheSearch)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}});
    // Two files that fit him equally well: the one the list gives first is his.
    fixture::touch(b.photoFolder() + u("z/moreau_luc.jpg"));
    fixture::touch(b.photoFolder() + u("a/moreau_luc.gif"));
    writeSearchPic(b.board.DocXML(), SearchPic::DrivePicDefault, b.photoFolder());
    writeSearchPic(b.board.DocXML(), SearchPic::CarSeparation, u("_"));
    FrmSearchPic d(contextOf(b));
    // Finding order: the ".jpg" pass first; sorted order: by name.
    EXPECT_EQ(d.options().files.value(0).name, u("moreau_luc.jpg"));
    d.chkSortedOrder()->setChecked(true);
    EXPECT_TRUE(d.lstPIC_DIR(1)->isVisibleTo(&d));
    EXPECT_FALSE(d.lstPIC_DIR(0)->isVisibleTo(&d));
    EXPECT_EQ(d.lstPIC_DIR(1)->item(0)->text(), u("moreau_luc.gif"));
    EXPECT_EQ(d.options().files.value(0).name, u("moreau_luc.gif"));
    d.cmdStart()->click();
    EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("a/moreau_luc.gif"));
}

// Three pupils of one name and first name in three classes (a class list appended to the board), one
// photo file of that name and one of another pupil: the search cannot tell whose face the first is, so
// it gives it to none of the three, whose references stay as they were (the old references erased, as
// the dialog does by default, but theirs); the end names the file and the three, and the pupil who
// got her photo is counted.
TEST(SearchPicDialog, OnePhotoForThreePupilsOfOneNameGoesToNone)
{
    PhotoBoard b({{u("Martin"), u("Léa"), u("6A")}, {u("Bernard"), u("Zoé"), u("5A")}, {u("Martin"), u("Léa"), u("5B")},
                  {u("Martin"), u("Léa"), u("4C"), u(""), u("/anciennes/lea4c.jpg")}});
    fixture::touch(b.photoFolder() + u("Martin_Lea.jpg"));
    fixture::touch(b.photoFolder() + u("bernard_zoe.jpg"));
    writeSearchPic(b.board.DocXML(), SearchPic::DrivePicDefault, b.photoFolder());
    writeSearchPic(b.board.DocXML(), SearchPic::CarSeparation, u("_"));
    MsgBoxResponder boxes;
    FrmSearchPic d(contextOf(b));
    ASSERT_TRUE(d.options().erase);
    d.cmdStart()->click();
    QApplication::processEvents();
    EXPECT_EQ(b.grid.TextMatrix(1, 4), QString());
    EXPECT_EQ(b.grid.TextMatrix(2, 4), b.photoFolder() + u("bernard_zoe.jpg"));
    EXPECT_EQ(b.grid.TextMatrix(3, 4), QString());
    EXPECT_EQ(b.grid.TextMatrix(4, 4), u("/anciennes/lea4c.jpg"));
    QStringList onDisk;
    for (const QDomElement &p : persons::personElements(b.reread()))
        onDisk << persons::personCell(p, 2) + u(" ") + persons::personCell(p, 4);
    EXPECT_EQ(onDisk, (QStringList{u("6A "), u("5A ") + b.photoFolder() + u("bernard_zoe.jpg"), u("5B "),
                                   u("4C /anciennes/lea4c.jpg")}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Recherche des photographies"));
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Fin de la recherche des photographies.\n\n1 personne a reçu une photographie.\n"
                "Aucune ancienne référence n'a été effacée.\n\n"
                "Une photographie est trouvée par le nom de la personne : quand le nom d'un fichier convient aussi "
                "bien à plusieurs personnes (mêmes nom et prénom, par exemple), la recherche ne peut pas savoir de "
                "qui est la photographie, et elle ne l'a donnée à aucune d'elles. La référence de photographie de "
                "celles qui n'ont pas reçu d'autre fichier n'a pas été modifiée.\n\n"
                "Le fichier ")
                  + b.photoFolder()
                  + u("Martin_Lea.jpg convient à :\nLéa MARTIN (ligne 1)\nLéa MARTIN (ligne 3)\nLéa MARTIN (ligne 4)\n\n"
                      "Vous pouvez leur choisir leur photographie une par une (menu Photos > Sélection et retouche "
                      "individuelles)."));
}

// The end of the search is said once: the search by name ends with its box (what it found), and a
// screen reader is told nothing more after it; the search in file order ends without a box, and a
// screen reader is told of its end.
TEST(SearchPicDialog, TheEndOfTheSearchIsToldOnce)
{
    for (const bool byName : {true, false}) {
        SCOPED_TRACE(byName ? "by the name" : "in file order");
        PhotoBoard b({{u("Moreau"), u("Luc")}});
        fixture::touch(b.photoFolder() + u("moreau_luc.jpg"));
        writeSearchPic(b.board.DocXML(), SearchPic::DrivePicDefault, b.photoFolder());
        writeSearchPic(b.board.DocXML(), SearchPic::CarSeparation, u("_"));
        FrmSearchPic d(contextOf(b));
        d.optSearch(byName ? 0 : 1)->setChecked(true);
        MsgBoxResponder boxes;
        test::HeardEvents heard;
        d.cmdStart()->click();
        QApplication::processEvents(); // no window to give the focus back to: told at once
        EXPECT_EQ(b.grid.TextMatrix(1, 4), b.photoFolder() + u("moreau_luc.jpg"));
        EXPECT_EQ(boxes.boxes().size(), byName ? 1 : 0);
        EXPECT_EQ(heard.announced.count(u("Recherche des photos terminée")), byName ? 0 : 1)
            << qPrintable(heard.announced.join(u(" | ")));
    }
}

TEST(SearchPicDialog, FitsASmallScreenWithItsTextsWhole)
{
    PhotoBoard b({});
    FrmSearchPic d(contextOf(b));
    d.show();
    QApplication::processEvents();
    const QSize least = d.minimumSizeHint();
    EXPECT_LE(least.width(), test::smallScreen().width());
    EXPECT_LE(least.height(), test::smallScreen().height());
    for (int i = 0; i < 2; ++i) {
        d.sstPref()->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(test::cutTexts(&d), QStringList()) << i;
    }
    d.reject();
}

// While a search runs, the keys typed on the main window are refused: none of them comes once the
// search is over. A window that comes up during the search (one of its questions) still hears the
// user.
TEST(SearchPicDialog, MainWindowKeysAreRefusedWhileASearchRuns)
{
    PhotoBoard b({{u("Moreau"), u("Luc")}, {u("Petit"), u("Zoé")}, {u("Durand"), u("Paul")}});
    fixture::touch(b.dataFolder() + u("moreau_luc.jpg"));
    QWidget main;
    auto *edit = new QLineEdit(&main);
    main.show();
    QApplication::processEvents();
    SearchPicContext c = contextOf(b);
    c.mainWindow = &main;
    FrmSearchPic d(c);
    d.cboCarSepar()->setCurrentIndex(4); // "un underscore"
    // The window's loop takes its turns, as it does with the live progress window.
    testsupport::LoopingProgressWindow looping;
    setProgressWindow(&looping);
    QString typedDuring = u("?"), otherTyped;
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(edit, u("abc"));
        QWidget other;
        auto *otherEdit = new QLineEdit(&other);
        other.show();
        QTest::keyClicks(otherEdit, u("xyz"));
        otherTyped = otherEdit->text();
        typedDuring = edit->text();
    });
    d.cmdStart()->click();
    setProgressWindow(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(typedDuring.isEmpty()) << typedDuring.toStdString();
    EXPECT_EQ(otherTyped, u("xyz"));
    EXPECT_TRUE(edit->text().isEmpty()) << "kept for the end of the search: " << edit->text().toStdString();
    int moreau = -1;
    for (int r = 1; r < b.grid.Rows(); ++r)
        if (b.grid.TextMatrix(r, 0) == u("Moreau"))
            moreau = r;
    ASSERT_GT(moreau, 0);
    EXPECT_EQ(b.grid.TextMatrix(moreau, 4), b.dataFolder() + u("moreau_luc.jpg"));
    QTest::keyClicks(edit, u("de"));
    EXPECT_EQ(edit->text(), u("de"));
}

TEST(SearchPicDialog, F1OpensItsHelpTopicFromAnyControl)
{
    PhotoBoard b({});
    FrmSearchPic d(contextOf(b));
    d.show();
    ShellResponder shell;
    QTest::keyClick(d.txtPrefFilePic(), Qt::Key_F1);
    QTest::keyClick(d.sldSensibilite(), Qt::Key_F1);
    ASSERT_EQ(shell.opened().size(), 2);
    EXPECT_TRUE(shell.opened()[0].toString().endsWith(u("2700.htm")));
    EXPECT_TRUE(shell.opened()[1].toString().endsWith(u("2700.htm")));
    d.reject();
}
