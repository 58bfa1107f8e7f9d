#pragma once
// The print job as the program runs it: installed as the runner of the print choice window
// ("Lancer l'impression"). The runner builds the ordered person list of the settings (the ticked
// groups or persons, the filter conditions, the sort levels), opens the printer the settings name
// (its paper and orientation), and runs the job of the chosen layout on the open board.
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::printlayouts {

class PrintPageFurniture;

// `persons` gives the main window's person grid (the grid is built from the open board when it
// gives none); `furniture` the page furniture (the board's printed furniture when null).
using PrintPersonsProvider = std::function<const FlexGridModel *()>;
void installPrintJob(PrintPersonsProvider persons = {}, PrintPageFurniture *furniture = nullptr);

} // namespace ombrix::printlayouts
