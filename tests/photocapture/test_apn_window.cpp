// The camera and scanner import window on a fake scanner: automatic acquisitions turned and saved for
// the next persons, manual acquisitions turned with the buttons and saved, the end of the list, the
// photo search at closing after any photo written (the board file saved then), the retouch question,
// and the failures of the device and of the folder.
#include "CaptureWindowFixture.h"
#include "HeardEvents.h"
#include "PrivateMounts.h"

#include "photos/capture/forms/FrmAPN.h"
#include "photos/search/PhotoSearch.h"
#include "platform/capture/FakeScannerSource.h"

#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTest>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::photos::capture;
using ombrix::capture::FakeScannerSource;

namespace {
// A picture whose four quarters have their own colours, so that a turn shows in a saved JPEG.
QImage quarters(int w = 80, int h = 60)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                         : (y < h / 2 ? qRgb(0, 255, 0) : qRgb(255, 255, 0)));
    return img;
}
bool near(QColor a, QColor b) { return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40; }

class APNTest : public CaptureWindowTest {
public:
    void SetUp() override
    {
        CaptureWindowTest::SetUp();
        EcrireINI(context.iniPath, u("File"), cameraKey(), photos);
        fake = std::make_shared<FakeScannerSource>();
        use = std::make_unique<ombrix::capture::ScopedScannerSource>(fake);
    }
    void TearDown() override { use.reset(); }
    std::shared_ptr<FakeScannerSource> fake;
    std::unique_ptr<ombrix::capture::ScopedScannerSource> use;
};
} // namespace

TEST_F(APNTest, AutomaticAcquisitionTurnsAndSavesForTheNextPersonsThenSearchesAtClosing)
{
    fake->setImages({quarters(), quarters(), quarters()});
    FrmAPN window(context);
    window.show();
    EXPECT_EQ(window.windowTitle(), u("Téléchargeur de photos à partir d'un appareil photo numérique"));
    EXPECT_EQ(window.sldCompression->value(), 0);
    EXPECT_TRUE(window.fraPreview[1]->isVisible());
    EXPECT_FALSE(window.fraPreview[0]->isVisible());
    window.optSave[1]->click();
    EXPECT_FALSE(window.cmdSave->isEnabled());
    window.optRot[0]->setChecked(true); // "à gauche"
    window.sldCompression->setValue(10);
    boxes.queue(vbOK);
    boxes.queue(vbNo);
    window.cmdTakePicture->click();
    EXPECT_EQ(texts(boxes.boxes()), (QStringList{u("Vous êtes arrivés à la fin de votre liste de personnes."),
                                                 u("Le chargement et la sauvegarde des photos sélectionnées sont terminés.\n"
                                                   "Voulez-vous retoucher les images chargées ?")}));
    for (const char *name : {"DOLOR Sit.jpg", "IPSUM Arc.jpg", "LOREM Ebene.jpg"}) {
        const QImage saved(photo(u(name)));
        ASSERT_FALSE(saved.isNull()) << name;
        EXPECT_EQ(saved.size(), QSize(60, 80)) << name;
        // Turned to the left: the top-left red quarter is now at the bottom left.
        EXPECT_TRUE(near(saved.pixelColor(5, 75), Qt::red)) << name;
        EXPECT_EQ(QImageReader(photo(u(name))).format(), QByteArray("jpeg"));
    }
    EXPECT_EQ(window.pgbAPN->maximum(), 3);
    EXPECT_EQ(window.pgbAPN->value(), 3);
    EXPECT_FALSE(fake->isOpen());
    // The rotate buttons start again from the unturned image.
    EXPECT_EQ(window.currentImage().size(), QSize(80, 60));
    EXPECT_EQ(window.shownImage().size(), QSize(60, 80));
    // Each photo goes to its person's record; the search at closing gives them to their rows (the
    // first person's old photo replaced by the one just taken once the search's question says so)
    // and saves the board file.
    boxes.clear();
    boxes.queue(vbYes); // replace "/anciennes/dolor.jpg"
    boxes.queue(vbNo);  // not for every such case
    window.close();
    EXPECT_EQ(col4(0), photo(u("DOLOR Sit.jpg")));
    EXPECT_EQ(col4(1), photo(u("IPSUM Arc.jpg")));
    EXPECT_EQ(col4(2), photo(u("LOREM Ebene.jpg")));
    EXPECT_EQ(cell(1, 4), photo(u("DOLOR Sit.jpg")));
    EXPECT_EQ(cell(3, 4), photo(u("LOREM Ebene.jpg")));
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(boxes.boxes().size(), 3) << texts(boxes.boxes()).join(u("|")).toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Une référence de répertoire pour la photographie de sit DOLOR existe "
                                                   "déjà.")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[2].text, photos::searchEndText(3, 0, true));
    EXPECT_EQ(classesAndPhotos(), (QStringList{u(" <photos>/DOLOR Sit.jpg"), u(" <photos>/IPSUM Arc.jpg"),
                                               u(" <photos>/LOREM Ebene.jpg")}));
    EXPECT_EQ(LireINI(context.iniPath, u("File"), cameraKey()), photos);
}

