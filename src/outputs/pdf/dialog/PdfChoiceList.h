#pragma once
// The entries of the PDF choice window: the values of sort level 1 in the order chosen for that
// level, or the persons themselves when level 1 is the name or the first name; each with a check
// mark. What the export receives, and how it tells whether a person belongs to a ticked entry.
#include "sort/OutputSortSpec.h"
#include "outputs/tabs/ChoiceWindowList.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"

#include <QVector>

namespace ombrix::pdfdialog {

// The list, the person test and the missing-photo check are the output choice windows' own
// (outputtabs/ChoiceWindowList.h), under the names the PDF side knows them by.
using PdfChoiceEntry = outputtabs::ChoiceEntry;
using PdfChoiceList = outputtabs::ChoiceWindowList;

// Builds the list for the settings' level 1 (the header of a column is its board name).
PdfChoiceList buildPdfChoiceList(const PdfExportSettings &s, const FlexGridModel *persons);

// The person grid column of sort-list position p (3 or more): board column p - 1, past the hidden
// sort-key column 5 of the grid.
inline int gridColumnOfSortPosition(int position) { return gridColumnOfSortIndex(position); }

inline bool isPdfPersonChosen(const PdfChoiceList &choice, const TickedValues &ticked, const FlexGridModel &persons,
                                 int row)
{
    return outputtabs::isPersonChosen(choice, ticked, persons, row);
}
inline bool isPdfPersonChosen(const PdfChoiceList &choice, const FlexGridModel &persons, int row)
{
    return outputtabs::isPersonChosen(choice, choice.ticked(), persons, row);
}
inline QStringList pdfMissingPhotoPaths(const PdfChoiceList &choice, const FlexGridModel &persons)
{
    return outputtabs::missingPhotoPaths(choice, persons);
}
using outputtabs::Poursuivre_Sans_Photo;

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
