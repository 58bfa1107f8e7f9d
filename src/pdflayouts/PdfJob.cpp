#include "pdflayouts/PdfJob.h"

#include "pdflayouts/Layouts.h"
#include "sort/OutputBound.h"

namespace ombrix::pdflayouts {

QString procedureName(int format)
{
    switch (format) {
    case 0:
    case 1:
        return QStringLiteral("PDF_Export_Modele_Portrait");
    case 2:
    case 3:
        return QStringLiteral("PDF_Export_Modele_Paysage");
    case 4:
        return QStringLiteral("PDF_Export_Modele2");
    case 5:
        return QStringLiteral("PDF_Export_Modele3");
    case 6:
    case 7:
        return QStringLiteral("PDF_Export_Modele_Carte");
    default:
        return QString();
    }
}

namespace {
PdfJobResult runLayout(const PdfJobInput &in)
{
    switch (in.settings->optFormat) {
    case 0:
    case 1:
        return PDF_Export_Modele_Portrait(in);
    case 2:
    case 3:
        return PDF_Export_Modele_Paysage(in);
    case 4:
        return PDF_Export_Modele2(in);
    case 5:
        return PDF_Export_Modele3(in);
    case 6:
    case 7:
        return PDF_Export_Modele_Carte(in);
    default:
        return PdfJobResult();
    }
}
} // namespace

PdfJobResult runPdfLayout(const PdfJobInput &in)
{
    if (!in.settings || !in.persons || !in.furniture)
        return PdfJobResult();
    // The texts the pages can show: a name of megabytes is cut as the grid shows it.
    const BoundedOutput bounded(*in.persons, in.entries);
    PdfJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    PdfJobResult result = runLayout(placed);
    const QString cut = cutPersonsReport(bounded.cutPersons());
    if (result.status == PdfJobResult::Written && !cut.isEmpty())
        result.endReport = result.endReport.isEmpty() ? cut : cut + QStringLiteral("\r\n\r\n") + result.endReport;
    return result;
}

} // namespace ombrix::pdflayouts
