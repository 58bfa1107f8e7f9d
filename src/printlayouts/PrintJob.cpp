#include "printlayouts/PrintJob.h"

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

PrintJobResult runPrintLayout(const PrintJobInput &in)
{
    if (!in.settings || !in.persons || !in.canvas)
        return PrintJobResult();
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

} // namespace ombrix::printlayouts
