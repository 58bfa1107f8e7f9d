#pragma once
// The program's entry: shows the main window, runs its start-up and the event loop.
class QApplication;

namespace ombrix {

int runApplication(QApplication &app);

} // namespace ombrix
