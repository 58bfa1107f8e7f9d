#include "mainwindow/Startup.h"

#include "platform/access/KeyboardAccess.h"
#include "platform/access/HeldAccessible.h"

#include "mainwindow/commands/CurrentPrinter.h"
#include "mainwindow/MainWindow.h"
#include "photos/viewer/forms/FrmListePhoto.h"
#include "platform/boxes/ListChoice.h"
#include "platform/capture/SaneScannerSource.h"
#include "platform/jobs/widgets/FrmWait.h"
#ifdef OMBRIX_HAVE_PRINTDIALOG
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#endif
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/boxes/widgets/Translations.h"
#include "services/forms/FrmSplash.h"

#include <QApplication>

namespace ombrix {

int runApplication(QApplication &app)
{
    installQtFrenchTranslations();
    installLiveHandlers();
    KeyboardAccess::install(); // names for screen readers, Enter on each window's main action
    // The program's interfaces of line boxes and buttons, and the hold's in front of every control's:
    // a screen reader changes nothing in a window that a job holds.
    installHeldAccessible();
    photos::installListePhotoWindow();
#ifdef OMBRIX_HAVE_PRINTDIALOG
    // The print dialog's "Imprimer" opens the choice window, whose "Lancer l'impression" prints.
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow);
#endif
    installCurrentPrinterProvider();
    // Scanners and cameras through SANE for the life of the main window; the source list asked as a
    // list choice. SANE is released here, after the window has closed, never by the destructors
    // that run at exit: a backend's exit routines use its own static objects, gone by then.
    const capture::ScopedScannerSource sane(std::make_shared<capture::SaneScannerSource>());
    capture::setSourceChoiceHandler([](const QList<capture::ScannerDevice> &devices, int current) {
        QStringList labels;
        for (const capture::ScannerDevice &d : devices)
            labels << d.label();
        const std::optional<int> i = ListChoice({QStringLiteral("Choix de la source"), QStringLiteral("Source :"), labels, current});
        return i ? *i : -1;
    });
    MainWindow window;
    installLiveProgressWindow(&window);
    if (!window.Form_Load())
        return 1;
    window.showMaximized();
    // The start-up boxes (a board missing, a first start) came up before the window was ever
    // active: once they are gone, the keyboard goes to the window, not nowhere.
    window.activateWindow();
    Splash_Afficher(QStringLiteral("Chargement de l'application. Veuillez patienter ..."));
    const int code = app.exec();
    setProgressWindow(nullptr); // the live window goes with the main window
    return code;
}

} // namespace ombrix
