#pragma once
// What one printed visagerie job reads and what it gives back.
//
// The job reads a settings snapshot of the print dialog (never its controls), the ordered person
// list of the output, the person grid (row 0 titles, one row per person; column 0 name, 1 first
// name, 4 photo path, 5 the hidden sort key) and the board document (printer fonts, logo, category
// images). It draws on a print canvas in millimetres: the printer the caller set up (device and
// paper), or a recording or PDF canvas in tests. Windows are reached only through the platform:
// MsgBox for questions and messages, frmWait() for the progress window and its "Annuler" button.
#include "persons/NameFormat.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/print/dialog/PrintJobRunner.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QDomDocument>
#include <QStringList>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::printlayouts {

class PrintPageFurniture;

struct PrintJobInput {
    const printdialog::PrintSettings *settings = nullptr;
    QStringList entries;                    // `lstTriBeforeCreate`, in output order
    const FlexGridModel *persons = nullptr; // `HfgdOmbrix`
    const QDomDocument *doc = nullptr;      // `DocXML`
    print::PrintCanvas *canvas = nullptr;   // the printer, its device and paper chosen
    QString iniPath;                        // `Chemin_INI`: the printer's alignment offsets
    persons::NameFormatOptions names;       // output form of names
    bool particleIndexKey = true;           // [Options] "Tri nom avec particule" is "1" or empty
    // Page furniture (cover, header, edition block, sort bands, indexes); an empty one when null.
    PrintPageFurniture *furniture = nullptr;
    // The shared print state of the dialog; the job keeps its own when null.
    print::PrintState *state = nullptr;
};

struct PrintJobResult {
    printdialog::PrintJobOutcome outcome = printdialog::PrintJobOutcome::Failed;
    int totalPages = 0;        // the planner's count (cover and comments after it included)
    int lastPage = 0;          // page counter at the end (index pages included)
    int sheets = 0;            // board pages printed (front, end and index pages not counted)
    QString error;             // why it was refused or failed
    QStringList nameIndex;     // `lstOrdreAlpha` (unsorted)
    QStringList categoryIndex; // `lstSortedFalse_Index`
    // The box that ends a job printed: the persons whose texts were too long to be printed whole
    // (cutPersonsReport), and those whose labels were cut to their cell; empty when nobody is named.
    QString endReport;
    // The persons whose labels did not fit their cell even at 1 point, printed cut there ("Léa
    // MARTIN (ligne 3)").
    QStringList labelsCut;
    // The persons printed without photo because their photo file could not be read, as the box
    // that ends the job names them ("Léa MARTIN (ligne 3)").
    QStringList photosUnread;
};

// The procedure names of the layouts, by layout format index.
QString printProcedureName(int format);

// Runs the job of the settings' layout (`PRINT_Format_Choisi`): PORTRAIT 0, 1; PAYSAGE 2, 3;
// COLONNES 4; RANGEES 5.
PrintJobResult runPrintLayout(const PrintJobInput &in);

PrintJobResult PRINT_Export_Modele_Portrait(const PrintJobInput &in); // formats 0, 1
PrintJobResult PRINT_Export_Modele_Paysage(const PrintJobInput &in);  // formats 2, 3
PrintJobResult PRINT_Export_Modele2(const PrintJobInput &in);         // COLONNES, format 4
PrintJobResult PRINT_Export_Modele3(const PrintJobInput &in);         // RANGEES, format 5

} // namespace ombrix::printlayouts
