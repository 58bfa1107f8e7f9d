// The main of the test programs that need only Qt's application object: the offscreen platform
// (test discovery runs the program without the test environment, and no test waits for a display),
// then the application (a QGuiApplication for the image plugins; a QApplication for the widget
// tests, built with OMBRIX_TEST_MAIN_WIDGETS, with the window's loop of the jobs and waits as the
// program installs it), then the tests.
#ifdef OMBRIX_TEST_MAIN_WIDGETS
#include "platform/jobs/widgets/WindowLoop.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include "platform/boxes/MsgBox.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#ifdef OMBRIX_TEST_MAIN_WIDGETS
    ombrix::installWindowLoop();
#endif
    // An answer a test queued that no box took fails that test (unless the test was skipped, or an
    // assertion already ended it before its boxes came).
    ombrix::setUnusedAnswersReport([](const QString &message) {
        if (!::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure())
            ADD_FAILURE() << message.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
