#include "outputs/tabs/forms/OutputJob.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/WindowAsideDuringJob.h"

#include <QApplication>

namespace ombrix::outputtabs {

bool runOutputJob(QWidget *dialog, const std::function<void()> &job)
{
    if (ProgramJob::busy())
        return false;
    const WindowAsideDuringJob aside(dialog);
    const ProgramJob running; // ends before the dialog comes back
    // The pointer is the usual one again before the dialog comes back, whatever way the job ends.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } const wait;
    job();
    return true;
}

} // namespace ombrix::outputtabs
