#pragma once
// Printer paper-size codes (1 to 41) with their French labels and sizes, and the step that puts the
// printing surface into the chosen orientation and records the printable area and paper size.
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"

#include <QString>

namespace ombrix::print {

struct PaperFormat {
    int code = 0;
    QString label;
    double widthMm = 0;  // as the table gives it (portrait); 0 when the code has no size
    double heightMm = 0;
    bool hasSize() const { return widthMm > 0 && heightMm > 0; }
};

// The table row of a code; code 0 (and an empty label) when the table does not know it.
PaperFormat paperFormat(int code);

// Looks a code up: writes its label into `label` and, when it has a size, stores that size (mm) in
// state.Largeur_Format_Papier / Hauteur_Format_Papier. A code outside the table changes nothing.
void PRINT_Format_Papier(PrintState &state, int code, QString &label);

// Sets the canvas orientation and records the printable area (the canvas's scale width and height)
// and the paper size for that orientation (landscape swaps the table's width and height). Does
// nothing before a lookup has stored a size. With no canvas (no printer installed) the printable
// area is taken as the whole paper.
void PRINT_Zone_Imprimable(PrintState &state, PrintCanvas *canvas, bool portrait);

} // namespace ombrix::print
