#pragma once
// The print job as the print choice window runs it ("Lancer l'impression"). The print layouts
// install the runner (printlayouts::installPrintJob); the choice window calls it with the settings
// the confirmation stored and its list of groups or persons, and acts on the outcome.
#include "sort/OutputSortSpec.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <functional>

namespace ombrix::printdialog {

// What became of a print job.
enum class PrintJobOutcome {
    Printed,        // the document went to the printer (possibly with no sheet, when no page was chosen)
    NothingToPrint, // the filters and conditions left nothing: the message was shown; the dialog
                    // comes back on its tab "3 - Filtres" (kTabFiltres)
    Cancelled,      // "Annuler" (or No to the label question) stopped it; the sheets drawn so far were sent
    Refused,        // the settings cannot be printed (cells with no room, no printer): told, no sheet
    Failed,         // the printer failed (start, new sheet or end): told, no end-of-job message
};

// The tab the print dialog shows when nothing was printable.
inline constexpr int kTabFiltres = 2;

// `choice`: the choice window's rows (group values, or persons as "name<nbsp>first name" when
// level 1 is the name or the first name), each with its tick.
using PrintJobRunner = std::function<PrintJobOutcome(const PrintSettings &settings, const ChoiceList &choice)>;
void setPrintJobRunner(PrintJobRunner runner);
const PrintJobRunner &printJobRunner();

} // namespace ombrix::printdialog
