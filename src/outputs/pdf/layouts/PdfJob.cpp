#include "outputs/pdf/layouts/PdfJob.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/layouts/Layouts.h"
#include "outputs/toolkit/LayoutProcedures.h"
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

namespace {
// The most characters a text of the job can show: a cell as large as the page shared by the cells
// across and down, margins aside (a table layout's text may take the page, a business card is its
// own page), at the label fitting's smallest size.
qsizetype placedChars(const pdfdialog::PdfExportSettings &s)
{
    constexpr double kPointMm = 25.4 / 72;
    const bool cards = s.optFormat == 6 || s.optFormat == 7;
    const bool cells = s.optFormat >= 0 && s.optFormat <= 3;
    const auto [width, height] = ZeltPDF::formatSize(cards ? 8 : s.cboFormat);
    const double across = cells ? qBound(1, s.vsbNbrPicPDF[0], 12) : 1, down = cells ? qBound(1, s.vsbNbrPicPDF[1], 12) : 1;
    const double w = (s.portrait() ? width : height) * kPointMm - (cards ? 0 : s.vsbMarge[0] + s.vsbMarge[1]);
    const double h = (s.portrait() ? height : width) * kPointMm - (cards ? 0 : s.vsbMarge[2] + s.vsbMarge[3]);
    return cellCapacity(w / across, h / down);
}
} // namespace

PdfJobResult runPdfLayout(const PdfJobInput &in)
{
    if (!in.settings || !in.persons || !in.furniture)
        return PdfJobResult();
    // The texts as far as a cell can show them: a value longer is cut there, and its person named.
    const BoundedOutput bounded(*in.persons, in.entries, placedChars(*in.settings));
    PdfJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    PdfJobResult result = kProcedures.run(placed.settings->optFormat, placed);
    const QString cut = cutPersonsReport(bounded.cutPersons(), placedChars(*in.settings));
    if (result.status == PdfJobResult::Written && !cut.isEmpty())
        result.endReport = result.endReport.isEmpty() ? cut : cut + QStringLiteral("\r\n\r\n") + result.endReport;
    return result;
}

} // namespace ombrix::pdflayouts
