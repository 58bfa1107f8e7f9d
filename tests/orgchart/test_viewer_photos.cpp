// The org chart viewer answers while it decodes photos: it opens with its chart drawn at once, a
// placeholder where each photo will stand, the photos decoded on worker threads and each box drawn
// again as its photo comes, the window answering between two of them; once all have come, the view
// is what a drawing with every photo decoded beforehand shows. A viewer closed while photos decode
// waits for the decode running and leaves none behind.
#include "OrgBoardFixture.h"

#include "DecodingChecks.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"

#include <QAction>
#include <QApplication>

#include <memory>
#include <thread>

using namespace ombrix;
using namespace ombrix::orgchart;
using namespace ombrix::test;
using namespace orgtest;

namespace {
constexpr int kPersons = 12;

class ViewerPhotos : public OrgBoard {
protected:
    // Twelve persons in two groups, each with a photo of a colour of their own.
    void makePhotoBoard()
    {
        std::vector<Person> persons;
        for (int i = 0; i < kPersons; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            ASSERT_TRUE(writeColourPhoto(path, distinctColour(i, kPersons)));
            persons.push_back({QStringLiteral("Nom%1").arg(i), QStringLiteral("Prénom%1").arg(i),
                               {{2, i % 2 ? QStringLiteral("Accueil") : QStringLiteral("Direction")}, {4, path}}});
        }
        makeBoard(persons, {{2, QStringLiteral("Direction") + kAssistedList + QStringLiteral("Accueil")}});
        loadChart(b, 2);
    }

    // What the view shows, drawn again with every photo decoded on this thread beforehand.
    static QImage drawnWithEveryPhoto(FrmOrgaView &view)
    {
        PhotoCache fresh;
        DrawInputs in = view.inputs();
        in.photos = &fresh;
        in.waiting = nullptr;
        return renderChartPart(view.view()->chartSize(), view.view()->visiblePart(), in);
    }
};
} // namespace

TEST_F(ViewerPhotos, OpensAtOnceAndDrawsEachPhotoAsItComesWhileTheWindowAnswers)
{
    makePhotoBoard();
    DecodeGate gate;
    OutsideProber prober;
    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    // The chart shows with no photo decoded: every box waits for its photo behind a placeholder.
    ASSERT_FALSE(view.view()->shown().isNull());
    EXPECT_EQ(gate.passed(), 0);
    EXPECT_EQ(view.photosPending(), kPersons);
    const QImage placeholders = view.view()->shown();
    EXPECT_NE(placeholders, drawnWithEveryPhoto(view));
    // The window answers a screen reader while its photos wait, and its toolbar works.
    EXPECT_TRUE(prober.answersAgain());
    QAction *zoomIn = view.findChild<QAction *>("ZoomIn");
    ASSERT_NE(zoomIn, nullptr);
    const QSize fitted = view.view()->chartSize();
    zoomIn->trigger();
    EXPECT_EQ(view.view()->chartSize(), fitted * 2);
    view.findChild<QAction *>("FitToScreen")->trigger();
    EXPECT_EQ(view.view()->chartSize(), fitted);
    EXPECT_TRUE(prober.answersAgain());
    EXPECT_EQ(gate.passed(), 0);

    // The decodes let go one at a time: one box more shows its photo each time, the window
    // answering between two of them.
    for (int step = 0; step < 4; ++step) {
        const int waiting = view.photosPending();
        gate.let(1);
        ASSERT_TRUE(spinUntil([&] { return view.photosPending() < waiting; })) << step;
        EXPECT_EQ(view.photosPending(), waiting - 1);
        EXPECT_TRUE(prober.answersAgain(1));
    }
    gate.openAll();
    ASSERT_TRUE(spinUntil([&] { return view.photosPending() == 0; }));
    EXPECT_EQ(view.decodesPending(), 0);
    // Each box drawn again in place: the view is what a drawing with every photo shows.
    EXPECT_EQ(view.view()->shown(), drawnWithEveryPhoto(view));
    // Decoded on worker threads only.
    EXPECT_GT(gate.threadCount(), 0);
    EXPECT_FALSE(gate.ranOn(QThread::currentThread()));
}

// A photo is decoded once: the boxes keep their bitmap's size at every zoom, so the zooms after the
// opening draw every photo at once, without a decode.
TEST_F(ViewerPhotos, PhotosDecodedOnceServeEveryZoom)
{
    makePhotoBoard();
    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(spinUntil([&] { return view.photosPending() == 0; }));
    {
        DecodeGate gate;
        view.zoomChart(2.0);
        view.zoomChart(2.0);
        EXPECT_EQ(view.photosPending(), 0);
        EXPECT_EQ(gate.held() + gate.passed(), 0);
    }
    EXPECT_EQ(view.view()->shown(), drawnWithEveryPhoto(view));
}

TEST_F(ViewerPhotos, AViewerClosedWhilePhotosDecodeWaitsForTheDecodeRunningAndLeavesNone)
{
    makePhotoBoard();
    DecodeGate gate;
    std::atomic<bool> letGo{false};
    auto view = std::make_unique<FrmOrgaView>(b, 2);
    view->setWindowState(Qt::WindowNoState);
    view->resize(900, 700);
    view->show();
    QApplication::processEvents();
    ASSERT_TRUE(spinUntil([&] { return gate.held() > 0; }));
    std::thread releaser([&] {
        QThread::msleep(100);
        letGo = true;
        gate.openAll();
    });
    view->close();
    view.reset();
    EXPECT_TRUE(letGo.load()); // the viewer's end waited for the decode held
    EXPECT_EQ(gate.held(), 0);
    releaser.join();
    // Nothing comes for the viewer gone.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}
