// The webcam window on a camera serving generated frames: the walk, the files and the person records,
// the closing question and the photo search, the still that does not come, the folder that refuses the
// file, the source and format choices and the folder buttons.
#include "CaptureWindowFixture.h"
#include "PrivateMounts.h"

#include "photos/picture/DIBSection.h"
#include "photos/picture/JpegWriter.h"
#include "photos/capture/forms/FrmWebcam.h"
#include "photos/search/PhotoSearch.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/capture/VideoCapture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::photos::capture;
using ombrix::capture::VideoCaptureResponder;

namespace {
QByteArray jpegOf(const QImage &img, int quality)
{
    photo::cDIBSection s;
    s.CreateFromPicture(img);
    return photo::encodeJpeg(s, quality);
}
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WebcamTest : public CaptureWindowTest {
public:
    void SetUp() override
    {
        CaptureWindowTest::SetUp();
        EcrireINI(context.iniPath, u("File"), webcamKey(), photos);
        ombrix::capture::setStillTimeoutMs(50);
    }
    void TearDown() override { ombrix::capture::setStillTimeoutMs(5000); }
    VideoCaptureResponder camera;
};
} // namespace

TEST_F(WebcamTest, AutomaticWalkSavesEachPersonRecordsTheFileAndSearchesAtClosing)
{
    auto window = std::make_unique<FrmWebcam>(context);
    ASSERT_TRUE(window->loaded());
    window->show();
    EXPECT_EQ(window->windowTitle(), u("Capture de photos à partir d'une webcam"));
    EXPECT_EQ(window->folder(), photos);
    ASSERT_EQ(window->cboPersonne->count(), 3);
    EXPECT_EQ(window->cboPersonne->itemText(2), u("LOREM") + QChar(0xA0) + u("Ébène"));
    EXPECT_EQ(window->txtSave[0]->text(), u("DOLOR"));
    EXPECT_EQ(window->sldCompression->value(), 60);
    EXPECT_EQ(window->capturePreview->size(), QSize(340, 255));

    window->cboPersonne_Click(1);
    window->cmdTakePicture->click();
    // "IPSUM Arc.jpg": frame 0 as a JPEG of quality 60; the record's Col4; the next person.
    const QString ipsum = photo(u("IPSUM Arc.jpg"));
    EXPECT_EQ(bytesOf(ipsum), jpegOf(VideoCaptureResponder::gradientFrame(0), 60));
    EXPECT_EQ(col4(1), ipsum);
    EXPECT_EQ(cell(2, 4), QString()); // the grid is not changed by the photo
    EXPECT_EQ(window->cboPersonne->currentIndex(), 2);
    EXPECT_EQ(window->txtSave[0]->text(), u("LOREM"));
    EXPECT_EQ(window->txtSave[1]->text(), u("Ébène"));

    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The last person: the end of the list is told, then again at every further photo, whose file
    // replaces the last person's.
    window->cmdTakePicture->click();
    const QString lorem = photo(u("LOREM Ebene.jpg"));
    EXPECT_EQ(col4(2), lorem);
    const QString end = u("Vous êtes arrivés à la fin de votre liste de personnes.");
    EXPECT_EQ(texts(boxes.boxes()), QStringList{end});
    window->sldCompression->setValue(1);
    window->cmdTakePicture->click();
    EXPECT_EQ(texts(boxes.boxes()), (QStringList{end, end}));
    EXPECT_EQ(bytesOf(lorem), jpegOf(VideoCaptureResponder::gradientFrame(2), 100));
    EXPECT_EQ(window->txtSave[0]->text(), u("LOREM"));
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), (QStringList{u("IPSUM Arc.jpg"), u("LOREM Ebene.jpg")}));
    EXPECT_FALSE(window->still().isNull());

    boxes.clear();
    boxes.queue(vbYes);
    window->close();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, u("Souhaitez-vous affecter maintenant aux personnes de la grille les photos prises ?"));
    EXPECT_EQ(boxes.boxes()[0].style, vbYesNo | vbQuestion);
    // The search then says what it did: two persons given a photo, none of the others cleared.
    EXPECT_EQ(boxes.boxes()[1].text, photos::searchEndText(2, 0, true));
    // The search gave the two photos to their persons and left the third one's photo alone.
    EXPECT_EQ(cell(2, 4), ipsum);
    EXPECT_EQ(cell(3, 4), lorem);
    EXPECT_EQ(cell(1, 4), u("/anciennes/dolor.jpg"));
    EXPECT_EQ(col4(0), u("/anciennes/dolor.jpg"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(LireINI(context.iniPath, u("File"), webcamKey()), photos);
}

// Two pupils of one name and first name, in two classes: each photo is her own file and goes to her
// own record; a retake of the second replaces her own photo, never the first's; the search at closing
// gives each row the photo taken for it, and the board file holds them so.
TEST_F(WebcamTest, TwoPersonsOfOneNameEachKeepTheirOwnPhoto)
{
    setPeople({{u("Martin"), u("Paul"), QString(), u("6A")}, {u("Martin"), u("Paul"), QString(), u("5B")},
               {u("Dupont"), u("Tom"), QString(), u("6A")}});
    FrmWebcam window(context);
    window.show();
    window.cmdTakePicture->click(); // the 6A pupil, frame 0
    window.cmdTakePicture->click(); // the 5B pupil, frame 1
    const QString first = photo(u("MARTIN Paul.jpg")), second = photo(u("MARTIN Paul (2).jpg"));
    EXPECT_EQ(bytesOf(first), jpegOf(VideoCaptureResponder::gradientFrame(0), 60));
    EXPECT_EQ(bytesOf(second), jpegOf(VideoCaptureResponder::gradientFrame(1), 60));
    EXPECT_EQ(col4(0), first);
    EXPECT_EQ(col4(1), second);
    // The 5B pupil again, chosen in manual mode: her own photo is replaced, the 6A pupil's stays.
    window.optSave[0]->click();
    window.cboPersonne->setCurrentIndex(1);
    emit window.cboPersonne->activated(1);
    window.optSave[1]->click(); // back to automatic mode: the walk stays on the entry shown
    EXPECT_EQ(window.walk().index(), 1);
    window.cmdTakePicture->click(); // frame 2
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), (QStringList{u("MARTIN Paul (2).jpg"), u("MARTIN Paul.jpg")}));
    EXPECT_EQ(bytesOf(first), jpegOf(VideoCaptureResponder::gradientFrame(0), 60));
    EXPECT_EQ(bytesOf(second), jpegOf(VideoCaptureResponder::gradientFrame(2), 60));
    EXPECT_EQ(window.txtSave[0]->text(), u("DUPONT"));

    boxes.clear();
    boxes.queue(vbYes);
    window.close();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[1].text, photos::searchEndText(2, 0, true));
    EXPECT_EQ(cell(1, 4), first);
    EXPECT_EQ(cell(2, 4), second);
    EXPECT_EQ(classesAndPhotos(), (QStringList{u("6A <photos>/MARTIN Paul.jpg"), u("5B <photos>/MARTIN Paul (2).jpg"),
                                               u("6A ")}));
}

