/*
 * Carries out the main window's printer commands. The set-up and the alignment only open their
 * dialogs, on the open board and on the settings file. The grid printout runs here from start to
 * end: printer check, question, drawing, then one message with the result.
 */
#include "outputs/print/dialog/forms/PrinterEntries.h"

#include "core/AppState.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/GridPrintout.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/PrinterDialogParts.h"
#include "outputs/print/dialog/forms/frmAlign.h"
#include "outputs/print/dialog/forms/frmConfigPrint.h"

#include <QApplication>

namespace ombrix::printdialog {

bool showBoardPrinterSetup(QWidget *parent)
{
    return showPrinterSetup(parent, openBoardContext());
}

void showBoardAlignDialog(QWidget *parent) { showAlignDialog(parent, appState().Chemin_INI); }

bool printPersonGrid(const FlexGridModel &grid, const print::CanvasFont &gridFont)
{
    const QString title = QStringLiteral("Ombrix - Impression de la grille");
    if (!printerAvailable(title))
        return false;
    // "No" is the default button, so pressing Enter does not start a printout.
    if (MsgBox(QStringLiteral("Souhaitez-vous vraiment imprimer la totalité de la grille ?"), vbYesNo | vbQuestion | vbDefaultButton2,
               title)
        != vbYes)
        return false;
    QString error;
    std::unique_ptr<print::PrinterCanvas> printer = print::CurrentPrinter::open(&error);
    if (!printer) {
        MsgBox(error, vbExclamation, title);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const print::GridPrintout out = print::Imprimer_Grille(*printer, grid, 1000, 1000, gridFont);
    // endDoc runs only when the drawing reported no failure. Otherwise, or when endDoc itself
    // fails, the document is cancelled below and the reason comes from whichever step failed.
    const bool sent = out.failure.isEmpty() && printer->endDoc();
    // The wait cursor goes before the message boxes, which wait for the user.
    QApplication::restoreOverrideCursor();
    if (!sent) {
        printer->killDoc();
        const QString why = out.failure.isEmpty() ? printer->lastError() : out.failure;
        MsgBox(QStringLiteral("L'impression de la grille a échoué.") + QStringLiteral("\r\n") + why, vbExclamation,
               QStringLiteral("OMBRIX - impression"));
        return false;
    }
    MsgBox(QStringLiteral("L'impression de la grille va être lancée sur") + QStringLiteral("\r\n")
               + QStringLiteral("l'imprimante : ") + printer->deviceName(),
           vbInformation, QStringLiteral("OMBRIX - Impression en cours"));
    return true;
}

} // namespace ombrix::printdialog
