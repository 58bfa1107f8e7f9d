// The photo decoder of the screen views: works run on worker threads, never on the window's; their
// results come back one by one on the window's thread with its other events between them; a key is
// asked once; what is dropped never comes; a decoder destroyed waits for its running works and
// delivers nothing more.
#include "DecodingChecks.h"
#include "platform/pictures/PhotoDecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace ombrix;
using ombrix::test::spinUntil;

namespace {

class PhotoDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_platform";
        static char *argv[] = {name, nullptr};
        s_app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }
    static QCoreApplication *s_app;
};
QCoreApplication *PhotoDecoderTest::s_app = nullptr;

DecodedPhoto pictureOf(int side)
{
    DecodedPhoto p;
    p.image = QImage(side, side, QImage::Format_RGB32);
    p.image.fill(Qt::red);
    p.size = p.image.size();
    return p;
}

} // namespace

// Each work is held until the test lets it go: the window's loop serves its own events all the while,
// and each result comes alone, with the window's events running between two of them.
TEST_F(PhotoDecoderTest, WorksRunOffTheWindowThreadAndResultsComeBetweenItsEvents)
{
    PhotoDecoder decoder(2);
    QSemaphore go;
    std::atomic<int> onWindowThread{0}, ran{0};
    QThread *const window = QThread::currentThread();
    QStringList order;
    QList<QThread *> deliveredOn;
    QObject::connect(&decoder, &PhotoDecoder::decoded, [&](const QString &key, const DecodedPhoto &p) {
        order << key;
        deliveredOn << QThread::currentThread();
        EXPECT_EQ(p.size, QSize(8, 8));
    });
    for (const char *key : {"a", "b", "c"})
        ASSERT_TRUE(decoder.request(QString::fromLatin1(key), [&] {
            if (QThread::currentThread() == window)
                ++onWindowThread;
            go.acquire();
            ++ran;
            return pictureOf(8);
        }));
    EXPECT_EQ(decoder.pending(), 3);

    // While every work is held, the window's events are served and nothing has come.
    int served = 0;
    QTimer::singleShot(0, [&] { ++served; });
    ASSERT_TRUE(spinUntil([&] { return served == 1; }));
    EXPECT_TRUE(order.isEmpty());

    // One work let go at a time: its result comes, then an event of the window runs, before the next.
    for (int i = 1; i <= 3; ++i) {
        go.release();
        ASSERT_TRUE(spinUntil([&] { return order.size() == i; })) << i;
        bool tick = false;
        QTimer::singleShot(0, [&] { tick = true; });
        ASSERT_TRUE(spinUntil([&] { return tick; }));
    }
    EXPECT_EQ(onWindowThread.load(), 0);
    EXPECT_EQ(ran.load(), 3);
    QStringList sorted = order;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"a", "b", "c"}));
    for (QThread *t : deliveredOn)
        EXPECT_EQ(t, window);
    EXPECT_EQ(decoder.pending(), 0);
}

// A key awaited is not asked twice; the requests dropped before they start never run nor come; a
// request made again after its drop comes once.
TEST_F(PhotoDecoderTest, AKeyIsAskedOnceAndDroppedRequestsNeverCome)
{
    PhotoDecoder decoder(1);
    QSemaphore go, started;
    std::atomic<int> runs{0};
    QStringList order;
    QObject::connect(&decoder, &PhotoDecoder::decoded, [&](const QString &key, const DecodedPhoto &) { order << key; });
    const auto held = [&] {
        ++runs;
        started.release();
        go.acquire();
        return pictureOf(4);
    };
    ASSERT_TRUE(decoder.request("first", held));
    ASSERT_TRUE(started.tryAcquire(1, 20000)); // "first" runs, held
    EXPECT_TRUE(decoder.request("second", held));
    EXPECT_TRUE(decoder.request("third", held));
    EXPECT_FALSE(decoder.request("first", held));
    EXPECT_FALSE(decoder.request("second", held));
    EXPECT_TRUE(decoder.isPending("third"));
    decoder.dropQueued();
    EXPECT_EQ(decoder.pending(), 1); // the running one stays awaited
    EXPECT_FALSE(decoder.isPending("second"));
    EXPECT_TRUE(decoder.request("third", held)); // asked again after its drop
    go.release(2);
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (QStringList{"first", "third"}));
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(decoder.pending(), 0);
}

// A window closed while photos decode: its decoder waits for the running work, drops the rest, and
// nothing comes back afterwards; no worker is left running.
TEST_F(PhotoDecoderTest, ADestroyedDecoderWaitsForItsWorksAndDeliversNothingMore)
{
    QSemaphore go, started;
    std::atomic<int> running{0}, ran{0};
    int delivered = 0;
    {
        auto decoder = std::make_unique<PhotoDecoder>(2);
        QObject::connect(decoder.get(), &PhotoDecoder::decoded, [&] { ++delivered; });
        for (int i = 0; i < 6; ++i)
            decoder->request(QString::number(i), [&] {
                ++running;
                started.release();
                go.acquire();
                ++ran;
                --running;
                return pictureOf(4);
            });
        ASSERT_TRUE(started.tryAcquire(2, 20000)); // two run, four wait
        // The works are let go from another thread while the decoder is being destroyed.
        std::thread releaser([&] {
            QThread::msleep(50);
            go.release(6);
        });
        decoder.reset();
        releaser.join();
    }
    EXPECT_EQ(running.load(), 0);
    EXPECT_EQ(ran.load(), 2);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}
