#pragma once
// The scenarios of gui_run: the main road, and the scanner source list on this machine's SANE
// configuration or on SANE's test backend. Each adds its steps to the driver; its modal windows, each
// "Class|title|text" (`*` any text), are those GuiDriver::expectModals lets through.
#include "GuiDriver.h"

#include <QString>
#include <QStringList>

namespace ombrix::guirun {

// Opens a board, types two persons with the keys, sorts, exports a PDF and the web pages, opens and
// closes every menu entry, opens the scanner source list, then quits.
void mainRoad(GuiDriver &d);
QStringList mainRoadModals();

// Photos > "Charger des photos depuis un APN" > "Choix de la source Twain", the list left with Esc,
// the window closed. `expected`: a device name the list must show; "" when the devices found are not
// known (when SANE finds no device, a box says so in place of the list).
void scannerSourceList(GuiDriver &d, const QString &expected);
// The start, the scanner source list (`expected` as above), the end.
void scannerRun(GuiDriver &d, const QString &expected);
QStringList scannerModals();

} // namespace ombrix::guirun
