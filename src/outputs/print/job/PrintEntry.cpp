#include "outputs/print/job/PrintEntry.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/dialog/forms/frmConfigPrint.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/print/job/PrintJobEntry.h"

#include <memory>
#include <vector>

namespace ombrix::printdialog {

namespace {
// The printers the dialog worked with; the current one is the last.
struct Printers {
    std::vector<std::unique_ptr<print::PrinterCanvas>> canvases;

    PrinterLink link(print::PrinterCanvas *canvas)
    {
        PrinterLink l;
        l.canvas = canvas;
        l.paperCode = [canvas] { return canvas->paperCode(); };
        l.setPaperCode = [canvas](int code) { return canvas->setPaperCode(code); };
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

} // namespace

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
    Printers printers;
    printers.canvases.push_back(std::move(printer));
    ctx.printer = printers.link(printers.canvases.back().get());

    frmPrint dialog(ctx, parent);
    if (!dialog.loaded())
        return; // the load-error box was shown; the dialog unloads without being shown
    if (hooks.afterLoad)
        hooks.afterLoad();
    dialog.setPersonRefresh(hooks.personRefresh);
    // "Lancer l'impression" prints the chosen layout from this person grid.
    printlayouts::installPrintJob([persons] { return persons; });
    // "Configuration imprimante": the set-up window on the same board; the dialog then takes the
    // stored printer, orientation, copies and paper back.
    dialog.setConfigWindow([&dialog, ctx] { showPrinterSetup(&dialog, ctx); });
    connectChoiceWindow(dialog);
    dialog.exec();
    if (hooks.unload)
        hooks.unload();
}

} // namespace ombrix::printdialog
