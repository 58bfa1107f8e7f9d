#pragma once
// What the print dialog's confirmation calls: the installed print job behind the progress window, the
// choice window, and the open board's context. The entry that opens the dialog with the job is in
// src/printjob.
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <functional>

namespace ombrix::printdialog {

// The open board, its file, the settings file and the data folder (no person grid, no printer).
PrintBoardContext openBoardContext();

class frmPrint;

// Runs the installed print job on `choice` (an empty list: every group chosen) while the dialog
// stays disabled behind the progress window; the dialog comes back on "3 - Filtres" when nothing
// was printable. With no job installed it says that printing is not available.
PrintJobOutcome runPrintJob(frmPrint &dialog, const PrintSettings &settings, const ChoiceList &choice);

// What the confirmation does while no choice window is installed: the print job at once, every
// group chosen.
void printWithoutChoice(frmPrint &dialog, const PrintSettings &settings);

// The choice window that the confirmation opens, over the dialog, with the stored settings; none
// by default. The program installs `showPrintChoiceWindow` (frmChoice.h) at start-up.
using PrintChoiceWindow = std::function<void(frmPrint &dialog, const PrintSettings &settings)>;
void installPrintChoiceWindow(PrintChoiceWindow window);

// Gives `dialog` its confirmation's next step: the installed choice window, or the print job at once
// (`printWithoutChoice`) while none is installed.
void connectChoiceWindow(frmPrint &dialog);

} // namespace ombrix::printdialog
