#include "platform/jobs/widgets/WindowLoop.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace ombrix {

namespace {
void runEvents()
{
    if (const int ms = answerSliceMs()) {
        QEventLoop slice;
        QTimer end; // on the stack: nothing of the slice outlives it, even when no event runs
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &slice, &QEventLoop::quit);
        end.start(ms);
        // Ended early when the work awaited says it may have come (from its own thread); the end
        // before it comes back however the slice ends (an error thrown by an event included).
        struct SliceEnd {
            std::function<void()> outer;
            ~SliceEnd() { setAnswerSliceEnd(std::move(outer)); }
        } const restore{setAnswerSliceEnd([&slice] { QMetaObject::invokeMethod(&slice, &QEventLoop::quit, Qt::QueuedConnection); })};
        // A loop that cannot run (the program is quitting) leaves the wait to wait its slice itself.
        if (answerSliceEnded() || slice.exec() >= 0)
            answeredBySlice();
        return;
    }
    QApplication::processEvents();
}

void turn()
{
    // Never unheld: a job's hold, a change's that keeps the input for after it, or one for the turn.
    std::optional<JobHold> own;
    if (!JobHold::active() && !InputHold::keepingEverywhere())
        own.emplace();
    runEvents();
}
} // namespace

void installWindowLoop()
{
    setWindowLoop({turn, [](QObject *own) {
                       return std::shared_ptr<void>(std::make_shared<JobHold>(qobject_cast<QWidget *>(own)));
                   }});
}

} // namespace ombrix
