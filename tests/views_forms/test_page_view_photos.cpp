// The page view answers while it decodes photos: they are decoded on worker threads, never on the
// window's; a page shows at once, a placeholder in each photo's room, and gains its photos one by
// one with the window's events running between them; the next page is read ahead, so that turning
// to it shows its photos at once; after fast turns each cell shows its own person's photo; a view
// closed draws nothing more and leaves no decode running.
#include "ViewsWindowFixture.h"

#include "DecodingChecks.h"
#include "outputs/views/PageLayout.h"

#include <QTemporaryDir>

#include <thread>

using namespace ombrix;
using namespace ombrix::test;

namespace {
constexpr int kPersons = 45; // three pages at 5 x 4

class PageViewPhotosTest : public ViewsWindowTest {
protected:
    // `kPersons` persons Nom01 ... Nom45, each with a photo of a colour of their own.
    void startWithColourPhotos()
    {
        ASSERT_TRUE(photos.isValid());
        QList<QStringList> people;
        for (int i = 0; i < kPersons; ++i) {
            const QString path = photos.filePath(QStringLiteral("p%1.jpg").arg(i));
            ASSERT_TRUE(writeColourPhoto(path, distinctColour(i, kPersons)));
            people.append({QStringLiteral("Nom%1").arg(i + 1, 2, 10, QLatin1Char('0')), "Jean", "6A", "Lyon", path});
        }
        startWith(people);
    }

    // The colour of the person of a cell.
    QColor colourOf(const views::PageCell &c) { return distinctColour(grid().TextMatrix(c.gridRow, 0).mid(3).toInt() - 1, kPersons); }

    // Where the photo of a cell stands (the photos are 300 x 400): its centre on the page.
    static QPoint photoCentre(const views::PageCell &c)
    {
        return views::photoRectInRoom(QSizeF(300, 400), c.photoRoom).center().toPoint();
    }

    // The cells of the page shown whose photo does not show their own person's colour.
    QStringList wrongPhotos(FrmDiapo &view)
    {
        QStringList wrong;
        const views::PageLayout l = view.view().layoutOf(view.view().page(), QSizeF(view.picDiapo()->size()),
                                                         views::FontMeasure());
        const QImage page = view.picDiapo()->picture();
        for (const views::PageCell &c : l.cells)
            if (!sameColour(page.pixelColor(photoCentre(c)), colourOf(c)))
                wrong << grid().TextMatrix(c.gridRow, 0);
        return wrong;
    }

    QTemporaryDir photos;
};

void pressOnPage(FrmDiapo &view, Qt::Key key)
{
    view.picDiapo()->setFocus();
    QTest::keyClick(view.picDiapo(), key);
}
} // namespace

