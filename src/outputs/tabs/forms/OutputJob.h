#pragma once
// The job of an output (print, PDF, web pages) as its choice window starts it: the output's dialog
// steps aside (WindowAsideDuringJob) while the job runs as the program's job (`ProgramJob`: the
// program's windows refuse input meanwhile, no other job starts) under the wait cursor, its progress
// window and boxes coming up in its place, and comes back once the job ends, active, with the focus
// on the control that had it. The three choice windows, and the print dialog's "Imprimer" when no choice window is
// installed, run their jobs through it.
#include <functional>

class QWidget;

namespace ombrix::outputtabs {

// False, and nothing run, while another job runs.
bool runOutputJob(QWidget *dialog, const std::function<void()> &job);

} // namespace ombrix::outputtabs
