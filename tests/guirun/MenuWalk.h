#pragma once
// The menu walk of gui_run: every entry of the main window's menu bar opened, and what it shows closed.
#include "GuiDriver.h"

#include <QStringList>

namespace ombrix::guirun {

// Every entry of the menu bar, submenus included, in order (recent boards, hidden ones and
// "Quitter", which the run's last step stands for, aside).
QStringList menuEntries();
// Every menu entry opened, and what it shows closed (Esc first): the entries are read from the
// window's menu bar once it is there, and become the steps that follow this one.
void openEveryMenuEntry(GuiDriver &d);

} // namespace ombrix::guirun
