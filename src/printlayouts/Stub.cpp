/*
 * Defines the four layout functions that the print job chooses between by format; each ignores its
 * input and returns a default result.
 */
#include "printlayouts/PrintJob.h"
namespace ombrix::printlayouts {
PrintJobResult PRINT_Export_Modele_Portrait(const PrintJobInput &) { return {}; }
PrintJobResult PRINT_Export_Modele_Paysage(const PrintJobInput &) { return {}; }
PrintJobResult PRINT_Export_Modele2(const PrintJobInput &) { return {}; }
PrintJobResult PRINT_Export_Modele3(const PrintJobInput &) { return {}; }
}
