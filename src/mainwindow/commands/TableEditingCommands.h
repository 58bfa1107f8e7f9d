#pragma once
// The main window's entries for the table-editing dialogs: deleting persons, find and replace,
// deleting board files, clearing and merging columns, rebuilding the assisted-input lists, the
// column list editor, the multi-line cell editor and the clipboard copies of the grid.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installTableEditingCommands(MainWindow *window, CommandDispatcher *dispatcher);
// The multi-line editor for the grid's current cell (double-click on a person's free column).
void openMultiLineEditor(MainWindow *window);

} // namespace ombrix