TEST_F(WebcamTest, ThePersonListTellsPersonsOfOneNameApart)
{
    setPeople({{u("Martin"), u("Léa"), QString(), u("6A")}, {u("Martin"), u("Léa"), QString(), u("5B")},
               {u("Martin"), u("Léa"), QString(), u("4C")}, {u("Dupont"), u("Tom"), QString(), u("6A")}});
    FrmWebcam window(context);
    window.show();
    QStringList items;
    for (int i = 0; i < window.cboPersonne->count(); ++i)
        items << window.cboPersonne->itemText(i);
    const QChar nbsp(0xA0);
    EXPECT_EQ(items, QStringList({u("MARTIN") + nbsp + u("Léa (6A)"), u("MARTIN") + nbsp + u("Léa (5B)"),
                                  u("MARTIN") + nbsp + u("Léa (4C)"), u("DUPONT") + nbsp + u("Tom")}));
    // The 5B pupil chosen in the list: the name boxes hold her name alone, and her photo is hers.
    window.cboPersonne->setCurrentIndex(1);
    emit window.cboPersonne->activated(1);
    EXPECT_EQ(window.txtSave[0]->text(), u("MARTIN"));
    EXPECT_EQ(window.txtSave[1]->text(), u("Léa"));
    window.cmdTakePicture->click();
    EXPECT_EQ(col4(1), photo(u("MARTIN Lea.jpg")));
    EXPECT_EQ(col4(0), QString());
    boxes.queue(vbNo);
    window.close();
}

