// Main of the window tests: a private HOME (documents folder, per-user settings, trash) for the
// whole run, then the QApplication that the dialogs and the main window need.
#include "platform/boxes/MsgBox.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/HeldAccessible.h"
#include "platform/jobs/widgets/WindowLoop.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The window tests never need a display (test discovery runs without the test environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    // As the program's start does: every window's controls named for screen readers.
    ombrix::KeyboardAccess::install();
    ombrix::installHeldAccessible();
    // The jobs' and waits' turns of the window's loop, under the one input hold.
    ombrix::installWindowLoop();
    // An answer a test queued that no box took fails that test (unless the test was skipped, or an
    // assertion already ended it before its boxes came).
    ombrix::setUnusedAnswersReport([](const QString &message) {
        if (!::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure())
            ADD_FAILURE() << message.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
