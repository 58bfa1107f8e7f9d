#include "printlayouts/PrintJob.h"

#include "print/LayoutProcedures.h"
#include "sort/OutputBound.h"

namespace ombrix::printlayouts {

namespace {
// No business cards: they are made as PDF files only.
const print::LayoutProcedures<PrintJobInput, PrintJobResult> kProcedures{
    "PRINT_Export_Modele", {PRINT_Export_Modele_Portrait, PRINT_Export_Modele_Paysage, PRINT_Export_Modele2, PRINT_Export_Modele3, nullptr}};
} // namespace

QString printProcedureName(int format)
{
    return kProcedures.name(format);
}

PrintJobResult runPrintLayout(const PrintJobInput &in)
{
    if (!in.settings || !in.persons || !in.canvas)
        return PrintJobResult();
    // The texts the pages can show: a name of megabytes is cut as the grid shows it.
    const BoundedOutput bounded(*in.persons, in.entries);
    PrintJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    return kProcedures.run(placed.settings->optFormat, placed);
}

} // namespace ombrix::printlayouts
