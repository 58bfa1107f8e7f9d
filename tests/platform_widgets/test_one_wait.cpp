// What runs inside a wait of the window's thread is decided in one place: while a job waits for its
// work (the window's loop taking its turns), or while a short wait keeps the input for after it, an
// edit typed into a window, a close request, a quit and a second job are each refused, or kept and
// run once the wait is over, never run inside the wait.
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"
#include "platform/jobs/widgets/InputHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <private/qobject_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

using namespace ombrix;

namespace {

// A window of the program with a box to type into; it notes whether it was closed.
class Window : public QWidget {
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        layout->addWidget(box);
        resize(240, 80);
        show();
        activateWindow();
        box->setFocus();
        QApplication::processEvents();
    }
    QLineEdit *box;
    bool closed = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        closed = true;
        QWidget::closeEvent(e);
    }
};

// One thing tried inside the wait, and whether it came about (now).
struct Attempt {
    const char *what;
    std::function<void(Window &)> tryIt;
    std::function<bool(const Window &)> cameAbout;
};

bool secondJobRan = false;

const QList<Attempt> &attempts()
{
    static const QList<Attempt> list = {
        {"an edit",
         [](Window &w) {
             for (const char c : {'a', 'b', 'c'})
                 QTest::keyClick(w.windowHandle(), c);
         },
         [](const Window &w) { return !w.box->text().isEmpty(); }},
        {"a close request (the close box, Alt+F4)",
         [](Window &w) { QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w.windowHandle()); },
         [](const Window &w) { return w.closed || !w.isVisible(); }},
        {"a quit (the session ending)",
         [](Window &) {
             QEvent quit(QEvent::Quit);
             QCoreApplication::sendEvent(qApp, &quit);
         },
         [](const Window &w) { return w.closed || !w.isVisible(); }},
        {"a second job (a call queued before the wait)",
         [](Window &) { runJob([] { secondJobRan = true; }); },
         [](const Window &) { return secondJobRan; }},
    };
    return list;
}

enum class Wait { OfAJob, ShortKeepingInput };
enum class Outcome { Refused, Kept };

// The event filters on the application (the holds' among them); a filter taken away leaves an empty
// place in the list until the next one is installed.
qsizetype applicationFilters()
{
    const QObjectPrivate *d = QObjectPrivate::get(qApp);
    if (!d->extraData)
        return 0;
    qsizetype n = 0;
    for (const QPointer<QObject> &filter : d->extraData->eventFilters)
        n += filter ? 1 : 0;
    return n;
}

} // namespace

TEST(OneWait, WhatIsTriedInsideAWaitIsRefusedOrKeptNeverRunInsideIt)
{
    const struct {
        Wait wait;
        const char *attempt;
        Outcome outcome;
    } cases[] = {
        {Wait::OfAJob, "an edit", Outcome::Refused},
        {Wait::OfAJob, "a close request (the close box, Alt+F4)", Outcome::Refused},
        {Wait::OfAJob, "a quit (the session ending)", Outcome::Refused},
        {Wait::OfAJob, "a second job (a call queued before the wait)", Outcome::Refused},
        {Wait::ShortKeepingInput, "an edit", Outcome::Kept},
        {Wait::ShortKeepingInput, "a close request (the close box, Alt+F4)", Outcome::Kept},
        {Wait::ShortKeepingInput, "a quit (the session ending)", Outcome::Refused},
        {Wait::ShortKeepingInput, "a second job (a call queued before the wait)", Outcome::Refused},
    };
    const qsizetype filtersBefore = applicationFilters();
    for (const auto &c : cases) {
        const Attempt *attempt = nullptr;
        for (const Attempt &a : attempts())
            if (QLatin1String(a.what) == QLatin1String(c.attempt))
                attempt = &a;
        ASSERT_NE(attempt, nullptr);
        SCOPED_TRACE(std::string(c.wait == Wait::OfAJob ? "a job's wait: " : "a short wait: ") + c.attempt);
        secondJobRan = false;
        Window w;
        bool duringTheWait = true, tried = false;
        {
            std::optional<ProgramJob> job;
            std::optional<InputHold::Everywhere> keep;
            if (c.wait == Wait::OfAJob) {
                job.emplace();
                ASSERT_TRUE(job->started());
            } else {
                keep.emplace();
            }
            // The work waits for the attempt, made from the window's thread in a turn of the wait.
            auto made = std::make_shared<std::promise<void>>();
            std::shared_future<void> attemptMade = made->get_future().share();
            QTimer::singleShot(0, [&] {
                attempt->tryIt(w);
                tried = true;
                made->set_value();
            });
            const int result = runAside(
                [attemptMade] {
                    attemptMade.wait_for(std::chrono::seconds(10));
                    return 7;
                },
                windowTurn);
            EXPECT_EQ(result, 7);
            ASSERT_TRUE(tried) << "the window's loop took no turn during the wait";
            QApplication::processEvents(); // what the attempt left pending, still inside the hold
            duringTheWait = attempt->cameAbout(w);
            EXPECT_LE(applicationFilters(), filtersBefore + 1) << "more than one filter for the holds";
        }
        EXPECT_FALSE(duringTheWait) << "run inside the wait";
        QApplication::processEvents();
        EXPECT_EQ(attempt->cameAbout(w), c.outcome == Outcome::Kept)
            << (c.outcome == Outcome::Kept ? "lost instead of kept" : "run once the wait was over");
        EXPECT_FALSE(ProgramJob::busy());
        EXPECT_EQ(applicationFilters(), filtersBefore) << "a hold's filter outlived the holds";
    }
}

// A job starts only when the window's thread is free: inside a job, or inside a turn of the window's
// loop, `runJob` runs nothing; once both are over the next job runs.
TEST(OneWait, AJobStartsOnlyWhenNoJobRunsAndNoTurnIsUnderWay)
{
    bool inner = false, inTurn = false, after = false;
    EXPECT_TRUE(runJob([&] {
        EXPECT_TRUE(ProgramJob::busy());
        EXPECT_FALSE(runJob([&] { inner = true; }));
    }));
    const struct Turn {
        WindowLoop before;
        explicit Turn(std::function<void()> turn) : before(setWindowLoop({})) { setWindowLoop({std::move(turn), before.hold}); }
        ~Turn() { setWindowLoop(before); }
    } turn([&] { EXPECT_FALSE(runJob([&] { inTurn = true; })); });
    windowTurn();
    EXPECT_TRUE(runJob([&] { after = true; }));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(inTurn);
    EXPECT_TRUE(after);
}
