#include "outputs/print/layouts/PrintJob.h"

#include "outputs/toolkit/LayoutProcedures.h"
#include "outputs/toolkit/PrintCanvas.h"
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

namespace {
// The most characters a text of the job can show: a cell as large as the paper shared by the cells
// across and down, margins aside (a table layout's text may take the page), at the label fitting's
// smallest size.
qsizetype placedChars(const printdialog::PrintSettings &s, const print::PrintCanvas &canvas)
{
    const bool cells = s.optFormat >= 0 && s.optFormat <= 3;
    const double paperW = s.paperWidth > 0 ? s.paperWidth : canvas.scaleWidth();
    const double paperH = s.paperHeight > 0 ? s.paperHeight : canvas.scaleHeight();
    const double across = cells ? qBound(1, s.vsbNbrEtq[0], 15) : 1, down = cells ? qBound(1, s.vsbNbrEtq[1], 15) : 1;
    return cellCapacity((paperW - s.vsbMarge[0] - s.vsbMarge[1]) / across,
                        (paperH - s.vsbMarge[2] - s.vsbMarge[3]) / down);
}
} // namespace

PrintJobResult runPrintLayout(const PrintJobInput &in)
{
    if (!in.settings || !in.persons || !in.canvas)
        return PrintJobResult();
    // The texts as far as a cell can show them: a value longer is cut there, and its person named.
    const qsizetype chars = placedChars(*in.settings, *in.canvas);
    const BoundedOutput bounded(*in.persons, in.entries, chars);
    PrintJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    PrintJobResult result = kProcedures.run(placed.settings->optFormat, placed);
    if (result.outcome == printdialog::PrintJobOutcome::Printed) {
        const QString cut = cutPersonsReport(bounded.cutPersons(), chars);
        if (!cut.isEmpty())
            result.endReport = result.endReport.isEmpty() ? cut : cut + QStringLiteral("\r\n\r\n") + result.endReport;
    } else {
        result.endReport.clear();
    }
    return result;
}

} // namespace ombrix::printlayouts
