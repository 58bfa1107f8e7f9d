// The two guards of the windows' input take the same input: what the input hold of a window keeps
// for later (a change of the person grid under way), the job hold refuses for good (a job under way);
// and the windows that come up during a job, the progress window among them, take theirs.
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;

namespace {

// A window that notes the input that reaches it.
class Noting : public QWidget {
public:
    Noting()
    {
        resize(200, 120);
        setFocusPolicy(Qt::StrongFocus);
    }
    QList<QEvent::Type> heard;
    bool closed = false;

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            heard << e->type();
            break;
        default:
            break;
        }
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        closed = true;
        QWidget::closeEvent(e);
    }
};

struct Input {
    const char *what;
    QEvent::Type heard; // QEvent::Close: the window closes
    std::function<void(Noting &)> give;
};

const QList<Input> &inputs()
{
    static const QList<Input> list = {
        {"key", QEvent::KeyPress, [](Noting &w) { QTest::keyClick(&w, Qt::Key_A); }},
        {"click", QEvent::MouseButtonPress, [](Noting &w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 10)); }},
        {"wheel", QEvent::Wheel,
         [](Noting &w) {
             QWheelEvent e(QPointF(10, 10), w.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(&w, &e);
         }},
        {"context menu", QEvent::ContextMenu,
         [](Noting &w) {
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)));
             QApplication::sendEvent(&w, &e);
         }},
        {"close request", QEvent::Close,
         [](Noting &w) {
             QCloseEvent e; // as the window system asks it: to the window's native handle
             QApplication::sendEvent(w.windowHandle(), &e);
         }},
    };
    return list;
}

bool tookIt(const Noting &w, QEvent::Type t) { return t == QEvent::Close ? w.closed : w.heard.contains(t); }

} // namespace

TEST(JobHold, RefusesForGoodWhatTheInputHoldKeepsForLater)
{
    for (const Input &in : inputs()) {
        SCOPED_TRACE(in.what);
        Noting held;
        held.show();
        QApplication::processEvents();
        {
            const InputHold::Scope hold(InputHold::of(&held));
            in.give(held);
            QApplication::processEvents();
            EXPECT_FALSE(tookIt(held, in.heard)) << "taken during the change";
        }
        QApplication::processEvents();
        EXPECT_TRUE(tookIt(held, in.heard)) << "lost instead of kept";

        Noting refused;
        refused.show();
        QApplication::processEvents();
        {
            const JobHold hold;
            EXPECT_TRUE(JobHold::active());
            EXPECT_TRUE(hold.refuses(&refused));
            in.give(refused);
            QApplication::processEvents();
        }
        EXPECT_FALSE(JobHold::active());
        QApplication::processEvents();
        EXPECT_FALSE(tookIt(refused, in.heard)) << "taken during or after the job";
        EXPECT_EQ(refused.isVisible(), true);
        // Once the job is over the window takes it again.
        in.give(refused);
        QApplication::processEvents();
        EXPECT_TRUE(tookIt(refused, in.heard));
    }
}

TEST(JobHold, TheWindowsThatComeUpDuringTheJobAndTheProgressWindowTakeTheirInput)
{
    Noting before;
    before.show();
    FrmWait wait;
    wait.setCancellable(true);
    wait.show();
    QApplication::processEvents();
    {
        const JobHold hold;
        Noting box; // a question the job asks
        box.show();
        QApplication::processEvents();
        EXPECT_FALSE(hold.refuses(&box));
        EXPECT_FALSE(hold.refuses(&wait));
        for (const Input &in : inputs()) {
            SCOPED_TRACE(in.what);
            in.give(box);
            in.give(before);
            QApplication::processEvents();
            EXPECT_TRUE(tookIt(box, in.heard));
            EXPECT_FALSE(tookIt(before, in.heard));
            box.show();
        }
        Annulation_Demandee() = false;
        QTest::mouseClick(wait.cmdCancel(), Qt::LeftButton);
        EXPECT_TRUE(Annulation_Demandee());
    }
    Annulation_Demandee() = false;
    wait.unload();
}

// The progress window lets the window's events run as a job does: meanwhile the program's other
// windows refuse their input, whatever the job.
TEST(JobHold, TheProgressWindowsEventsRunWithTheOtherWindowsHeld)
{
    Noting main;
    main.show();
    FrmWait wait;
    wait.show();
    QApplication::processEvents();
    bool heldDuringEvents = false;
    QTimer::singleShot(0, [&] {
        heldDuringEvents = JobHold::active();
        QTest::keyClick(&main, Qt::Key_A);
    });
    windowTurn();
    EXPECT_TRUE(heldDuringEvents);
    EXPECT_TRUE(main.heard.isEmpty());
    EXPECT_FALSE(JobHold::active());
    wait.unload();
}

// The job's own window, hidden while its job runs (a dialog that stepped aside, the e-mail window
// while it sends), refuses input as the windows on screen do, and so does a menu opened from a held
// window; a window hidden when the job started that the job itself shows (a question kept from job
// to job) takes its input.
TEST(JobHold, TheJobsOwnHiddenWindowAndThePopupsOfAHeldWindowRefuseInput)
{
    Noting own;
    own.show();
    QApplication::processEvents();
    own.hide();
    Noting question;
    const JobHold hold;
    EXPECT_TRUE(hold.refuses(&own));
    EXPECT_TRUE(JobHold::holds(&own));
    auto *menu = new QMenu(&own);
    EXPECT_TRUE(JobHold::holds(menu)) << "a menu of a held window";
    for (const Input &in : inputs()) {
        SCOPED_TRACE(in.what);
        in.give(own);
        QApplication::processEvents();
        EXPECT_FALSE(tookIt(own, in.heard));
    }
    question.show();
    QApplication::processEvents();
    EXPECT_FALSE(hold.refuses(&question)) << "shown by the job";
    QTest::keyClick(&question, Qt::Key_A);
    EXPECT_TRUE(question.heard.contains(QEvent::KeyPress));
}
