/*
 * Binds menu entries, toolbar keys and a start button to the sort, PDF and print dialogs. A
 * command drops the open cell edit, runs its dialog over the window's grid, then brings the
 * window's labels, focus or browsing list back in step. The PDF and print commands exist only in
 * builds that define their macros; otherwise their names get no command here.
 */
#include "mainwindow/DialogCommands.h"

#include "core/board/BoardDocument.h"
#include "editing/forms/FrmTrier.h"
#include "editing/sort/OrderedPersonList.h"
#include "editing/sort/ValueOrderStore.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PersonGridView.h"
#include "persons/PersonGrid.h"
#include "platform/MsgBox.h"
#include "platform/VbError.h"

#ifdef OMBRIX_HAVE_PDFDIALOG
#include "pdfdialog/forms/PdfDialogEntry.h"
#endif
#ifdef OMBRIX_HAVE_PRINTDIALOG
#include "editing/sort/GridSort.h"
#include "platform/FlexGrid.h"
#include "editing/sort/OneColumnList.h"
#include "printdialog/forms/PrintDialogEntry.h"
#endif

#include <QAction>
#include <QLabel>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

void showSortDialog(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    DocumentValueOrderStore store = boardValueOrderStore(board());
    FrmTrier dlg(w->grid(), w->persons().sortState(), w->sortHooks(), store, orderedPersonList(), w);
    dlg.exec();
    // Sorting leaves the counter text with the persons object, so the label is filled from it
    // again.
    w->lblNbrRow()->setText(w->persons().lblNbrRow);
}

#ifdef OMBRIX_HAVE_PDFDIALOG
// The PDF dialog, with its error box for the menu entry.
void showPdf(MainWindow *w, const char *procedure)
{
    w->closeEditorWithoutCommit();
    QAction *mark = w->menus().action(u("Mnu_CreatePDF"));
    try {
        if (mark)
            mark->setChecked(true);
        pdfdialog::showPdfDialog(w, &w->grid());
    } catch (const VbError &e) {
        // A null procedure ends the error here without a box; only the menu entry passes a name to
        // show.
        if (procedure)
            MsgBox(u("Erreur n°") + QString::number(e.number()) + u(" : ") + e.description()
                       + u("\ndans la procédure ") + u(procedure) + u(" du module frmOmbrix."),
                   vbCritical, u("Ombrix - Erreur d'exécution"));
    }
    // Placed after the catch, so the check mark goes away when the dialog ends normally and when
    // it ends in a VbError.
    if (mark)
        mark->setChecked(false);
    w->activateWindow();
    w->gridView()->setFocus();
}
#endif

#ifdef OMBRIX_HAVE_PRINTDIALOG
// The print dialog. Once it opened, the person grid stands on its first person; once it closed,
// the browsing list of the person card and the page view covers every person again, in the order
// of the grid's sort column.
void showPrint(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    printdialog::PrintDialogHooks hooks;
    hooks.afterLoad = [w] {
        // Row 0 is the header, so more than one row means that row 1 holds a person.
        if (w->grid().Rows() > 1) {
            w->grid().setRow(1);
            w->setNumPersonne(1);
        }
    };
    hooks.personRefresh = [w] { w->Affiche_Personne_Sel(); };
    hooks.unload = [w] {
        // The sort state is read as the dialog closes, so a sort column changed while it was open
        // is the one used.
        GridSortState &sort = w->persons().sortState();
        OrderedPersonList &list = orderedPersonList();
        int column = sort.Col_Tri;
        // The last argument is 0 for an ascending sort and 1 for a descending one.
        TriBeforeCreate_1colonne(list, w->grid(), column, kFiltreToutes, sort.Tri_Croissant ? 0 : 1);
        list.resetBrowsing(w->grid(), w->grid().Row());
        list.Fiche_Colonne_Tri = sort.Col_Tri;
    };
    printdialog::showPrintDialog(w, &w->grid(), hooks);
    w->activateWindow();
    w->gridView()->setFocus();
}
#endif
} // namespace

void installDialogCommands(MainWindow *w, CommandDispatcher *d)
{
    d->setCommand(u("Mnu_Sort"), [w] { showSortDialog(w); });
    d->setCommand(u("Sort"), [w] { showSortDialog(w); });
#ifdef OMBRIX_HAVE_PDFDIALOG
    d->setCommand(u("Mnu_CreatePDF"), [w] { showPdf(w, "Mnu_CreatePDF_Click"); });
    d->setCommand(u("ExportPDF"), [w] { showPdf(w, nullptr); });
    d->setCommand(u("cmdADOBE"), [w] { showPdf(w, nullptr); });
#endif
#ifdef OMBRIX_HAVE_PRINTDIALOG
    d->setCommand(u("Mnu_Print"), [w] { showPrint(w); });
    d->setCommand(u("Print"), [w] { showPrint(w); });
#endif
}

} // namespace ombrix
