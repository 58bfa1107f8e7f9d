/*
 * Opens the print dialog on the open board and connects it to the printer, the person grid, the
 * set-up window and the print job. showPrintDialog opens a printer first, builds the context,
 * loads the dialog and then sets its callbacks before running it modally. A confirmation goes to
 * the installed choice window, or straight to runPrintJob with an empty choice when there is none.
 * The callbacks refer to locals of showPrintDialog, which stay alive because exec() returns only
 * when the dialog closes.
 */
#include "printdialog/forms/PrintDialogEntry.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/MsgBox.h"
#include "print/canvas/CurrentPrinter.h"
#include "print/canvas/PrinterCanvas.h"
#include "printdialog/PrintJobRunner.h"
#include "printdialog/forms/frmConfigPrint.h"
#include "printdialog/forms/frmPrint.h"
#ifdef OMBRIX_HAVE_PRINTLAYOUTS
#include "printlayouts/device/PrintJobEntry.h"
#endif

#include <QApplication>
#include <QTabWidget>

#include <memory>
#include <vector>

namespace ombrix::printdialog {

namespace {
// The printers the dialog worked with; the current one is the last.
struct Printers {
    // Earlier printers are kept because links hold plain pointers to them. The unique_ptr keeps a
    // canvas at its address while the vector grows.
    std::vector<std::unique_ptr<print::PrinterCanvas>> canvases;

    // The returned functions capture the canvas and this object, so a link is usable only while
    // Printers exists and stays where it is.
    PrinterLink link(print::PrinterCanvas *canvas)
    {
        PrinterLink l;
        l.canvas = canvas;
        l.paperCode = [canvas] { return canvas->paperCode(); };
        l.setPaperCode = [canvas](int code) { return canvas->setPaperCode(code); };
        // Gives nothing when the name is not installed or the printer cannot be opened, and the
        // list is then unchanged. On success the caller gets a new link and must use it in place
        // of the old one.
        l.selectPrinter = [this](const QString &name) -> std::optional<PrinterLink> {
            if (!print::PrinterCanvas::installedPrinters().contains(name))
                return std::nullopt;
            std::unique_ptr<print::PrinterCanvas> other = print::CurrentPrinter::open(name);
            if (!other)
                return std::nullopt;
            canvases.push_back(std::move(other));
            return link(canvases.back().get());
        };
        return l;
    }
};

// Holds the installed window in a static local, created on first use and empty until
// installPrintChoiceWindow fills it.
PrintChoiceWindow &choiceWindow()
{
    static PrintChoiceWindow window;
    return window;
}

} // namespace

PrintJobOutcome runPrintJob(frmPrint &dialog, const PrintSettings &s, const ChoiceList &choice)
{
    const PrintJobRunner &run = printJobRunner();
    if (!run) {
        MsgBox(QStringLiteral("L'impression n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - impression"));
        return PrintJobOutcome::Refused;
    }
    // The job runs inside this call, so the dialog is disabled and the wait cursor set just around
    // it. Both are undone before the outcome is looked at.
    dialog.setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintJobOutcome outcome = run(s, choice);
    QApplication::restoreOverrideCursor();
    dialog.setEnabled(true);
    if (outcome == PrintJobOutcome::NothingToPrint)
        dialog.sstPrint->setCurrentIndex(kTabFiltres);
    return outcome;
}

// Without an installed job this does nothing, whereas runPrintJob would show its message.
void printWithoutChoice(frmPrint &dialog, const PrintSettings &s)
{
    if (printJobRunner())
        runPrintJob(dialog, s, ChoiceList());
}

void installPrintChoiceWindow(PrintChoiceWindow window) { choiceWindow() = std::move(window); }

// The context points into the board and its save function captures the board by reference, so it
// must not outlive the board. The caller adds the person grid and the printer.
PrintBoardContext openBoardContext()
{
    Board &b = board();
    PrintBoardContext ctx;
    ctx.doc = &b.DocXML();
    ctx.save = [&b](QString *e) { return b.Sauve_XML(e); };
    ctx.boardPath = b.Fichier_Courant();
    ctx.iniPath = appState().Chemin_INI;
    ctx.dataFolder = appState().Dossier_Donnees;
    return ctx;
}

void showPrintDialog(QWidget *parent, const FlexGridModel *persons, const PrintDialogHooks &hooks)
{
    QString error;
    std::unique_ptr<print::PrinterCanvas> printer = print::CurrentPrinter::open(&error);
    if (!printer) {
        MsgBox(error, vbExclamation, QStringLiteral("OMBRIX - Impression"));
        return;
    }
    PrintBoardContext ctx = openBoardContext();
    ctx.persons = persons;
    // Declared before the dialog so that it is destroyed after it; the dialog's context holds
    // links into it.
    Printers printers;
    printers.canvases.push_back(std::move(printer));
    ctx.printer = printers.link(printers.canvases.back().get());

    frmPrint dialog(ctx, parent);
    if (!dialog.loaded())
        return; // the load-error box was shown; the dialog unloads without being shown
    if (hooks.afterLoad)
        hooks.afterLoad();
    dialog.setPersonRefresh(hooks.personRefresh);
#ifdef OMBRIX_HAVE_PRINTLAYOUTS
    // "Lancer l'impression" prints the chosen layout from this person grid.
    printlayouts::installPrintJob([persons] { return persons; });
#endif
    // "Configuration imprimante": the set-up window on the same board; the dialog then takes the
    // stored printer, orientation, copies and paper back.
    dialog.setConfigWindow([&dialog, ctx] { showPrinterSetup(&dialog, ctx); });
    // The route is chosen once, when the dialog opens. A choice window installed later takes
    // effect the next time.
    if (choiceWindow())
        dialog.setChoiceRunner([&dialog](const PrintSettings &s) { choiceWindow()(dialog, s); });
    else
        dialog.setChoiceRunner([&dialog](const PrintSettings &s) { printWithoutChoice(dialog, s); });
    dialog.exec();
    // Reached only after the dialog has really run; the early returns above skip this hook.
    if (hooks.unload)
        hooks.unload();
}

} // namespace ombrix::printdialog
