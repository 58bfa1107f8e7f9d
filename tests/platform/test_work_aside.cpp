// Work aside: the result and the errors come back, the window's thread answers while the work goes
// on (seen by the probe from the work's own thread), and the worker has ended when runAside returns.
#include "AnswerProbe.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace ombrix;

namespace {
struct App {
    int argc = 1;
    char name[16] = "test_platform";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};
} // namespace

TEST(WorkAside, TheWorkRunsOnAnotherThreadWhileTheWindowAnswersAndGivesItsResult)
{
    App app;
    testsupport::AnswerProbe probe;
    int answers = 0;
    const auto answer = [&answers] {
        ++answers;
        QCoreApplication::processEvents();
    };
    QThread *const window = QThread::currentThread();
    QThread *worker = nullptr;
    const QString result = runAside(
        [&worker] {
            worker = QThread::currentThread();
            return QStringLiteral("ok");
        },
        answer);
    EXPECT_EQ(result, QStringLiteral("ok"));
    EXPECT_NE(worker, window);
    // The probe held the work until the window's thread served its event.
    EXPECT_EQ(probe.held(), 1);
    EXPECT_EQ(probe.answered(), 1);
    EXPECT_EQ(probe.unanswered(), 0);
    EXPECT_GE(answers, 1);
}

TEST(WorkAside, AnErrorOfTheWorkIsThrownAgainOnTheWindowsThread)
{
    App app;
    EXPECT_THROW(runAside([]() -> int { throw VbError(75, QStringLiteral("disque plein")); },
                          [] { QCoreApplication::processEvents(); }),
                 VbError);
    // Without an answer the caller simply waits for the work.
    EXPECT_EQ(runAside([] { return 42; }, {}), 42);
}

TEST(WorkAside, TheWorkerHasEndedWhenTheWaitReturnsEvenWhenTheAnswerThrows)
{
    App app;
    std::atomic<bool> asked{false}, ended{false};
    EXPECT_THROW(runAside(
                     [&] {
                         // The work goes on until the window's thread has answered once.
                         for (int i = 0; i < 10000 && !asked; ++i)
                             QThread::msleep(1);
                         QThread::msleep(20);
                         ended = true;
                     },
                     [&asked] {
                         asked = true;
                         throw std::runtime_error("une réponse qui échoue");
                     }),
                 std::runtime_error);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ended);
}
