#pragma once
// The main window's ways into the automatic photo search and the photo viewer: Photos >
// "Recherche automatique de photos", the toolbar button "Photo_Auto" and the start button
// `cmdSearchPic` open the search dialog; "Visualiser la photographie", a click on the selected
// person's photo and the person card's photo open the viewer.
#include "photos/search/forms/FrmSearchPic.h"

namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installPhotoSearchCommands(MainWindow *window, CommandDispatcher *dispatcher);
// The viewer on the current row of the person grid (row 0 becomes row 1 first).
void showPhotoViewer(MainWindow *window);
// What a photo search started from the main window works on (the board, the grid, the refreshers).
photos::SearchPicContext searchContext(MainWindow *window);

} // namespace ombrix
