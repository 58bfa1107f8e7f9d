#pragma once
// The program's current printer: the one queue every print goes to (the print dialog, the print
// jobs, the grid printout, the alignment dialog), with the settings the printer set-up gave it
// (resolution, paper, copies, orientation, colour). It belongs to the program alone: the system's
// default printer is never changed. Until a printer is chosen, the current printer is the system's
// default one (or the first installed one when there is no default).
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include <QList>
#include <QString>
#include <memory>

namespace ombrix::print {

struct PrinterChoice {
    QString deviceName;  // the chosen queue; empty: the system's default printer
    int quality = 0;     // resolution in dots per inch; 0: the driver's own
    int paperCode = 0;   // code of the paper table; 0: the printer's own paper
    int copies = 1;      // 1 to 32767
    PageOrientation orientation = PageOrientation::Portrait;
    bool colour = true;
};

namespace CurrentPrinter {
// The choice as it stands.
PrinterChoice choice();
// Makes a choice current (copies are brought into 1 to 32767).
void set(const PrinterChoice &choice);
// Forgets the choice: the system's default printer again, with its own settings.
void reset();

// The queue the program prints on now: the chosen one while it is installed, else the system's
// default printer, else the first installed one; empty when no printer is installed.
QString deviceName();

// A canvas on the current printer, with the chosen resolution, paper, copies, orientation and colour.
// Null, with the reason in `error`, when no printer is installed.
std::unique_ptr<PrinterCanvas> open(QString *error = nullptr);
// A canvas on the named printer; when it is the current printer it gets the current settings,
// otherwise the printer's own. Null, with the reason, when it is not installed.
std::unique_ptr<PrinterCanvas> open(const QString &deviceName, QString *error = nullptr);
} // namespace CurrentPrinter

// What the printing system tells of an installed printer.
// The driver's make and model ("" when the driver does not say).
QString printerDriverName(const QString &deviceName);
// The codes of the paper table (1 to 41) whose size the printer offers, in increasing order.
QList<int> printerPaperCodes(const QString &deviceName);
// The printer's own default paper code (0 when its paper is not in the table).
int printerDefaultPaperCode(const QString &deviceName);
// The paper-table code of a size in mm, either way round (0 when none is within 1 mm).
int paperCodeOfSize(double widthMm, double heightMm);

} // namespace ombrix::print
