#pragma once
// The five entries of the "Préférences" menu: each opens the preferences dialog on its tab (or, when
// it is open, switches its tab and brings it forward). "Valider" saves through the person grid of
// the main window; the dialog's column list follows the columns changed by the window's commands.
namespace ombrix {

class CommandDispatcher;
class MainWindow;
namespace prefs {
class FrmPref;
}

void installPreferencesCommands(MainWindow *window, CommandDispatcher *dispatcher);
// The open preferences dialog, or nullptr.
prefs::FrmPref *preferencesDialog();

} // namespace ombrix
