#pragma once
// The main window's entries for dialogs of other parts of the program that exist in this build:
// the sort dialog and the PDF export dialog.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installDialogCommands(MainWindow *window, CommandDispatcher *dispatcher);

} // namespace ombrix
