#pragma once
// The photo dialog of the current person (Photos > "Sélection et retouche individuelles", the
// toolbar key "Photo_Sel", a click on a person's photo cell) and the large-photo notice that the
// person grid shows through its hook.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installPhotoCommands(MainWindow *window, CommandDispatcher *dispatcher);

// Shows the photo dialog for the grid's current row with the window's `Photo_Courante` as it
// stands (the callers set it first). Nothing when the dialog is not part of this build.
void showPhotoDialog(MainWindow *window);

} // namespace ombrix
