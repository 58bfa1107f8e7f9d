// Ombrix: photo boards. Starts the application on its main window.
#include <QApplication>
#include <QMainWindow>

#ifdef OMBRIX_HAVE_MAINWINDOW
#include "mainwindow/Startup.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kavel"));
    QApplication::setApplicationName(QStringLiteral("Ombrix"));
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
