/*
 * Links the table-editing commands to their dialogs and to the clipboard. Most dialogs receive the
 * context from contextOf, whose callbacks let them resize columns, refresh the window or rebuild
 * the grid without knowing the window itself. They are built on the stack and run modally, so each
 * command ends when its dialog closes. Person deletion first passes the checks in PersonCommands.
 */
#include "mainwindow/commands/TableEditingCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "editing/forms/FrmColumnDialogs.h"
#include "editing/forms/FrmCorbeille.h"
#include "editing/forms/FrmMultiLine.h"
#include "editing/forms/FrmNameCol.h"
#include "editing/forms/FrmRemplace.h"
#include "editing/forms/FrmSuppr.h"
#include "editing/table/ColumnWidths.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/commands/PersonCommands.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The callbacks hold the window pointer and read its state when called, so they see the grid as
// the dialog has left it.
TableDialogContext contextOf(MainWindow *w)
{
    TableDialogContext ctx;
    ctx.pg = &w->persons();
    ctx.autoSizeAll = [w] { w->AutoSize_Colonnes(0, w->grid().Cols() - 1); };
    ctx.refreshWindow = [w] {
        w->lblNbrRow()->setText(w->persons().lblNbrRow);
        w->gridView()->applyColumnWidths();
        // On row 0 there is no person to number, so the number shown is left alone.
        if (w->grid().Row() > 0)
            w->setPersonNumber(w->grid().Row());
        w->Affiche_Personne_Sel();
    };
    ctx.clearPreview = [w] { w->resetPreview(); };
    ctx.rebuildGrid = [w] { w->Init_Grille(); };
    return ctx;
}

// closeEditor is false when the caller has already dropped the in-cell edit or wants it left as it
// is.
template <typename Dialog>
void run(MainWindow *w, bool closeEditor = true)
{
    if (closeEditor)
        w->closeEditorWithoutCommit();
    Dialog dlg(contextOf(w), w);
    dlg.exec();
}

void deletePerson(MainWindow *w, bool fromEditMenu)
{
    // The checks drop the in-cell editor themselves, so it is not closed again here.
    if (!w->personCommands()->deletePersonChecks(fromEditMenu))
        return;
    FrmSuppr dlg(contextOf(w), w);
    dlg.exec();
}
} // namespace

// Leaves any in-cell editor as it stands; a caller that wants it closed must do so first.
void openMultiLineEditor(MainWindow *w)
{
    FrmMultiLine dlg(contextOf(w), w);
    dlg.exec();
}

void installTableEditingCommands(MainWindow *w, CommandDispatcher *d)
{
    d->setCommand(u("Mnu_Suppr"), [w] { deletePerson(w, true); });
    d->setCommand(u("Kill_Personne"), [w] { deletePerson(w, true); });
    d->setCommand(u("Mnu_Kill"), [w] { deletePerson(w, false); });
    d->setCommand(u("Mnu_Remplace"), [w] { run<FrmRemplace>(w); });
    d->setCommand(u("Remplace"), [w] { run<FrmRemplace>(w); });
    d->setCommand(u("Mnu_SupprCol"), [w] { run<FrmSupprCol>(w); });
    d->setCommand(u("Mnu_Fusion"), [w] { run<FrmFusionCol>(w); });
    d->setCommand(u("Mnu_MajSaisie"), [w] { run<FrmMajSaisie>(w, false); });
    // Closes the editor itself and passes false to run, then brings the main window forward once
    // the dialog has ended.
    d->setCommand(u("Mnu_Insert"), [w] {
        w->closeEditorWithoutCommit();
        run<FrmNameCol>(w, false);
        w->activateWindow();
    });
    d->setCommand(u("Mnu_SupprOmbrix"), [w] {
        w->closeEditorWithoutCommit();
        // Takes the data folder and the current board file in place of the table context, since it
        // works on files and not on the grid.
        FrmCorbeille dlg(appState().Dossier_Donnees, board().Fichier_Courant(), w);
        dlg.exec();
    });
    auto copyText = [w] {
        w->closeEditorWithoutCommit();
        QApplication::clipboard()->setText(table::Copie_Texte_Grille(w->grid()));
    };
    d->setCommand(u("Mnu_Copy"), copyText);
    d->setCommand(u("Mnu_CopyContext"), copyText);
    d->setCommand(u("Mnu_CopyPic"), [w] {
        w->closeEditorWithoutCommit();
        const QImage picture = table::Copie_Image_Grille(w->grid(), w->gridView()->font());
        // Tested before the clipboard is cleared, so a failed copy leaves its earlier content in
        // place.
        if (picture.isNull()) {
            MsgBox(u("L'image de la grille n'a pas pu être copiée dans le presse-papiers."), vbExclamation);
            return;
        }
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setImage(picture);
    });
}

} // namespace ombrix
