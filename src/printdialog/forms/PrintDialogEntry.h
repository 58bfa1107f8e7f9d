#pragma once
// Opening the print dialog on the open board (the menu item "Impression du visagerie ..." and the
// toolbar button "Imprimer un visagerie" call it).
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

// What the confirmation does while no choice window is installed: the print job's runner at once,
// every group chosen; the dialog stays disabled behind the progress window and comes back on
// "3 - Filtres" when nothing was printable.
void printWithoutChoice(frmPrint &dialog, const PrintSettings &settings);

// The choice window that the confirmation opens (installed by the print layouts); none by default.
using PrintChoiceWindow = std::function<void(QWidget *dialog, const PrintSettings &settings)>;
void installPrintChoiceWindow(PrintChoiceWindow window);

} // namespace ombrix::printdialog
