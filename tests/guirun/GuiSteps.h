#pragma once
// The steps the scenarios of gui_run share: the run's home folder, the windows looked up as a person
// sees them (the main window, the modal window in front), the start, a menu entry, keys typed, and the
// end by closing the main window.
#include "GuiDriver.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace ombrix {
class MainWindow;
}

namespace ombrix::guirun {

// The run's home folder (HOME), set by main() before the program starts.
extern QString home;
// Set when the run closes the main window: the program may end.
extern bool quitAsked;

MainWindow *mainWindow();
// The modal window in front when its class name ends with `className`, else null.
QWidget *modalOfClass(const char *className);
bool writeFile(const QString &path, const QByteArray &bytes);
// Files under the home folder whose name ends with `suffix`.
QStringList filesEndingWith(const QString &suffix);
// The first row of the grid whose name cell holds `name` (any case), -1 when none.
int rowOfName(const QString &name);
// No modal window and no window but the main one (menus and tooltips aside).
bool noModalNoExtraWindow();

// Waits for the main window, alone on screen.
void startUp(GuiDriver &d);
// The menu entry `action` (its object name) triggered once nothing else is in front.
void trigger(GuiDriver &d, const QString &action);
// Keys go to the control that has the focus, once one has it.
bool hasFocus();
void keys(GuiDriver &d, const QString &text);
void key(GuiDriver &d, const QString &name, int k);
// Closes the main window; the program then ends by itself.
void quit(GuiDriver &d);

// The modal windows of the first start on an empty home, each "Class|title|text"
// (GuiDriver::expectModals).
QStringList startUpModals();

} // namespace ombrix::guirun
