#pragma once
// The File menu's printer entries: "Définir alignement imprimante ...", "Impression de la grille" and
// "Configuration de l'impression ...".
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installPrinterCommands(MainWindow *window, CommandDispatcher *dispatcher);

} // namespace ombrix
