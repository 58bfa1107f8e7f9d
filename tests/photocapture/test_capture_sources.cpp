// The capture services as the windows use them: the video capture's stills (delivered, never
// delivered, failing), its source and format choices through the list-choice request, the live
// service on a machine without a camera; and one acquisition of the import window on a fake scanner.
#include "WindowTurns.h"

#include "photos/capture/Acquisition.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/MsgBox.h"
#include "platform/capture/FakeScannerSource.h"
#include "platform/capture/VideoCapture.h"

#include <QElapsedTimer>
#include <QCameraDevice>
#include <QMediaDevices>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::capture;
using namespace ombrix::photos::capture;

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QImage plain(QColor c, int w = 40, int h = 30)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    img.setPixel(0, 0, qRgb(255, 255, 255)); // a mark in the top-left corner shows the turns
    return img;
}
} // namespace

TEST(VideoCaptureService, StillsComeFromTheCameraOrTellWhyNot)
{
    // The still comes through the window's events, which run in the wait's turns (the program's
    // window loop), as they do here.
    const testsupport::RunningEvents turns;
    VideoCaptureResponder responder;
    responder.setGenerator([](int n) { return plain(n == 0 ? Qt::red : Qt::blue); });
    std::unique_ptr<VideoCapture> cam = openVideoCapture();
    ASSERT_TRUE(cam);
    QStringList status;
    QObject::connect(cam.get(), &VideoCapture::statusText, [&](const QString &t) { status << t; });
    StillResult r = cam->grabStill(1000);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(cam->grabStill(1000).image.pixelColor(5, 5), QColor(Qt::blue));

    // A camera that never delivers: the wait ends at its limit, and a late still is not taken.
    responder.setMode(VideoCaptureResponder::NeverDelivers);
    QElapsedTimer t;
    t.start();
    r = cam->grabStill(30);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
    EXPECT_LT(t.elapsed(), 2000);

    // A device error: the still fails with the device's text, which the status bar shows too.
    responder.setMode(VideoCaptureResponder::Frames);
    responder.failAfter(3, u("Périphérique débranché"));
    r = cam->grabStill(1000);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.error, u("Périphérique débranché"));
    EXPECT_TRUE(status.contains(u("Périphérique débranché")));
    // Released callbacks: no more status texts.
    status.clear();
    cam->releaseCallbacks();
    cam->grabStill(1000);
    EXPECT_TRUE(status.isEmpty());
}

TEST(VideoCaptureService, NoCameraGivesNothingToOpen)
{
    {
        VideoCaptureResponder none(VideoCaptureResponder::NoCamera);
        EXPECT_EQ(openVideoCapture(), nullptr);
        EXPECT_EQ(none.opened(), 1);
    }
    // The live service on this machine, which has no camera.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(openVideoCapture(), nullptr);
}

TEST(VideoCaptureService, SourceAndFormatAreChosenFromAList)
{
    VideoCaptureResponder responder;
    std::unique_ptr<VideoCapture> cam = openVideoCapture();
    ListChoiceResponder choices;
    int sizeChanges = 0;
    QObject::connect(cam.get(), &VideoCapture::imageSizeChanged, [&] { ++sizeChanges; });
    EXPECT_EQ(previewHeight(cam->imageSize()), 255); // 480 x 340 / 640

    choices.queue(1);
    EXPECT_TRUE(askFormat(*cam));
    ASSERT_EQ(choices.requests().size(), 1);
    EXPECT_EQ(choices.requests()[0].title, u("Format source"));
    EXPECT_EQ(choices.requests()[0].entries, (QStringList{u("640 x 480"), u("1280 x 720")}));
    EXPECT_EQ(choices.requests()[0].current, 0);
    EXPECT_EQ(cam->imageSize(), QSize(1280, 720));
    EXPECT_EQ(sizeChanges, 1);

    choices.queueCancel();
    EXPECT_FALSE(askFormat(*cam));
    EXPECT_EQ(cam->currentFormat(), 1);
    // An answer outside the list is refused and told.
    QStringList status;
    QObject::connect(cam.get(), &VideoCapture::statusText, [&](const QString &t) { status << t; });
    choices.queue(7);
    EXPECT_FALSE(askFormat(*cam));
    EXPECT_EQ(status, QStringList{u("Le format choisi ne peut pas être utilisé.")});

    choices.queue(1);
    EXPECT_TRUE(askSource(*cam));
    EXPECT_EQ(choices.requests().last().title, u("Paramètres source"));
    EXPECT_EQ(cam->currentSource(), 1);
}

TEST(VideoCaptureService, PreviewHeightFollowsThePicture)
{
    EXPECT_EQ(previewHeight(QSize()), 250);
    EXPECT_EQ(previewHeight(QSize(0, 480)), 250);
    EXPECT_EQ(previewHeight(QSize(640, 480)), 255);
    EXPECT_EQ(previewHeight(QSize(1280, 720)), 191);
    EXPECT_EQ(previewHeight(QSize(680, 1)), 0);
    EXPECT_EQ(previewHeight(QSize(136, 1)), 2); // 2.5 rounds to even
}

namespace {
struct Recorder {
    bool automatic = true;
    int rotation = 1;
    int saveFailsAt = -1;
    QList<QPair<int, int>> progress;
    QList<QImage> shown, current;
    int saves = 0;
    bool closed = false;
    AcquisitionWindow window()
    {
        AcquisitionWindow w;
        w.automatic = [this] { return automatic; };
        w.rotation = [this] { return rotation; };
        w.progress = [this](int m, int v) { progress << qMakePair(m, v); };
        w.show = [this](const QImage &c, const QImage &s) {
            current << c;
            shown << s;
        };
        w.saveShown = [this] { return saves++ != saveFailsAt; };
        w.closed = [this] { return closed; };
        return w;
    }
};
} // namespace

