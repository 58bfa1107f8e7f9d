#include "pdflayouts/PdfJob.h"

#include "pdflayouts/Layouts.h"
#include "print/LayoutProcedures.h"
#include "sort/OutputBound.h"

namespace ombrix::pdflayouts {

namespace {
const print::LayoutProcedures<PdfJobInput, PdfJobResult> kProcedures{
    "PDF_Export_Modele",
    {PDF_Export_Modele_Portrait, PDF_Export_Modele_Paysage, PDF_Export_Modele2, PDF_Export_Modele3, PDF_Export_Modele_Carte}};
} // namespace

QString procedureName(int format)
{
    return kProcedures.name(format);
}

PdfJobResult runPdfLayout(const PdfJobInput &in)
{
    if (!in.settings || !in.persons || !in.furniture)
        return PdfJobResult();
    // The texts the pages can show: a name of megabytes is cut as the grid shows it.
    const BoundedOutput bounded(*in.persons, in.entries);
    PdfJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    PdfJobResult result = kProcedures.run(placed.settings->optFormat, placed);
    const QString cut = cutPersonsReport(bounded.cutPersons());
    if (result.status == PdfJobResult::Written && !cut.isEmpty())
        result.endReport = result.endReport.isEmpty() ? cut : cut + QStringLiteral("\r\n\r\n") + result.endReport;
    return result;
}

} // namespace ombrix::pdflayouts
