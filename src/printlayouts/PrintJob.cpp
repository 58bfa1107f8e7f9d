#include "printlayouts/PrintJob.h"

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
} // namespace

PrintJobResult runPrintLayout(const PrintJobInput &in)
{
    if (!in.settings || !in.persons || !in.canvas)
        return PrintJobResult();
    // The texts the pages can show: a name of megabytes is cut as the grid shows it.
    const BoundedOutput bounded(*in.persons, in.entries);
    PrintJobInput placed = in;
    placed.persons = &bounded.grid();
    placed.entries = bounded.entries();
    return runLayout(placed);
}

} // namespace ombrix::printlayouts
