#pragma once
// The main window's entry Affichage > "Organigramme du visagerie": opens the org chart editor.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installOrgChartCommands(MainWindow *window, CommandDispatcher *dispatcher);

} // namespace ombrix