// "Charger une photo" twice for one pupil in automatic mode (the second a retake that replaces the
// first): the board file holds nothing of it while the window is open, and holds his photo as soon
// as the window has closed; nobody else's photo changes.
TEST_F(APNTest, PhotosTakenForAPupilReachTheBoardFileWhenTheWindowCloses)
{
    ASSERT_TRUE(XmlDocument::save(doc, boardFile()));
    const QStringList before{u(" /anciennes/dolor.jpg"), u(" "), u(" ")};
    ASSERT_EQ(classesAndPhotos(), before);
    const QString ipsum = photo(u("IPSUM Arc.jpg"));
    FrmAPN window(context);
    window.show();
    for (const QSize size : {QSize(80, 60), QSize(20, 10)}) {
        fake->setImages({quarters(size.width(), size.height())});
        window.cboPersonne_Click(1);
        boxes.queue(vbNo); // no retouch
        QTest::mouseClick(window.cmdTakePicture, Qt::LeftButton);
        EXPECT_EQ(QImage(ipsum).size(), size);
        EXPECT_EQ(window.txtSave[0]->text(), u("LOREM")); // the walk moved on
        EXPECT_EQ(classesAndPhotos(), before) << "the window writes no board file while it is open";
    }
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList{u("IPSUM Arc.jpg")});
    boxes.clear();
    window.close();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, photos::searchEndText(1, 0, true));
    EXPECT_EQ(cell(2, 4), ipsum);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(classesAndPhotos(), (QStringList{u(" /anciennes/dolor.jpg"), u(" <photos>/IPSUM Arc.jpg"), u(" ")}));
}

// The list shows the names as the board holds them (the name in capitals): a compound first name
// keeps its capitals, and the photo's file and the board file follow.
TEST_F(APNTest, TheListShowsFirstNamesAsTheBoardHoldsThem)
{
    setPeople({{u("Bernard"), u("Lucas Pierre"), QString(), u("6A")}, {u("Roux"), u("Jean-Marc"), QString(), u("5B")}});
    ASSERT_TRUE(XmlDocument::save(doc, boardFile()));
    fake->setImages({quarters()});
    FrmAPN window(context);
    window.show();
    QStringList items;
    for (int i = 0; i < window.cboPersonne->count(); ++i)
        items << window.cboPersonne->itemText(i);
    const QChar nbsp(0xA0);
    EXPECT_EQ(items, (QStringList{u("BERNARD") + nbsp + u("Lucas Pierre"), u("ROUX") + nbsp + u("Jean-Marc")}));
    EXPECT_EQ(window.txtSave[1]->text(), u("Lucas Pierre"));
    boxes.queue(vbNo);
    QTest::mouseClick(window.cmdTakePicture, Qt::LeftButton);
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList{u("BERNARD Lucas Pierre.jpg")});
    EXPECT_EQ(classesAndPhotos(), (QStringList{u("6A "), u("5B ")}));
    window.close();
    EXPECT_EQ(classesAndPhotos(), (QStringList{u("6A <photos>/BERNARD Lucas Pierre.jpg"), u("5B ")}));
}

