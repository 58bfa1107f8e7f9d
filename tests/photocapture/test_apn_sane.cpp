// The camera and scanner import window on SANE's test backend: the feeder's ten pages, turned to the
// right and saved for the persons of the list in automatic mode; past the last person every page is
// saved again under that person's name and the end of the list is told. Two persons of one name keep
// their own photos.
#include "CaptureWindowFixture.h"
#include "SaneFixture.h"

#include "photos/capture/forms/FrmAPN.h"
#include "photos/search/PhotoSearch.h"
#include "platform/capture/SaneScannerSource.h"

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::photos::capture;

TEST_F(CaptureWindowTest, FeederPagesOfTheSaneTestBackendAreSavedForThePersons)
{
    SaneFixture fixture({{"test-picture", "\"Grid\""}});
    ASSERT_TRUE(fixture.ok());
    EcrireINI(context.iniPath, u("File"), cameraKey(), photos);
    auto sane = std::make_shared<capture::SaneScannerSource>();
    capture::ScopedScannerSource use(sane);
    capture::ScannerDialogResponder dialogs;
    dialogs.queueSettings({}, 0, u("Automatic Document Feeder"));

    FrmAPN window(context);
    window.show();
    window.optSave[1]->click();
    window.optRot[2]->setChecked(true); // "à droite"
    for (int i = 0; i < 8; ++i)
        boxes.queue(vbOK);
    boxes.queue(vbNo);
    window.cmdTakePicture->click();

    EXPECT_EQ(sane->endReason(), capture::ScanEnd::Completed);
    EXPECT_FALSE(sane->isOpen());
    ASSERT_EQ(dialogs.settingsShown().size(), 1);
    EXPECT_EQ(dialogs.settingsShown()[0].deviceLabel, u("Noname frontend-tester (test:0)"));
    const QStringList t = texts(boxes.boxes());
    ASSERT_EQ(t.size(), 9); // pages 3 to 10 reach the end of the list, then the closing question
    EXPECT_EQ(t.count(u("Vous êtes arrivés à la fin de votre liste de personnes.")), 8);
    EXPECT_EQ(t.last(), u("Le chargement et la sauvegarde des photos sélectionnées sont terminés.\n"
                          "Voulez-vous retoucher les images chargées ?"));
    EXPECT_EQ(QDir(photos).entryList(QDir::Files),
              (QStringList{u("DOLOR Sit.jpg"), u("IPSUM Arc.jpg"), u("LOREM Ebene.jpg")}));
    for (const QString &name : QDir(photos).entryList(QDir::Files)) {
        QImageReader r(photo(name));
        EXPECT_EQ(r.format(), QByteArray("jpeg")) << name.toStdString();
        EXPECT_EQ(r.size(), QSize(196, 157)) << name.toStdString(); // 157 x 196 turned a quarter
    }
    window.close();
    EXPECT_EQ(saves, 1); // the search at closing gives the photos and saves the board file
    EXPECT_EQ(classesAndPhotos(), (QStringList{u(" <photos>/DOLOR Sit.jpg"), u(" <photos>/IPSUM Arc.jpg"),
                                               u(" <photos>/LOREM Ebene.jpg")}));
}

// Two pupils of one name and first name, each photo a flatbed page saved with "Enregistrer la photo":
// the 5B pupil first, then the 6A pupil, whose photo takes " (2)" and leaves the other's file; the
// 5B pupil's retake, turned, replaces her own photo. The search at closing gives each her own, and
// the board file holds them so.
TEST_F(CaptureWindowTest, TwoPersonsOfOneNameEachKeepTheirOwnPhotoFromTheSaneTestDevice)
{
    setPeople({{u("Martin"), u("Paul"), QString(), u("6A")}, {u("Martin"), u("Paul"), QString(), u("5B")}});
    SaneFixture fixture({{"test-picture", "\"Grid\""}});
    ASSERT_TRUE(fixture.ok());
    EcrireINI(context.iniPath, u("File"), cameraKey(), photos);
    auto sane = std::make_shared<capture::SaneScannerSource>();
    capture::ScopedScannerSource use(sane);
    capture::ScannerDialogResponder dialogs;

    FrmAPN window(context);
    window.show();
    window.optSave[0]->click();
    const auto pageFor = [&](int entry, bool turned) {
        window.cboPersonne->setCurrentIndex(entry);
        emit window.cboPersonne->activated(entry);
        dialogs.queueSettings({}, 0, u("Flatbed"));
        boxes.queue(vbNo); // no retouch
        window.cmdTakePicture->click();
        ASSERT_EQ(sane->endReason(), capture::ScanEnd::Completed);
        if (turned)
            window.cmdRotDroite->click();
        window.cmdSave->click();
    };
    pageFor(1, false);
    pageFor(0, false);
    const QString fifth = photo(u("MARTIN Paul.jpg")), sixth = photo(u("MARTIN Paul (2).jpg"));
    const QSize page = QImageReader(fifth).size();
    ASSERT_TRUE(page.isValid());
    ASSERT_NE(page.width(), page.height());
    EXPECT_EQ(QImageReader(sixth).size(), page);
    EXPECT_EQ(col4(0), sixth);
    EXPECT_EQ(col4(1), fifth);
    pageFor(1, true);
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), (QStringList{u("MARTIN Paul (2).jpg"), u("MARTIN Paul.jpg")}));
    EXPECT_EQ(QImageReader(fifth).size(), page.transposed());
    EXPECT_EQ(QImageReader(sixth).size(), page);

    boxes.clear();
    window.close();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, photos::searchEndText(2, 0, true));
    EXPECT_EQ(classesAndPhotos(), (QStringList{u("6A <photos>/MARTIN Paul (2).jpg"), u("5B <photos>/MARTIN Paul.jpg")}));
}
