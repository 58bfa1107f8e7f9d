#pragma once
// The checks of gui_run: the persons a board file holds and those the grid shows, compared with what
// the run typed.
#include "GuiDriver.h"

#include <QString>
#include <QStringList>

namespace ombrix::guirun {

// The persons of a board file, each "name*first name = column 0/1/2/3/4" as the file holds them (its
// key, then its cells), sorted.
QStringList boardPersons(const QString &path);
// The same of the grid's persons (the empty row being filled left out), keyed as the board keys them.
QStringList gridPersons();
// Fails the run when the board file, or the grid, does not hold `expected` exactly.
void checkPersons(GuiDriver &d, const QString &board, const QStringList &expected, const QString &when);

} // namespace ombrix::guirun
