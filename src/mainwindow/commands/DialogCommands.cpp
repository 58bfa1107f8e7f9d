#include "mainwindow/commands/DialogCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "editing/forms/FrmTrier.h"
#include "sort/GridSort.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "sort/ValueOrderStore.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Utf8.h"
#include "platform/desktop/VbError.h"
#include "mail/forms/frmDiffEMAIL.h"

#ifdef OMBRIX_HAVE_PDFDIALOG
#include "outputs/pdf/export/PdfDialogEntry.h"
#endif
#ifdef OMBRIX_HAVE_PRINTDIALOG
#include "outputs/print/job/PrintEntry.h"
#endif
#ifdef OMBRIX_HAVE_WEBDIALOG
#include "outputs/web/dialog/forms/WebDialogEntry.h"
#endif
#ifdef OMBRIX_HAVE_IMPORT
#include "export/forms/FrmExport.h"
#include "import/forms/FrmImportXLS.h"
#include "persons/BoardPersons.h"
#include "persons/Namesakes.h"
#include "import/forms/FrmWizard.h"
#include "mainwindow/grid/SearchPanel.h"
#include "platform/grid/FlexGrid.h"
#endif

#include <QAction>
#include <QLabel>
#include <QPointer>

namespace ombrix {

namespace {
// After an output dialog closed: the browsing list of the person card and the page view covers
// every person again, in the order of the grid's sort column (an export filled it with its own).
void rebuildBrowsingList(MainWindow *w)
{
    GridSortState &sort = w->persons().sortState();
    OrderedPersonList &list = orderedPersonList();
    int column = sort.Col_Tri;
    TriBeforeCreate_1colonne(list, w->grid(), column, kFilterAll, sort.Tri_Croissant ? 0 : 1);
    list.resetBrowsing(w->grid(), w->grid().Row());
    list.Fiche_Colonne_Tri = sort.Col_Tri;
}

void showSortDialog(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    // The value orders are read and written by column position: a board that lacks some gains them.
    completeWindowSettings(board().DocXML(),
                          {{QStringLiteral("HIERARCHIE")}, SettingsDefaults::ofProgram(appState().Dossier_Donnees), {}},
                          [] { board().saveFile(); });
    DocumentValueOrderStore store = boardValueOrderStore(board());
    FrmTrier dlg(w->grid(), w->persons().sortState(), w->sortHooks(), store, orderedPersonList(), w);
    QObject::connect(&dlg, &FrmTrier::helpRequested, &dlg, [](int topic) { Help::HHDisplayTopicID(topic); });
    dlg.exec();
    w->lblNbrRow()->setText(w->persons().lblNbrRow);
}

// The e-mail dialog, shown modally. It stays loaded while it is only hidden (after F1 or a Send that
// did not succeed): the next opening shows it again as it was, unless another board was opened since.
void showMail(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    static QPointer<services::frmDiffEMAIL> dialog;
    static QString boardOfDialog;
    if (dialog && dialog->sendingUnderWay())
        return; // its messages are going: it is neither shown nor unloaded under its run
    if (dialog && boardOfDialog != board().Fichier_Courant()) {
        dialog->hide();
        dialog->deleteLater();
        dialog = nullptr;
    }
    if (!dialog) {
        dialog = new services::frmDiffEMAIL(board().DocXML(), w->grid(), w,
                                            {appState().Dossier_Donnees, [] { board().saveFile(); }});
        boardOfDialog = board().Fichier_Courant();
    }
    dialog->hide();
    dialog->setModal(true);
    dialog->exec();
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
        if (procedure)
            MsgBox(u("Erreur n°") + QString::number(e.number()) + u(" : ") + e.description()
                       + u("\ndans la procédure ") + u(procedure) + u(" du module frmOmbrix."),
                   vbCritical, u("Ombrix - Erreur d'exécution"));
    }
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
        if (w->grid().Rows() > 1) {
            w->grid().setRow(1);
            w->setPersonNumber(1);
        }
    };
    hooks.personRefresh = [w] { w->Affiche_Personne_Sel(); };
    hooks.unload = [w] { rebuildBrowsingList(w); };
    printdialog::showPrintDialog(w, &w->grid(), hooks);
    w->activateWindow();
    w->gridView()->setFocus();
}
#endif
#ifdef OMBRIX_HAVE_WEBDIALOG
// The web dialog, its menu entry checked while it is open. Once it closed, the browsing list of the
// person card and the page view covers every person again, in the order of the grid's sort column.
void showWeb(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    QAction *mark = w->menus().action(u("Mnu_OmbrixWeb"));
    if (mark)
        mark->setChecked(true);
    if (w->grid().Rows() > 1) {
        w->grid().setRow(1);
        w->setPersonNumber(1);
    }
    web::showWebDialog(w, &w->grid());
    rebuildBrowsingList(w);
    if (mark)
        mark->setChecked(false);
    w->activateWindow();
    w->gridView()->setFocus();
}
#endif
#ifdef OMBRIX_HAVE_IMPORT
// What the wizard and the text import ask of the window once a new board is open.
import::NewBoardWindow newBoardWindow(MainWindow *w)
{
    import::NewBoardWindow nw;
    nw.rebuildGrid = [w] {
        w->resetPreview();
        w->Init_Grille();
        w->lblNbrRow()->setText(w->persons().lblNbrRow);
        w->grid().setRow(1);
        w->setPersonNumber(w->grid().Row());
        w->Affiche_Personne_Sel();
    };
    nw.setCaption = [w](const QString &fileName) { w->setBoardCaption(fileName); };
    nw.resetSearch = [w] { w->search()->resetForNewBoard(); };
    nw.autoSizeAll = [w] { w->AutoSize_Colonnes(0, w->grid().Cols() - 1); };
    nw.gridRows = [w] { return persons::gridRowsOf(w->grid(), board().DocXML()); };
    nw.showUnmappedTitle = [w](int col, const QString &title) {
        FlexGridModel &g = w->grid();
        if (col <= 0 || col >= g.Cols())
            return;
        g.setTextMatrix(0, col, title);
        g.setCellAlignment(0, col, FlexGridModel::AlignCenter);
    };
    return nw;
}
#endif
} // namespace

