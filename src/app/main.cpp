// Ombrix: photo boards. Starts the application on its main window.
#include <QApplication>

#include "mainwindow/Startup.h"
#include "platform/desktop/LargePages.h"

int main(int argc, char *argv[])
{
    ombrix::restartWithLargePages(argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
    // The menu entry the desktop matches the windows with (and takes their icon from).
    QGuiApplication::setDesktopFileName(QStringLiteral("ombrix"));
    return ombrix::runApplication(app);
}
