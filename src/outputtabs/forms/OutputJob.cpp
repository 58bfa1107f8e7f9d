#include "outputtabs/forms/OutputJob.h"

#include "platform/widgets/HiddenWhile.h"

#include <QApplication>

namespace ombrix::outputtabs {

void runOutputJob(QWidget *dialog, const std::function<void()> &job)
{
    const HiddenWhile aside(dialog);
    // The pointer is the usual one again before the dialog comes back, whatever way the job ends.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    } const wait;
    job();
}

} // namespace ombrix::outputtabs
