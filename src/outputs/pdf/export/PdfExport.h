#pragma once
// The PDF export as the choice window runs it: the ordered person list of the settings (ticked
// groups, filter conditions, sort levels), then the export of the chosen layout on the open board.
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/layouts/PdfJob.h"

#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdflayouts {

// The ordered list of an output (`TriBeforeCreate_Complexe` with the PDF dialog's sort, choice and
// conditions). `error` receives why no list could be made.
QStringList pdfOrderedEntries(const pdfdialog::PdfExportSettings &s, const pdfdialog::PdfChoiceList &choice,
                              const FlexGridModel &grid, QString *error = nullptr);

// A person grid built from a board document: row 0 the column titles, one row per person; the
// hidden sort-key column 5 left empty.
void gridFromBoard(const QDomDocument &doc, FlexGridModel &grid);

// Installs the export as the choice window's Create action. `persons` gives the main window's person
// grid; without it the grid is built from the open board's document.
using PersonsProvider = std::function<const FlexGridModel *()>;
void installPdfExport(PersonsProvider persons = {});

} // namespace ombrix::pdflayouts
