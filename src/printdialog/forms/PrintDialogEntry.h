#pragma once
// Opening the print dialog on the open board (the menu item "Impression du visagerie ..." and the
// toolbar button "Imprimer un visagerie" call it).
#include "printdialog/PrintJobRunner.h"
#include "printdialog/PrintSettings.h"

#include <functional>

class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::printdialog {

// What the main window does around the dialog; every member may be left empty.
struct PrintDialogHooks {
    std::function<void()> afterLoad;     // the person grid goes to its first person
    std::function<void()> personRefresh; // after a confirmation: the preview of the selected person
    std::function<void()> unload;        // the dialog closed: the browsing list covers every person
};

// The open board, its file, the settings file and the data folder (no person grid, no printer).
PrintBoardContext openBoardContext();

// Shows the print dialog modally over `parent`, on the open board, the program's settings file and
// the default printer; `persons` is the main window's person grid. With no printer installed it
// says so and opens nothing. Returns when the dialog is closed.
void showPrintDialog(QWidget *parent, const FlexGridModel *persons, const PrintDialogHooks &hooks = {});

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

} // namespace ombrix::printdialog
