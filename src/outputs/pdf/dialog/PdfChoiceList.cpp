/*
 * Hands the PDF settings to the shared choice-list builder, and keeps the export runner and its
 * nothing-exported flag in program slots reached through the accessors here.
 */
#include "outputs/pdf/dialog/PdfChoiceList.h"

#include "core/routines/ProgramSlot.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"

#include <algorithm>

namespace ombrix::pdfdialog {

PdfChoiceList buildPdfChoiceList(const PdfExportSettings &s, const FlexGridModel *persons)
{
    // Sort positions count from 1: position 1 reads columnNames[0], and 0 asks for index -1, for
    // which value() gives an empty name.
    return outputtabs::buildChoiceList(sortSpecOf(s), s.columnNames.value(s.cboTri[0] - 1), persons);
}

void setPdfExportRunner(PdfExportRunner runner)
{
    programSlot<PdfExportRunner>() = std::move(runner);
}

const PdfExportRunner &pdfExportRunner()
{
    return programSlot<PdfExportRunner>();
}

bool &pdfNothingExported()
{
    return programSlot<bool, PdfExportRunner>();
}

} // namespace ombrix::pdfdialog