TEST_F(APNTest, ManualAcquisitionIsTurnedWithTheButtonsSavedAndSearchedAtClosing)
{
    fake->setImages({quarters()});
    FrmAPN window(context);
    window.show();
    window.optSave[0]->click();
    EXPECT_TRUE(window.cmdSave->isEnabled());
    EXPECT_TRUE(window.fraPreview[0]->isVisible());
    window.cboPersonne_Click(1);
    boxes.queue(vbNo);
    window.cmdTakePicture->click();
    EXPECT_EQ(texts(boxes.boxes()),
              QStringList{u("Le chargement des photos sélectionnées est terminé.\nVoulez-vous retoucher les images chargées ?")});
    EXPECT_TRUE(QDir(photos).entryList(QDir::Files).isEmpty());
    window.cmdRotDroite->click();
    window.cmdRotDroite->click();
    window.cmdSave->click();
    // Slider at 0: a JPEG of quality 100 under ".jpg", the picture a half turn.
    const QString ipsum = photo(u("IPSUM Arc.jpg"));
    const QImage saved(ipsum);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(QImageReader(ipsum).format(), QByteArray("jpeg"));
    EXPECT_TRUE(near(saved.pixelColor(75, 55), Qt::red));
    EXPECT_TRUE(near(saved.pixelColor(5, 5), Qt::yellow));
    EXPECT_TRUE(window.photosEnregistrees());
    // Manual mode: the walk stays.
    EXPECT_EQ(window.txtSave[0]->text(), u("IPSUM"));
    boxes.clear();
    window.close();
    // No question: the search runs at once, and its end box says that one person got a photo.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Fin de la recherche des photographies.")));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("1 personne a reçu une photographie.")));
    EXPECT_EQ(cell(2, 4), ipsum);
    EXPECT_EQ(cell(1, 4), u("/anciennes/dolor.jpg"));
    EXPECT_EQ(cell(3, 4), QString());
    EXPECT_EQ(saves, 1);
}

