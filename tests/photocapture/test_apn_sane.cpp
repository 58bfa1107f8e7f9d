// The camera and scanner import window on SANE's test backend: the feeder's ten pages, turned to the
// right and saved for the persons of the list in automatic mode; past the last person every page is
// saved again under that person's name and the end of the list is told.
#include "CaptureWindowFixture.h"
#include "SaneFixture.h"

#include "photos/capture/forms/FrmAPN.h"
#include "platform/capture/SaneScannerSource.h"

#include <QPushButton>
#include <QRadioButton>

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
    EXPECT_EQ(saves, 0); // no manual save: no search
}
