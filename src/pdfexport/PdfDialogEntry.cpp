#include "pdfexport/PdfDialogEntry.h"

#include "outputtabs/forms/OutputDialogEntry.h"
#include "pdfdialog/forms/frmExportPDF.h"
#include "pdfexport/PdfExport.h"

namespace ombrix::pdfdialog {

void showPdfDialog(QWidget *parent, const FlexGridModel *persons)
{
    // The choice window's Create button exports the chosen layout from this person grid.
    outputtabs::showOnOpenBoard<frmExportPDF, PdfBoardContext>(
        parent, persons, [](auto grid) { pdflayouts::installPdfExport(std::move(grid)); });
}

} // namespace ombrix::pdfdialog
