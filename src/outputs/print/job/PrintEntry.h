#pragma once
// Opening the print dialog on the open board with the print job behind its confirmation (the menu
// item "Impression du visagerie ..." and the toolbar button "Imprimer un visagerie" call it).
#include "outputs/print/dialog/forms/PrintDialogEntry.h"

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

// Shows the print dialog modally over `parent`, on the open board, the program's settings file and
// the default printer; `persons` is the main window's person grid. With no printer installed it
// says so and opens nothing. Returns when the dialog is closed.
void showPrintDialog(QWidget *parent, const FlexGridModel *persons, const PrintDialogHooks &hooks = {});

} // namespace ombrix::printdialog
