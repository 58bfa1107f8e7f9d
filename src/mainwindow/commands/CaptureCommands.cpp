/*
 * Binds four command names to two capture windows; each handler drops the cell edit under way,
 * shows its window with a context built at that moment, then gives the focus back to the grid.
 */
#include "mainwindow/commands/CaptureCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/commands/PhotoCommands.h"
#include "mainwindow/commands/PhotoSearchCommands.h"
#include "photos/capture/forms/FrmAPN.h"
#include "photos/capture/forms/FrmWebcam.h"

#include <QApplication>

namespace ombrix {

namespace {
photos::capture::CaptureContext captureContext(MainWindow *w)
{
    photos::capture::CaptureContext c;
    // The grid and document go by address, not as copies, so the context is built anew for each
    // command and follows the board open then.
    c.grid = &w->grid();
    c.doc = &board().DocXML();
    c.iniPath = appState().Chemin_INI;
    c.dataFolder = appState().Dossier_Donnees;
    c.search = searchContext(w).target;
    c.retouch = [w] { showPhotoDialog(w); };
    return c;
}

void afterCapture(MainWindow *w)
{
    // Takes off one override cursor; Qt does nothing here when none is set.
    QApplication::restoreOverrideCursor();
    w->activateWindow();
    w->gridView()->setFocus();
}
} // namespace

void installCaptureCommands(MainWindow *w, CommandDispatcher *d)
{
    for (const char *name : {"Mnu_Webcam", "WebCam"})
        d->setCommand(QString::fromLatin1(name), [w] {
            w->closeEditorWithoutCommit();
            photos::capture::showWebcamWindow(w, captureContext(w));
            afterCapture(w);
        });
    for (const char *name : {"Mnu_APN", "APN"})
        d->setCommand(QString::fromLatin1(name), [w] {
            w->closeEditorWithoutCommit();
            photos::capture::showAPNWindow(w, captureContext(w));
            afterCapture(w);
        });
}

} // namespace ombrix
