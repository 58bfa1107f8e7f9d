#include "printlayouts/PrintJob.h"

#include "print/PrintCanvas.h"
#include "sort/OutputBound.h"

namespace ombrix::printlayouts {

QString printProcedureName(int format)
{
    switch (format) {
    case 0:
    case 1:
        return QStringLiteral("PRINT_Export_Modele_Portrait");
    case 2:
    case 3:
        return QStringLiteral("PRINT_Export_Modele_Paysage");
    case 4:
        return QStringLiteral("PRINT_Export_Modele2");
    case 5:
        return QStringLiteral("PRINT_Export_Modele3");
    default:
        return QString();
    }
}

namespace {
PrintJobResult runLayout(const PrintJobInput &in)
{
    switch (in.settings->optFormat) {
    case 0:
    case 1:
        return PRINT_Export_Modele_Portrait(in);
    case 2:
    case 3:
        return PRINT_Export_Modele_Paysage(in);
    case 4:
        return PRINT_Export_Modele2(in);
    case 5:
        return PRINT_Export_Modele3(in);
    default:
        return PrintJobResult();
    }
}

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
    PrintJobResult result = runLayout(placed);
    if (result.outcome == printdialog::PrintJobOutcome::Printed)
        result.endReport = cutPersonsReport(bounded.cutPersons(), chars);
    return result;
}

} // namespace ombrix::printlayouts
