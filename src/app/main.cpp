// Ombrix: photo boards. Starts the application on its main window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include "platform/desktop/LargePages.h"
#include "platform/files/ProgramFolder.h"

#ifdef OMBRIX_HAVE_MAINWINDOW
#include "mainwindow/Startup.h"
#endif

namespace {
// OMBRIX_QUIT_AFTER_MS=<n> (for tests, with nobody at the screen): every n ms the box or dialog in
// front is closed, or else the visible windows and the program folder in use are named on stdout,
// the windows closed, and the program quits.
void quitAfter(int ms)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            std::printf("modal: %s\n", qUtf8Printable(modal->windowTitle()));
            modal->close();
        } else {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    std::printf("window: %s\n", qUtf8Printable(w->windowTitle()));
            std::printf("folder: %s\n", qUtf8Printable(ombrix::ProgramFolder::path()));
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        }
        std::fflush(stdout);
    });
    timer->start(ms);
}
} // namespace

int main(int argc, char *argv[])
{
    ombrix::restartWithLargePages(argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    // The menu entry the desktop matches the windows with (and takes their icon from).
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrix"));
    if (const int ms = qEnvironmentVariableIntValue("OMBRIX_QUIT_AFTER_MS"); ms > 0)
        quitAfter(ms);
#ifdef OMBRIX_HAVE_MAINWINDOW
    return ombrix::runApplication(app);
#else
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("OMBRIX - v.11.0 - "));
    w.resize(900, 600);
    w.show();
    return app.exec();
#endif
}
