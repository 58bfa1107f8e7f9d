#pragma once
// The job of an output (print, PDF, web pages) as its choice window starts it: the output's dialog
// steps aside while the job runs under the wait cursor (its progress window and boxes come up in its
// place, the program's other windows refuse input meanwhile) and comes back once the job ends,
// active, with the focus on the control that had it (HiddenWhile). The three choice windows, and the
// print dialog's "Imprimer" when no choice window is installed, run their jobs through it.
#include <functional>

class QWidget;

namespace ombrix::outputtabs {

void runOutputJob(QWidget *dialog, const std::function<void()> &job);

} // namespace ombrix::outputtabs
