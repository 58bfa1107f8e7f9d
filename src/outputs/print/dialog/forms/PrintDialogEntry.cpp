/*
 * Links the print dialog's confirmation to a print job and a choice window that are both installed
 * at run time. connectChoiceWindow fixes the dialog's next step. Control then reaches runPrintJob
 * either from the choice window, with the ticked rows, or directly with an empty list.
 */
#include "outputs/print/dialog/forms/PrintDialogEntry.h"

#include "outputs/tabs/forms/OutputDialogEntry.h"
#include "outputs/tabs/forms/OutputJob.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QTabWidget>

namespace ombrix::printdialog {

namespace {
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
    // The job writes its result here by reference; Refused is what the caller gets when
    // runOutputJob returns without calling the lambda.
    PrintJobOutcome outcome = PrintJobOutcome::Refused;
    outputtabs::runOutputJob(&dialog, [&] { outcome = run(s, choice); });
    if (outcome == PrintJobOutcome::NothingToPrint)
        dialog.sstPrint->setCurrentIndex(kTabFiltres);
    return outcome;
}

void printWithoutChoice(frmPrint &dialog, const PrintSettings &s)
{
    if (printJobRunner())
        runPrintJob(dialog, s, ChoiceList());
}

void installPrintChoiceWindow(PrintChoiceWindow window) { choiceWindow() = std::move(window); }

PrintBoardContext openBoardContext() { return outputtabs::openBoardContext<PrintBoardContext>(); }

void connectChoiceWindow(frmPrint &dialog)
{
    // Tested when the dialog is connected, so a first window installed later reaches only dialogs
    // connected after it.
    if (choiceWindow())
        dialog.setChoiceRunner([&dialog](const PrintSettings &s) { choiceWindow()(dialog, s); });
    else
        dialog.setChoiceRunner([&dialog](const PrintSettings &s) { printWithoutChoice(dialog, s); });
}

} // namespace ombrix::printdialog
