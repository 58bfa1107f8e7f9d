/*
 * Registers the printer setup, alignment and grid printing commands, each of which drops the
 * in-cell editor first; without OMBRIX_HAVE_PRINTDIALOG none is registered.
 */
#include "mainwindow/commands/PrinterCommands.h"

#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"

#ifdef OMBRIX_HAVE_PRINTDIALOG
#include "outputs/print/dialog/forms/PrinterEntries.h"
#endif

namespace ombrix {

void installPrinterCommands([[maybe_unused]] MainWindow *w, [[maybe_unused]] CommandDispatcher *d)
{
#ifdef OMBRIX_HAVE_PRINTDIALOG
    d->setCommand(QStringLiteral("Mnu_ConfigPrint"), [w] {
        w->closeEditorWithoutCommit();
        printdialog::showBoardPrinterSetup(w);
    });
    d->setCommand(QStringLiteral("Mnu_Align"), [w] {
        w->closeEditorWithoutCommit();
        printdialog::showBoardAlignDialog(w);
    });
    d->setCommand(QStringLiteral("Mnu_PrintGrid"), [w] {
        w->closeEditorWithoutCommit();
        const QFont f = w->gridView()->font();
        print::CanvasFont font;
        font.name = f.family();
        // Qt returns -1 as the point size of a font set in pixels, so 8.25 is used then to keep
        // the printed size positive.
        font.size = f.pointSizeF() > 0 ? f.pointSizeF() : 8.25;
        printdialog::printPersonGrid(w->grid(), font);
        w->activateWindow();
        w->gridView()->setFocus();
    });
#endif
}

} // namespace ombrix
