/*
 * Opens the web export dialog on the current board. It gathers the live document, the save action,
 * the paths and the person grid into one context, installs the exporter, then blocks until the
 * dialog closes; persons must stay valid throughout.
 */
#include "web/dialog/forms/WebDialogEntry.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "web/WebExport.h"
#include "web/dialog/forms/frmExportHTML.h"

namespace ombrix::web {

void showWebDialog(QWidget *parent, const FlexGridModel *persons)
{
    Board &b = board();
    WebBoardContext ctx;
    ctx.doc = &b.DocXML();
    ctx.save = [&b](QString *error) { return b.Sauve_XML(error); };
    ctx.boardPath = b.Fichier_Courant();
    ctx.iniPath = appState().Chemin_INI;
    ctx.dataFolder = appState().Dossier_Donnees;
    ctx.persons = persons;
    // "Créer les pages" writes the pages from this person grid.
    installWebExport([persons] { return persons; });
    frmExportHTML dialog(ctx, parent);
    dialog.exec();
}

} // namespace ombrix::web
