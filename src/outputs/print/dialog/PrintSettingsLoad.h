#pragma once
// Reading the print settings of the open board into a settings snapshot, as the print dialog does
// when it opens: the printer header, then every setting of the print family in the dialog's order.
// Settings that older boards lack are created on the way (each creation saves the board file at
// once); a setting that must exist and does not, a value its control cannot take, or a missing
// printer stops the reading with the load-error message.
#include "outputs/print/dialog/PrintSettings.h"

namespace ombrix::printdialog {

struct PrintLoadResult {
    PrintSettings settings;      // the values read so far; design values for the rest
    bool ok = true;
    int errorNumber = 0;
    QString errorDescription;
    int saves = 0;               // board saves made by the creations
    // Stored pictures that exist but cannot be read: the reading goes on without them, their
    // paths stay in the board document.
    QStringList warnings;

    // "Erreur d'exécution lors du chargement de frmPrint." CR LF "Erreur n°<n> : <description>"
    QString message() const;
};

// The title of the load-error box.
QString loadErrorTitle();

// Reads every setting of the dialog.
PrintLoadResult loadPrintSettings(const PrintBoardContext &ctx);

// The header values for the printer and an orientation: printer name, paper label, printable
// area and paper size. Used by the load and by the orientation and printer handlers.
void readPrinterHeader(const PrinterLink &printer, PrintSettings &s);

} // namespace ombrix::printdialog
