#include "pdflayouts/PdfJob.h"

#include "pdf/ZeltPDF.h"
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
    PdfJobResult result = runLayout(placed);
    const QString cut = cutPersonsReport(bounded.cutPersons(), placedChars(*in.settings));
    if (result.status == PdfJobResult::Written && !cut.isEmpty())
        result.endReport = result.endReport.isEmpty() ? cut : cut + QStringLiteral("\r\n\r\n") + result.endReport;
    return result;
}

} // namespace ombrix::pdflayouts
