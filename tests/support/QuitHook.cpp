// For the tests, loaded into the program with LD_PRELOAD (never linked into it): with
// OMBRIX_QUIT_AFTER_MS=<n> in the environment, every n ms the box or dialog in front is closed, or
// else the visible windows and the program folder in use are named on stdout ("window: <caption>",
// "folder: <path>"), the windows closed, and the program quits. So the tests start the real
// program, built or installed, with nobody at the screen (QuitHook.h).
//
// The hook starts with the application object (a routine Qt calls as it makes it); the programs the
// program starts in turn inherit neither the hook nor its setting.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "platform/files/ProgramFolder.h"

namespace {

const char kSetting[] = "OMBRIX_QUIT_AFTER_MS";

// LD_PRELOAD without this library (entries are separated by colons or blanks).
QByteArray preloadWithoutHook(const QByteArray &preload)
{
    QByteArrayList kept;
    for (const QByteArray &entry : preload.split(':'))
        for (const QByteArray &part : entry.split(' '))
            if (!part.isEmpty() && !part.contains("ombrix_quit_hook"))
                kept << part;
    return kept.join(':');
}

void closeOrQuit()
{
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
}

void startQuitting()
{
    const int ms = qEnvironmentVariableIntValue(kSetting);
    if (ms <= 0 || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    qunsetenv(kSetting);
    const QByteArray preload = preloadWithoutHook(qgetenv("LD_PRELOAD"));
    if (preload.isEmpty())
        qunsetenv("LD_PRELOAD");
    else
        qputenv("LD_PRELOAD", preload);
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, closeOrQuit);
    timer->start(ms);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startQuitting)
