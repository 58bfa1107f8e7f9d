/*
 * Keeps one process-wide print job runner, empty until set; calling an empty std::function throws
 * std::bad_function_call.
 */
#include "outputs/print/dialog/PrintJobRunner.h"

namespace ombrix::printdialog {

namespace {
PrintJobRunner &slot()
{
    static PrintJobRunner runner;
    return runner;
}
} // namespace

void setPrintJobRunner(PrintJobRunner runner) { slot() = std::move(runner); }

const PrintJobRunner &printJobRunner() { return slot(); }

} // namespace ombrix::printdialog
