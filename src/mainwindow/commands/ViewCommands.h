#pragma once
// The main window's ways into the person card and the page view: Affichage > "Fiche de la
// personne" and the grid's context-menu entry of that name, Affichage > "Diaporama du visagerie",
// and the page view at start-up when [Options] "Show SlideShow at startup" is "1".
namespace ombrix {

class CommandDispatcher;
class MainWindow;
class FrmDiapo;

void installViewCommands(MainWindow *window, CommandDispatcher *dispatcher);
// Shows the page view without modality when the start-up option asks for it.
void showSlideShowAtStartup(MainWindow *window);
// The page view while it is loaded (shown, or hidden by its help key), else nullptr.
FrmDiapo *loadedPageView();

} // namespace ombrix