TEST_F(WebcamTest, ClosingWithoutAPhotoAsksNothingAndNoLeavesTheGridAlone)
{
    {
        FrmWebcam window(context);
        window.show();
        window.close();
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
    FrmWebcam window(context);
    window.show();
    window.cmdTakePicture_Click();
    boxes.queue(vbNo);
    window.close();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(cell(1, 4), u("/anciennes/dolor.jpg"));
    EXPECT_EQ(col4(0), photo(u("DOLOR Sit.jpg"))); // written by the photo, saved with the board's next save
    EXPECT_EQ(saves, 0);
}

TEST_F(WebcamTest, ManualModeKeepsThePersonAndNamesStayInTheFolder)
{
    FrmWebcam window(context);
    window.show();
    window.optSave[0]->click();
    window.cboPersonne->setEditText(u("XY"));
    EXPECT_EQ(window.txtSave[0]->text(), QString());
    EXPECT_EQ(window.txtSave[1]->text(), QString());
    window.cmdTakePicture_Click();
    EXPECT_EQ(texts(boxes.boxes()), QStringList{u("Veuillez saisir un nom avant de prendre la photo.")});
    EXPECT_EQ(camera.requested(), 0);

    boxes.clear();
    setText(window.txtSave[0], u("../x"));
    window.cmdTakePicture_Click();
    setText(window.txtSave[0], u("/"));
    window.cmdTakePicture_Click();
    EXPECT_EQ(boxes.boxes().size(), 1); // "/" leaves no name
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("ne peut pas servir de nom de fichier")));
    EXPECT_EQ(allFiles(), (QStringList{u("Config_Ombrix.ini"), u("photos/..x.jpg")}));
    // A name typed for a person of the list still finds the record.
    setText(window.txtSave[0], u("ipsum"));
    setText(window.txtSave[1], u("ARC"));
    window.cmdTakePicture_Click();
    EXPECT_EQ(col4(1), photo(u("ipsum ARC.jpg")));
    EXPECT_EQ(window.txtSave[0]->text(), u("ipsum"));
    window.close();
}

TEST_F(WebcamTest, AStillThatDoesNotComeIsToldAndTheWalkStays)
{
    FrmWebcam window(context);
    window.show();
    camera.setMode(VideoCaptureResponder::NeverDelivers);
    window.cmdTakePicture_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("La caméra n'a fourni aucune image dans les 0,05 secondes.")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[0].style, vbCritical);
    EXPECT_EQ(window.cboPersonne->currentIndex(), 0);
    EXPECT_EQ(window.txtSave[0]->text(), u("DOLOR"));

    // The device fails: its text in the message and in the status bar; then it works again.
    boxes.clear();
    camera.setMode(VideoCaptureResponder::Frames);
    camera.failAfter(camera.requested(), u("Périphérique débranché"));
    window.cmdTakePicture_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("Périphérique débranché")));
    EXPECT_EQ(window.stbWebcam->currentMessage(), u("Périphérique débranché"));
    EXPECT_EQ(window.txtSave[0]->text(), u("DOLOR"));
    EXPECT_TRUE(QDir(photos).entryList(QDir::Files).isEmpty());
    camera.failAfter(-1, QString());
    window.cmdTakePicture_Click();
    EXPECT_TRUE(QFile::exists(photo(u("DOLOR Sit.jpg"))));
    EXPECT_EQ(window.txtSave[0]->text(), u("IPSUM"));
    boxes.queue(vbNo);
    window.close();
}

