#pragma once
// Opening the PDF dialog on the open board (the toolbar button "ExportPDF" and the menu item
// "Créer un fichier PDF" call it).
class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdfdialog {

// Shows the PDF dialog modally over `parent`, on the open board and the program's settings file;
// `persons` is the main window's person grid. Returns when the dialog is closed.
void showPdfDialog(QWidget *parent, const FlexGridModel *persons);

} // namespace ombrix::pdfdialog
