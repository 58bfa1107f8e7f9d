#pragma once
// Opening the web dialog on the open board (the menu item "Créer des pages Web" and the toolbar
// button "PageWWW" call it).
class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::web {

// Shows the web dialog modally over `parent`, on the open board and the program's settings file;
// `persons` is the main window's person grid. "Créer" opens the group choice window over it,
// whose "Créer les pages" writes the pages. Returns when the dialog is closed.
void showWebDialog(QWidget *parent, const FlexGridModel *persons);

} // namespace ombrix::web