TEST_F(APNTest, SaveAndTurnWithoutAnImageOrAName)
{
    FrmAPN window(context);
    window.show();
    window.cmdRotGauche->click();
    EXPECT_EQ(texts(boxes.boxes()), QStringList{u("La rotation de l'image est impossible.\nAvez-vous bien chargé une image ?")});
    boxes.clear();
    setText(window.txtSave[0], u("  "));
    window.cmdSave->click();
    EXPECT_EQ(texts(boxes.boxes()), QStringList{u("Veuillez saisir un nom avant d'enregistrer la photo.")});
    // Without an image nothing is written, and in automatic mode the walk still moves on.
    boxes.clear();
    window.cboPersonne_Click(2);
    window.cmdSave->click();
    EXPECT_TRUE(QDir(photos).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(texts(boxes.boxes()), QStringList{u("Vous êtes arrivés à la fin de votre liste de personnes.")});
    EXPECT_FALSE(window.photosEnregistrees());
    window.close();
    EXPECT_EQ(saves, 0);
}

TEST_F(APNTest, TheEndOfTheListSavesAgainUnderTheLastPerson)
{
    fake->setImages({quarters(), quarters(20, 10)});
    FrmAPN window(context);
    window.show();
    window.cboPersonne_Click(2);
    boxes.queue(vbOK);
    boxes.queue(vbOK);
    boxes.queue(vbNo);
    window.cmdTakePicture_Click();
    EXPECT_EQ(texts(boxes.boxes()).first(), u("Vous êtes arrivés à la fin de votre liste de personnes."));
    EXPECT_EQ(texts(boxes.boxes()).count(u("Vous êtes arrivés à la fin de votre liste de personnes.")), 2);
    EXPECT_EQ(QImage(photo(u("LOREM Ebene.jpg"))).size(), QSize(20, 10));
    window.close();
}

TEST_F(APNTest, RetouchYesClosesTheWindowThenOpensThePhotoDialog)
{
    fake->setImages({quarters()});
    QTimer::singleShot(0, [this] {
        auto *w = qobject_cast<FrmAPN *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        boxes.queue(vbYes);
        w->cmdTakePicture_Click();
        if (QApplication::activeModalWidget() == w)
            w->close(); // the window should have closed itself
    });
    showAPNWindow(nullptr, context);
    EXPECT_EQ(retouches, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(APNTest, DeviceAndFolderFailuresAreToldAndTheWindowStaysUsable)
{
    fake->setImages({quarters(), quarters(), quarters()});
    fake->setFailAfter(1, u("Le chargeur de documents est bloqué."));
    FrmAPN window(context);
    window.show();
    boxes.queue(vbOK);
    boxes.queue(vbNo);
    window.cmdTakePicture_Click();
    QStringList t = texts(boxes.boxes());
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(t[0].contains(u("Le chargeur de documents est bloqué."))) << t[0].toStdString();
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList{u("DOLOR Sit.jpg")});
    EXPECT_EQ(window.txtSave[0]->text(), u("IPSUM"));
    EXPECT_TRUE(window.cmdTakePicture->isEnabled());

    fake->setFailAfter(-1, QString());
    fake->setOpenFails(true);
    boxes.clear();
    window.cmdTakePicture_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Impossible d'ouvrir la source de données.")));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Source TWAIN"));
    fake->setOpenFails(false);

    PrivateMounts mounts;
    if (!mounts.active()) {
        window.close();
        GTEST_SKIP() << mounts.why().toStdString();
    }
    ASSERT_TRUE(mounts.makeReadOnly(photos)) << mounts.why().toStdString();
    boxes.clear();
    window.cmdTakePicture_Click();
    t = texts(boxes.boxes());
    ASSERT_EQ(t.size(), 1); // the save failed: the acquisition stops without its question
    EXPECT_TRUE(t[0].startsWith(u("La sauvegarde a échoué ! disque plein ?\n") + photo(u("IPSUM Arc.jpg"))))
        << t[0].toStdString();
    EXPECT_EQ(window.txtSave[0]->text(), u("IPSUM"));
    EXPECT_FALSE(fake->isOpen());
    window.close();
}

TEST_F(APNTest, SourceButtonSaysSoWhenNoDeviceIsFound)
{
    ombrix::capture::ScannerDialogResponder dialogs;
    fake->setDevices({});
    FrmAPN window(context);
    window.show();
    QTest::mouseClick(window.cmdSource, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Aucun scanner ni appareil photo n'a été détecté.\nVeuillez vérifier qu'un "
                                       "scanner ou un appareil photo pris en charge est correctement\ninstallé, sous "
                                       "tension et connecté."));
    EXPECT_EQ(boxes.boxes()[0].style, vbInformation);
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Source TWAIN"));
    EXPECT_TRUE(dialogs.sourceLists().isEmpty()); // no empty list shows

    // A device plugged in since: the list shows, and no box.
    fake->setDevices({{u("a:0"), u("Acme"), u("Flat"), u("flatbed scanner")}});
    boxes.clear();
    dialogs.queueSourceChoice(0);
    QTest::mouseClick(window.cmdSource, Qt::LeftButton);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    ASSERT_EQ(dialogs.sourceLists().size(), 1);
    EXPECT_EQ(fake->chosenDevice(), u("a:0"));
    window.close();
}

// The list "Commencer l'enregistrement à partir de" with the focus: each person it comes to under
// Down and Up is said (a screen reader says nothing of an editable list's new text); the same value
// typed is not said again.
TEST_F(APNTest, ThePersonListSaysEachPersonItComesToUnderTheArrows)
{
    FrmAPN window(context);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QComboBox *list = window.cboPersonne;
    ASSERT_GE(list->count(), 3);
    list->setCurrentIndex(0);
    list->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    HeardEvents heard;
    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    QStringList expected;
    for (const auto &s : steps) {
        QTest::keyClick(list, s.key);
        QApplication::processEvents();
        ASSERT_EQ(list->currentIndex(), s.index);
        expected << list->itemText(s.index);
    }
    EXPECT_EQ(heard.announced, expected);
}