TEST_F(PageViewPhotosTest, PagesShowAtOnceAndGainTheirPhotosOneByOneWhileTheWindowAnswers)
{
    startWithColourPhotos();
    DecodeGate gate;
    OutsideProber prober;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(1000, 700);
        QApplication::processEvents();
        // Shown with no photo decoded: every cell of page 1 waits for its photo behind a placeholder.
        EXPECT_EQ(view.panel(1), u("Page 1/3"));
        EXPECT_EQ(gate.passed(), 0);
        EXPECT_EQ(view.photosPending(), 20);
        const views::PageLayout first = view.view().layoutOf(1, QSizeF(view.picDiapo()->size()), views::FontMeasure());
        const QColor tint(223, 223, 223); // between the white page and the black text
        for (const views::PageCell &c : first.cells)
            EXPECT_EQ(view.picDiapo()->picture().pixelColor(photoCentre(c)), tint) << c.position;
        // The window answers a screen reader while its photos wait, and its keys turn the pages at once.
        EXPECT_TRUE(prober.answersAgain());
        pressOnPage(view, Qt::Key_PageDown);
        EXPECT_EQ(view.panel(1), u("Page 2/3"));
        EXPECT_EQ(view.photosPending(), 20);
        // Fast turns: to page 3, back to 1, then 2 again.
        pressOnPage(view, Qt::Key_PageDown);
        pressOnPage(view, Qt::Key_Home);
        pressOnPage(view, Qt::Key_PageDown);
        EXPECT_EQ(view.panel(1), u("Page 2/3"));
        EXPECT_TRUE(prober.answersAgain());
        EXPECT_EQ(gate.passed(), 0);

        // The decodes let go one at a time: the page gains its photos one by one, the window
        // answering between two of them.
        int before = view.photosPending();
        for (int step = 0; step < 6 && view.photosPending() > 0; ++step) {
            const int decoding = view.decodesPending();
            gate.let(1);
            ASSERT_TRUE(spinUntil([&] { return view.decodesPending() < decoding; })) << step;
            EXPECT_TRUE(prober.answersAgain(1));
            EXPECT_LE(view.photosPending(), before);
            EXPECT_GE(view.photosPending(), before - 1); // never more than the one let go
            before = view.photosPending();
        }
        gate.openAll();
        ASSERT_TRUE(spinUntil([&] { return view.photosPending() == 0; }));
        QApplication::processEvents();
        EXPECT_EQ(view.panel(1), u("Page 2/3"));
        EXPECT_EQ(wrongPhotos(view), QStringList());
        // Decoded on worker threads only.
        EXPECT_GT(gate.threadCount(), 0);
        EXPECT_FALSE(gate.ranOn(QThread::currentThread()));
    });
}

TEST_F(PageViewPhotosTest, TheNextPageIsReadAheadAndATurnToItShowsItsPhotosAtOnce)
{
    startWithColourPhotos();
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(1000, 700);
        // Page 1 complete, then the pages beside it decoded while the user looks at it.
        ASSERT_TRUE(spinUntil([&] { return view.photosPending() == 0 && view.decodesPending() == 0; }));
        EXPECT_EQ(wrongPhotos(view), QStringList());
        // The key turns to page 2 with its photos in place, while no photo can be decoded.
        DecodeGate gate;
        pressOnPage(view, Qt::Key_PageDown);
        EXPECT_EQ(view.panel(1), u("Page 2/3"));
        EXPECT_EQ(view.photosPending(), 0);
        EXPECT_EQ(wrongPhotos(view), QStringList());
        // And back to page 1, kept while it is beside the page shown.
        pressOnPage(view, Qt::Key_PageUp);
        EXPECT_EQ(view.photosPending(), 0);
        EXPECT_EQ(wrongPhotos(view), QStringList());
        EXPECT_EQ(gate.passed(), 0);
        gate.openAll();
    });
}

TEST_F(PageViewPhotosTest, AViewClosedWhilePhotosDecodeDrawsNothingMoreAndLeavesNoDecodeRunning)
{
    startWithColourPhotos();
    DecodeGate gate;
    QImage atClose;
    std::atomic<bool> letGo{false};
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(1000, 700);
        QApplication::processEvents();
        ASSERT_TRUE(spinUntil([&] { return gate.held() > 0; })); // a decode runs, held
        view.close();
        atClose = view.picDiapo()->picture();
        // The photos held come now; the closed view draws none of them.
        gate.openAll();
        ASSERT_TRUE(spinUntil([&] { return gate.held() == 0; }));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        EXPECT_EQ(view.picDiapo()->picture(), atClose);
        EXPECT_GT(view.photosPending(), 0);
    });
    EXPECT_FALSE(atClose.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Once more, the view deleted while a decode is held: its deletion waits for that decode, and
    // no decode is left running afterwards.
    DecodeGate second;
    std::thread releaser;
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(1000, 700);
        ASSERT_TRUE(spinUntil([&] { return second.held() > 0; }));
        releaser = std::thread([&] {
            QThread::msleep(100);
            letGo = true;
            second.openAll();
        });
    });
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(loadedPageView(), nullptr);
    EXPECT_TRUE(letGo.load()); // the deletion waited for the decode held
    EXPECT_EQ(second.held(), 0);
    if (releaser.joinable())
        releaser.join();
}
