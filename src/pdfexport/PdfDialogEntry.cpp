#include "pdfexport/PdfDialogEntry.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "pdfdialog/forms/frmExportPDF.h"
#include "pdfexport/PdfExport.h"

namespace ombrix::pdfdialog {

void showPdfDialog(QWidget *parent, const FlexGridModel *persons)
{
    Board &b = board();
    PdfBoardContext ctx;
    ctx.doc = &b.DocXML();
    ctx.save = [&b](QString *error) { return b.Sauve_XML(error); };
    ctx.boardPath = b.Fichier_Courant();
    ctx.iniPath = appState().Chemin_INI;
    ctx.dataFolder = appState().Dossier_Donnees;
    ctx.persons = persons;
    // The choice window's Create button exports the chosen layout from this person grid.
    pdflayouts::installPdfExport([persons] { return persons; });
    frmExportPDF dialog(ctx, parent);
    dialog.exec();
}

} // namespace ombrix::pdfdialog
