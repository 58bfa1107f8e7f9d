/*
 * Installs the function that turns confirmed print settings into a printout. Each run gathers the
 * persons, builds the ordered list, and opens a printer only if the list holds something; then it
 * runs the chosen layout. The job input mostly points at objects owned elsewhere or local to the
 * run, so it must not outlive that run.
 */
#include "outputs/print/job/PrintJobEntry.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/layouts/PrintJob.h"
#include "outputs/print/layouts/PrintOrderedList.h"
#include "outputs/print/furniture/BoardPrintFurniture.h"

#include <cmath>

namespace ombrix::printlayouts {

using printdialog::PrintJobOutcome;
using printdialog::PrintSettings;

namespace {
const QString kTitle = QStringLiteral("OMBRIX - impression");

} // namespace

void installPrintJob(PrintPersonsProvider provider, PrintPageFurniture *furniture)
{
    // The provider is copied and called again at each run, whereas furniture is kept as a bare
    // pointer: an object passed in must live as long as the runner stays installed.
    printdialog::setPrintJobRunner([provider, furniture](const PrintSettings &s,
                                                         const ChoiceList &choice) -> PrintJobOutcome {
        const FlexGridModel *grid = provider ? provider() : nullptr;
        // Declared outside the test because the grid pointer may refer to it until the layout has
        // finished.
        FlexGridModel own;
        if (!grid) {
            persons::gridFromBoard(board().DocXML(), own);
            grid = &own;
        }
        PrintJobInput in;
        in.settings = &s;
        in.persons = grid;
        in.doc = &board().DocXML();
        in.iniPath = appState().Chemin_INI;
        in.furniture = furniture ? furniture : &printfurniture::boardPrintFurniture();
        in.names = persons::NameFormatOptions::fromSettings();
        const QString particle = LireINI(in.iniPath, QStringLiteral("Options"), QStringLiteral("Tri nom avec particule")).trimmed();
        // An empty setting counts as on: "" and "1" give true, "0" gives false.
        in.particleIndexKey = particle.isEmpty() || particle == u"1";
        QString error;
        // An empty choice stands for every choice the settings offer, not for nobody.
        in.entries = printOrderedEntries(s, choice.isEmpty() ? everyChoice(s, *grid) : choice, *grid, &error);
        if (!error.isEmpty()) {
            // The wait window is closed before the message box opens, so it does not linger beside
            // it.
            frmWait().unload();
            MsgBox(error, vbExclamation, kTitle);
            return PrintJobOutcome::Refused;
        }
        if (in.entries.isEmpty()) {
            // Nothing is printable: the job says so without a printer.
            print::RecordingCanvas none;
            in.canvas = &none;
            // Returns before the printer is opened, so an empty list gets its message even if the
            // named printer cannot be opened.
            return runPrintLayout(in).outcome;
        }

        // The printer of the dialog, in the paper and orientation the settings were made for.
        std::unique_ptr<print::PrinterCanvas> printer = print::CurrentPrinter::open(s.lblImprimante, &error);
        if (!printer) {
            frmWait().unload();
            MsgBox(error, vbExclamation, kTitle);
            return PrintJobOutcome::Refused;
        }
        // A code of 0 leaves the printer on its current paper.
        if (const int code = print::paperCodeOfSize(s.paperWidth, s.paperHeight))
            printer->setPaperCode(code);
        printer->setOrientation(s.portrait() ? print::PageOrientation::Portrait : print::PageOrientation::Landscape);
        printer->setCopies(s.copiesImprimante());
        // The printer object stays owned here and is released on return, after the layout has run.
        in.canvas = printer.get();
        const PrintJobResult result = runPrintLayout(in);
        // The persons whose texts the printout could not hold whole, named once the job is over.
        if (!result.endReport.isEmpty())
            MsgBox(result.endReport, vbExclamation, kTitle);
        return result.outcome;
    });
}

} // namespace ombrix::printlayouts
