#pragma once
// The main window's printer commands: the printer set-up of the open board, the alignment of the
// current printer, and the printout of the person grid.
#include "outputs/toolkit/PrintCanvas.h"

class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::printdialog {

// "Configuration de l'impression ...": the set-up dialog on the open board. True after OK.
bool showBoardPrinterSetup(QWidget *parent);
// "Définir alignement imprimante ...": the alignment dialog on the program's settings file.
void showBoardAlignDialog(QWidget *parent);

// "Impression de la grille": asks, then prints the grid on the current printer in the grid's font
// and says where it went, or why it did not print. True when the printout was handed to the printer.
bool printPersonGrid(const FlexGridModel &grid, const print::CanvasFont &gridFont);

} // namespace ombrix::printdialog