TEST(ImportAcquisition, ThreeImagesInAutomaticModeAreTurnedSavedAndCounted)
{
    auto fake = std::make_shared<FakeScannerSource>();
    fake->setImages({plain(Qt::red), plain(Qt::green), plain(Qt::blue)});
    fake->setCountKnown(true);
    ScopedScannerSource use(fake);
    MsgBoxResponder boxes;
    boxes.queue(vbNo);
    Recorder rec;
    rec.rotation = 0; // "à gauche"
    const AcquisitionResult r = acquireImages(*fake, rec.window());
    EXPECT_EQ(r.end, AcquisitionEnd::Finished);
    EXPECT_EQ(r.images, 3);
    EXPECT_FALSE(r.retouch);
    EXPECT_EQ(rec.saves, 3);
    EXPECT_EQ(rec.progress, (QList<QPair<int, int>>{{0, 0}, {3, 1}, {3, 2}, {3, 3}}));
    ASSERT_EQ(rec.shown.size(), 3);
    // Turned a quarter to the left: 30 x 40, the top-left mark now at the bottom left.
    EXPECT_EQ(rec.shown[0].size(), QSize(30, 40));
    EXPECT_EQ(rec.shown[0].pixelColor(0, 39), QColor(Qt::white));
    EXPECT_EQ(rec.current[0].size(), QSize(40, 30)); // the rotate buttons start from the unturned one
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le chargement et la sauvegarde des photos sélectionnées sont terminés.\n"
                                       "Voulez-vous retoucher les images chargées ?"));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Fin chargement photos"));
    EXPECT_FALSE(fake->isOpen());
}

TEST(ImportAcquisition, ManualModeShowsWithoutSavingAndAsksForTheRetouch)
{
    auto fake = std::make_shared<FakeScannerSource>();
    fake->setImages({plain(Qt::red), plain(Qt::green)});
    fake->setCountKnown(false);
    MsgBoxResponder boxes;
    boxes.queue(vbYes);
    Recorder rec;
    rec.automatic = false;
    rec.rotation = 2;
    const AcquisitionResult r = acquireImages(*fake, rec.window());
    EXPECT_TRUE(r.retouch);
    EXPECT_EQ(rec.saves, 0);
    EXPECT_EQ(rec.shown.last().size(), QSize(40, 30)); // no turn in manual mode
    EXPECT_EQ(rec.progress.mid(0, 3), (QList<QPair<int, int>>{{0, 0}, {0, 1}, {0, 2}})); // count unknown: busy
    EXPECT_EQ(rec.progress.last(), qMakePair(2, 2));                                      // then full
    EXPECT_EQ(boxes.boxes()[0].text,
              u("Le chargement des photos sélectionnées est terminé.\nVoulez-vous retoucher les images chargées ?"));
}

TEST(ImportAcquisition, FailuresAreToldAndTheSourceIsClosed)
{
    struct Case {
        const char *what;
        std::function<void(FakeScannerSource &)> setUp;
        AcquisitionEnd end;
        const char *message; // start of the first box ("" for none)
    } cases[] = {
        {"open", [](FakeScannerSource &f) { f.setOpenFails(true); }, AcquisitionEnd::NotOpened,
         "Impossible d'ouvrir la source de données."},
        {"prepare", [](FakeScannerSource &f) { f.setPrepareFails(true); }, AcquisitionEnd::NotOpened,
         "Impossible d'initier le transfert."},
        {"left", [](FakeScannerSource &f) { f.setLeftWithoutTransfer(true); }, AcquisitionEnd::NotStarted, ""},
        {"mid-way", [](FakeScannerSource &f) { f.setFailAfter(1, u("Bourrage papier")); }, AcquisitionEnd::Finished,
         "L'appareil a signalé une erreur pendant le chargement :\nBourrage papier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_shared<FakeScannerSource>();
        fake->setImages({plain(Qt::red), plain(Qt::green)});
        c.setUp(*fake);
        MsgBoxResponder boxes;
        Recorder rec;
        const AcquisitionResult r = acquireImages(*fake, rec.window());
        EXPECT_EQ(r.end, c.end);
        EXPECT_FALSE(fake->isOpen());
        if (*c.message) {
            ASSERT_FALSE(boxes.boxes().isEmpty());
            EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u(c.message))) << boxes.boxes()[0].text.toStdString();
        } else {
            EXPECT_TRUE(boxes.boxes().isEmpty());
        }
    }
    // A save that fails stops the acquisition: no further image asked for, no question.
    auto fake = std::make_shared<FakeScannerSource>();
    fake->setImages({plain(Qt::red), plain(Qt::green), plain(Qt::blue)});
    MsgBoxResponder boxes;
    Recorder rec;
    rec.saveFailsAt = 0;
    const AcquisitionResult r = acquireImages(*fake, rec.window());
    EXPECT_EQ(r.end, AcquisitionEnd::Stopped);
    EXPECT_EQ(r.images, 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_FALSE(fake->isOpen());
}

TEST(ImportAcquisition, TurningWithoutAnImageIsRefused)
{
    MsgBoxResponder boxes;
    EXPECT_TRUE(turnImage(QImage(), 1).isNull());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("La rotation de l'image est impossible.\nAvez-vous bien chargé une image ?"));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Echec rotation image"));
    const QImage twice = turnImage(turnImage(plain(Qt::red), 1), 1);
    EXPECT_EQ(twice.pixelColor(39, 29), QColor(Qt::white)); // a half turn
}
