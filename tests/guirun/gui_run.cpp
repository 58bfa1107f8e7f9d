// The program run from start to end in this process, as main() runs it (runApplication), under a
// driver that plays a person at the keyboard; the process must end with status 0 and, in the
// sanitizer build, without a report. Scenarios (the first argument):
//   main-road        open a board, type two persons with the keys (name, Tab, first name, Tab,
//                    service, Enter; arrows), the board file and the grid then holding every person
//                    whole, sort, export a PDF (checked by qpdf) and the web pages, open and cancel
//                    every entry of the menus, open the scanner source list, then quit by closing
//                    the main window;
//   scanner-system   open the scanner source list on this machine's SANE configuration (every
//                    backend of its dll.conf), leave it with Esc, quit;
//   scanner-test     the same on SANE's "test" backend alone, whose two devices the list shows.
// A modal window that is not on the scenario's list (expectedModals), an error box above all, fails
// the run. Each run has a home folder of its own; opening a web page or a file goes to a stand-in for
// xdg-open that does nothing, and printing to a CUPS server that is not there.
// The files: GuiDriver (the driver), GuiSteps (the steps the scenarios share), GuiChecks (the checks
// of the board and the grid), ExportAnswers (an export's dialog and questions), MenuWalk (every menu
// entry), MainRoad and ScannerScenarios (the scenarios); here the run's set-up and main().
#include "GuiDriver.h"
#include "GuiSteps.h"
#include "Scenarios.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/Startup.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::guirun;

namespace {

// The modal windows a scenario shows, each "Class|title|text" (`*` any text): any other fails the
// run, an error box first of all.
QStringList expectedModals(const QString &scenario)
{
    QStringList expected = startUpModals() + scannerModals();
    if (scenario == QStringLiteral("main-road"))
        expected << mainRoadModals();
    return expected;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString scenario = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main-road");
    QTemporaryDir dir;
    home = dir.path();
    qputenv("HOME", home.toUtf8());
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_RUNTIME_DIR"})
        qunsetenv(v);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Opening a page or a file in another program does nothing here; printing finds no server.
    const QString bin = home + QStringLiteral("/bin");
    for (const char *tool : {"xdg-open", "x-www-browser", "sensible-browser", "gio", "kde-open", "gnome-open"}) {
        writeFile(bin + QLatin1Char('/') + QLatin1String(tool), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(bin + QLatin1Char('/') + QLatin1String(tool), QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", (bin + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
    qputenv("BROWSER", (bin + QStringLiteral("/xdg-open")).toUtf8());
    qputenv("CUPS_SERVER", (home + QStringLiteral("/no-cups.sock")).toUtf8());
    // The main road opens the scanner list on SANE's test backend: the system's backends keep
    // memory of their own after sane_exit, which would hide a leak of ours under the sanitizers.
    // Quitting on the system's configuration is the scenario scanner-system.
    if (scenario == QStringLiteral("scanner-test") || scenario == QStringLiteral("main-road")) {
        writeFile(home + QStringLiteral("/sane/dll.conf"), "test\n");
        qputenv("SANE_CONFIG_DIR", (home + QStringLiteral("/sane")).toUtf8());
    }

    // A bound against a hang: the run prints where it stood and ends with an error.
    static std::atomic<bool> over{false};
    std::thread([] {
        for (int i = 0; i < 900 && !over; ++i)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        if (!over) {
            std::printf("FAILED: the run did not end within 15 minutes\n");
            std::fflush(stdout);
            _exit(3);
        }
    }).detach();

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrix"));

    GuiDriver d;
    d.setReport([] {
        QWidget *f = QApplication::focusWidget();
        std::printf("focus: %s\n", f ? f->metaObject()->className() : "none");
        if (MainWindow *w = mainWindow()) {
            std::printf("grid (row %d, column %d):\n", w->grid().Row(), w->grid().Col());
            for (int r = 0; r < w->grid().Rows(); ++r)
                std::printf("  %d: %s | %s\n", r, qUtf8Printable(w->grid().TextMatrix(r, 0)),
                            qUtf8Printable(w->grid().TextMatrix(r, 1)));
        }
    });
    d.expectModals(expectedModals(scenario));
    if (scenario == QStringLiteral("main-road")) {
        mainRoad(d);
    } else if (scenario == QStringLiteral("scanner-system") || scenario == QStringLiteral("scanner-test")) {
        scannerRun(d, scenario == QStringLiteral("scanner-test") ? QStringLiteral("test:0") : QString());
    } else {
        std::fprintf(stderr, "unknown scenario %s\n", qUtf8Printable(scenario));
        return 2;
    }
    d.start();
    const int code = runApplication(app);
    over = true;
    std::printf("program ended with %d\n", code);
    if (d.failed())
        return 1;
    if (!quitAsked) {
        std::printf("FAILED: the program ended before the run closed its window\n");
        return 1;
    }
    return code;
}
