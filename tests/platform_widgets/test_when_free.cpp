// Work that waits for the user to be free runs on the event that frees the user: the modal window or
// the menu hidden or gone, the job's hold or the window's change ended. Not before, once only, and
// not at all when what asked for it has gone.
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/jobs/widgets/WhenFree.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace ombrix;

namespace {
// What stands in the user's way, put in place and taken away.
struct Blocker {
    const char *what;
    // Called with the test's window, it puts the obstacle up and returns a closure that owns or
    // points to it, so the test chooses when it ends.
    std::function<std::function<void()>(QWidget &window)> place; // gives back how to take it away
};

// The pending events, run without waiting for any clock.
void runPending()
{
    QApplication::processEvents();
    // The second pass picks up events posted while the first was handling its own.
    QApplication::processEvents();
}
} // namespace

TEST(WhenUserFree, RunsOnTheEventThatFreesTheUserAndOnlyThen)
{
    const QList<Blocker> blockers = {
        {"a modal dialog, hidden", [](QWidget &w) {
             auto *d = new QDialog(&w);
             d->setWindowModality(Qt::ApplicationModal);
             // show() returns at once, where exec() would hold the test in a loop of its own until
             // the dialog closed.
             d->show();
             return std::function<void()>([d] { d->hide(); d->deleteLater(); });
         }},
        {"a modal dialog, destroyed", [](QWidget &w) {
             auto *d = new QDialog(&w);
             d->setWindowModality(Qt::ApplicationModal);
             d->show();
             // Deleted while still shown, with no hide() beforehand: the dialog's destruction
             // alone has to free the user.
             return std::function<void()>([d] { delete d; });
         }},
        {"a box over a modal dialog, then the dialog", [](QWidget &w) {
             auto *d = new QDialog(&w);
             d->setWindowModality(Qt::ApplicationModal);
             d->show();
             auto *box = new QDialog(d);
             box->setWindowModality(Qt::ApplicationModal);
             box->show();
             return std::function<void()>([d, box] {
                 box->hide();
                 runPending();
                 // With the box gone the dialog below is still modal, so one obstacle fewer must
                 // not count as free. The dialog's parent is the window under test.
                 EXPECT_FALSE(userFree(d->parentWidget()));
                 d->hide();
                 d->deleteLater();
             });
         }},
        {"a menu open", [](QWidget &w) {
             auto *m = new QMenu(&w);
             m->addAction(QStringLiteral("Ouvrir"));
             m->popup(w.mapToGlobal(QPoint(10, 10)));
             return std::function<void()>([m] { m->close(); m->deleteLater(); });
         }},
        {"a job's hold", [](QWidget &) {
             // A std::function has to be copyable, so its copies share one hold through the
             // shared_ptr. The optional lets reset() end the hold at the call itself, not when the
             // last copy of the closure dies.
             auto hold = std::make_shared<std::optional<JobHold>>();
             hold->emplace();
             return std::function<void()>([hold] { hold->reset(); });
         }},
        {"a job", [](QWidget &) {
             auto job = std::make_shared<std::optional<ProgramJob>>();
             job->emplace();
             EXPECT_TRUE((*job)->started());
             return std::function<void()>([job] { job->reset(); });
         }},
        {"a change of the window under way", [](QWidget &w) {
             auto scope = std::make_shared<std::optional<InputHold::Scope>>();
             scope->emplace(InputHold::of(&w));
             return std::function<void()>([scope] { scope->reset(); });
         }},
    };
    for (const Blocker &b : blockers) {
        SCOPED_TRACE(b.what);
        QWidget window;
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const std::function<void()> takeAway = b.place(window);
        runPending();
        EXPECT_FALSE(userFree(&window));
        int ran = 0;
        // Declared after the counter, so destroyed before it: the lambda holds ran by reference.
        QObject context;
        whenUserFree(&window, &context, [&ran] { ++ran; });
        runPending();
        // Pending events alone would not reveal a run started by a short timer; this wait would.
        QTest::qWait(50);
        EXPECT_EQ(ran, 0) << "ran while the user was not free";
        takeAway();
        // No timed wait here: the count must reach 1 through the events that the removal itself
        // set off.
        runPending();
        EXPECT_TRUE(userFree(&window));
        EXPECT_EQ(ran, 1) << "not run as the user became free";
        QTest::qWait(50);
        EXPECT_EQ(ran, 1);
    }
}

TEST(WhenUserFree, RunsFromTheLoopNeverInsideTheCallAndNotAfterItsAskerWent)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int ran = 0;
    {
        QObject context;
        whenUserFree(&window, &context, [&ran] { ++ran; });
        // Nothing blocks the user here, yet the work is still put off until events are processed.
        EXPECT_EQ(ran, 0) << "run from inside the call";
        runPending();
        EXPECT_EQ(ran, 1);
    }
    {
        std::optional<JobHold> hold;
        hold.emplace();
        auto context = std::make_unique<QObject>();
        whenUserFree(&window, context.get(), [&ran] { ++ran; });
        runPending();
        // The asker goes while the hold still stands; with the two resets swapped, the work could
        // become due while its asker lived.
        context.reset();
        hold.reset();
        runPending();
        QTest::qWait(50);
        // The 1 is left from the first block; a run for the destroyed context would make it 2.
        EXPECT_EQ(ran, 1) << "run for an asker that had gone";
    }
}