TEST_F(WebcamTest, AFolderThatRefusesTheFileGivesTheStepMessage)
{
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    FrmWebcam window(context);
    window.show();
    ASSERT_TRUE(mounts.makeReadOnly(photos)) << mounts.why().toStdString();
    window.cmdTakePicture_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString text = boxes.boxes()[0].text;
    EXPECT_TRUE(text.startsWith(u("Erreur n°75 ("))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("à la ligne 7 du module frmWebcam.\nChemin d'acés : ") + photos
                              + u("\nNom fichier : ") + photo(u("DOLOR Sit.jpg"))))
        << text.toStdString();
    EXPECT_EQ(window.txtSave[0]->text(), u("DOLOR"));
    EXPECT_EQ(col4(0), u("/anciennes/dolor.jpg"));

    // A full folder: the same message, no file left behind.
    boxes.clear();
    const QString small = scratch.filePath(u("petit"));
    QDir().mkpath(small);
    ASSERT_TRUE(mounts.mountSmallTmpfs(small, 8192)) << mounts.why().toStdString();
    camera.setGenerator([](int) { return VideoCaptureResponder::gradientFrame(0, QSize(1600, 1200)); });
    window.setFolder(small);
    window.sldCompression->setValue(90);
    window.cmdTakePicture_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("à la ligne 7 du module frmWebcam."))) << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(QDir(small).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(window.txtSave[0]->text(), u("DOLOR"));
    window.setFolder(photos);
    window.close();
}

TEST_F(WebcamTest, SourceAndFormatAreChosenFromLists)
{
    FrmWebcam window(context);
    window.show();
    ListChoiceResponder choices;
    choices.queue(1);
    window.cmdFormatSource->click();
    EXPECT_EQ(window.capturePreview->size(), QSize(340, 191));
    choices.queue(1);
    window.cmdSource->click();
    ASSERT_EQ(choices.requests().size(), 2);
    EXPECT_EQ(choices.requests()[1].entries, (QStringList{u("Caméra de test"), u("Seconde caméra de test")}));
    EXPECT_EQ(window.stbWebcam->currentMessage(), u("Caméra : Seconde caméra de test"));
    window.close();
}

TEST_F(WebcamTest, NoCameraShowsTheMessageAndNoWindow)
{
    camera.setMode(VideoCaptureResponder::NoCamera);
    showWebcamWindow(nullptr, context);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Aucune caméra n'a été détectée.\nVeuillez vérifier qu'une caméra prise en charge "
                                       "est correctement\ninstallée, et connectée."));
    EXPECT_EQ(boxes.boxes()[0].style, vbCritical);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(LireINI(context.iniPath, u("File"), webcamKey()), photos); // nothing written
}

TEST_F(WebcamTest, FolderButtonsRefuseProtectedFoldersAndTellFailures)
{
    FrmWebcam window(context);
    window.show();
    InputBoxResponder names;
    // A name leading outside the folder is refused; a plain one is made and opened.
    names.queue(u("../dehors"));
    window.cmdNewDir_Click();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(u("dehors"))));
    EXPECT_EQ(window.folder(), photos);
    names.queue(u("Classe"));
    window.cmdNewDir_Click();
    const QString classe = photos + u("/Classe");
    EXPECT_EQ(window.folder(), classe);

    // The data folder, the home folder and "/" are never deleted.
    for (const QString &f : {data, QDir::homePath(), u("/")}) {
        boxes.clear();
        window.setFolder(f);
        window.cmdKillDir_Click();
        ASSERT_EQ(boxes.boxes().size(), 1) << f.toStdString();
        EXPECT_TRUE(boxes.boxes()[0].text.contains(u("ne peut pas être supprimé"))) << f.toStdString();
        EXPECT_TRUE(QFileInfo(f).isDir());
    }

    // A folder whose sub-folder holds a file: the question, then the whole folder goes.
    QDir().mkpath(classe + u("/sous"));
    QFile file(classe + u("/sous/a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window.setFolder(classe);
    EXPECT_EQ(window.folderTree(), QStringList{u("a.jpg")});
    boxes.clear();
    boxes.queue(vbNo);
    window.cmdKillDir_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le dossier :\n") + classe
                                         + u("\n contient des fichiers.\nVoulez-vous tout de même supprimer ce dossier ?\n"
                                             "ATTENTION ! cette action est irréversible."));
    EXPECT_EQ(boxes.boxes()[0].title, u("Ombrix - Suppression dossier"));
    EXPECT_TRUE(QFileInfo::exists(classe + u("/sous/a.jpg")));
    boxes.queue(vbYes);
    window.cmdKillDir_Click();
    EXPECT_FALSE(QFileInfo::exists(classe));
    EXPECT_EQ(window.folder(), photos);
    window.close();
}
