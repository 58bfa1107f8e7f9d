#include "mainwindow/Startup.h"

#include "mainwindow/MainWindow.h"
#include "platform/widgets/LiveHandlers.h"

#include <QApplication>

namespace ombrix {

int runApplication(QApplication &app)
{
    installLiveHandlers();
    MainWindow window;
    if (!window.Form_Load())
        return 1;
    window.showMaximized();
    return app.exec();
}

} // namespace ombrix
