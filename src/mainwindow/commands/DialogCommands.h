#pragma once
// The main window's entries for dialogs of other parts of the program that exist in this build:
// the sort dialog, the PDF export dialog, the e-mail dialog, the new-board wizard and the text import.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installDialogCommands(MainWindow *window, CommandDispatcher *dispatcher);

} // namespace ombrix
