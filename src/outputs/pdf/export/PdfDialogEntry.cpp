#include "outputs/pdf/export/PdfDialogEntry.h"

#include "outputs/tabs/forms/OutputDialogEntry.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/pdf/export/PdfExport.h"

namespace ombrix::pdfdialog {

void showPdfDialog(QWidget *parent, const FlexGridModel *persons)
{
    // The choice window's Create button exports the chosen layout from this person grid.
    outputtabs::showOnOpenBoard<frmExportPDF, PdfBoardContext>(
        parent, persons, [](auto grid) { pdflayouts::installPdfExport(std::move(grid)); });
}

} // namespace ombrix::pdfdialog