void installDialogCommands(MainWindow *w, CommandDispatcher *d)
{
    d->setCommand(u("Mnu_Sort"), [w] { showSortDialog(w); });
    d->setCommand(u("Mnu_Mail"), [w] { showMail(w); });
    d->setCommand(u("Sort"), [w] { showSortDialog(w); });
#ifdef OMBRIX_HAVE_PDFDIALOG
    d->setCommand(u("Mnu_CreatePDF"), [w] { showPdf(w, "Mnu_CreatePDF_Click"); });
    d->setCommand(u("ExportPDF"), [w] { showPdf(w, nullptr); });
    d->setCommand(u("cmdADOBE"), [w] { showPdf(w, nullptr); });
#endif
#ifdef OMBRIX_HAVE_WEBDIALOG
    d->setCommand(u("Mnu_OmbrixWeb"), [w] { showWeb(w); });
    d->setCommand(u("PageWWW"), [w] { showWeb(w); });
#endif
#ifdef OMBRIX_HAVE_PRINTDIALOG
    d->setCommand(u("Mnu_Print"), [w] { showPrint(w); });
    d->setCommand(u("Print"), [w] { showPrint(w); });
#endif
#ifdef OMBRIX_HAVE_IMPORT
    d->setCommand(u("Mnu_Wizard"), [w] {
        w->closeEditorWithoutCommit();
        import::runWizard(newBoardWindow(w), [w] { import::showExcelImport(newBoardWindow(w), w); }, w);
    });
    d->setCommand(u("mnu_Export"), [w] {
        w->closeEditorWithoutCommit();
        import::GridSnapshot grid;
        const FlexGridModel &g = w->grid();
        for (int r = 0; r < g.Rows(); ++r) {
            if (r >= 1 && isRowWithoutPerson(g, r))
                continue; // the empty row being filled is no person
            QStringList row;
            for (int c = 0; c < g.Cols(); ++c)
                row << g.TextMatrix(r, c);
            grid.cells << row;
        }
        grid.sortedCol = w->persons().sortState().Col_Tri;
        grid.boardPath = board().Fichier_Courant();
        QStringList names;
        for (const QDomElement &col : persons::colElements(board().DocXML()))
            names << col.attribute(u("NameCOL"));
        import::showExport(grid, names, w);
    });
    for (const char *name : {"Mnu_ImportXLS", "cmdExcel"})
        d->setCommand(u(name), [w] {
            w->closeEditorWithoutCommit();
            import::showExcelImport(newBoardWindow(w), w);
        });
    d->setCommand(u("Mnu_ImportTXT"), [w] {
        w->closeEditorWithoutCommit();
        import::showTextImport(newBoardWindow(w), w);
    });
#endif
}

} // namespace ombrix
