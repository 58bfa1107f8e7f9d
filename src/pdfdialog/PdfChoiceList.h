#pragma once
// The entries of the PDF choice window: the values of sort level 1 in the order chosen for that
// level, or the persons themselves when level 1 is the name or the first name; each with a check
// mark. What the export receives, and how it tells whether a person belongs to a ticked entry.
#include "editing/sort/OutputSortSpec.h"
#include "pdfdialog/PdfExportSettings.h"

#include <QVector>

namespace ombrix::pdfdialog {

struct PdfChoiceEntry {
    QString text;
    bool ticked = true;
};

struct PdfChoiceList {
    int position = 0;      // the level-1 position the list was built for (1 name, 2 first name, 3+ a column)
    QString header;        // "Nom et prénom", "Prénom et nom" or the column's title
    QVector<PdfChoiceEntry> entries;

    bool nameMode() const { return position == 1 || position == 2; }
    bool anyTicked() const;
    QStringList tickedEntries() const;
    // The ticked entries normalised for the selection test.
    TickedValues ticked() const { return TickedValues(tickedEntries()); }
    void tickAll(bool ticked);
};

// Builds the list for the settings' level 1. `persons` is the person grid (row 0 titles; column 0
// name, 1 first name); it is only read in the name modes.
PdfChoiceList PDF_Liste_Choix(const PdfExportSettings &s, const FlexGridModel *persons);

// The person grid column of sort-list position p (3 or more): board column p - 1, past the hidden
// sort-key column 5 of the grid.
int PDF_Colonne_Grille(int position);

// Whether a person belongs to a ticked entry: in the name modes the entry is the person's name and
// first name (in the list's order) joined by chr(160); otherwise a value of the person's level-1
// cell (values separated by chr(164)) equals a ticked entry, both trimmed, case ignored (the
// export's own test, TickedValues::Est_Selectionne). `ticked` is the list's ticked entries; the
// form without it builds them for one person.
bool PDF_Personne_Choisie(const PdfChoiceList &choice, const TickedValues &ticked, const FlexGridModel &persons,
                          int row);
bool PDF_Personne_Choisie(const PdfChoiceList &choice, const FlexGridModel &persons, int row);

// Photo paths of the chosen persons that name no existing file (empty paths are not counted).
QStringList PDF_Photos_Absentes(const PdfChoiceList &choice, const FlexGridModel &persons);

// The missing-photo check of a choice window (print, web pages and PDF): when the settings file's
// [Options] "Absence photo du répertoire" is "1" or empty, the missing photos of the chosen persons
// are shown in the missing-photo list (`photos::Lister_Photos_Absentes`), which asks whether to go
// on. False when the user declines.
bool Poursuivre_Sans_Photo(const QString &iniPath, const PdfChoiceList &choice, const FlexGridModel *persons);

// Whether some process holds the file open (the PDF reader showing it, say).
bool PDF_Fichier_Ouvert(const QString &path);

// The export of the chosen layout, installed by the export module. The choice window calls it with
// the settings stored by Create and the entries ticked.
using PdfExportRunner = std::function<void(const PdfExportSettings &, const PdfChoiceList &)>;
void setPdfExportRunner(PdfExportRunner runner);
const PdfExportRunner &pdfExportRunner();

// Set by the runner when the filters and conditions left nothing to export: the choice window then
// closes and the dialog comes back on its filters tab. The choice window clears it before each run.
bool &pdfNothingExported();
// The choice window's result when nothing was exported.
constexpr int kChoiceNothingExported = 2;

} // namespace ombrix::pdfdialog
