/*
 * Connects the main window to the photo dialogs and to the resize notice. The two commands for a
 * single photo first store the current row's photo cell in the window's Photo_Courante, then call
 * showPhotoDialog, which packs that field, the person grid and the search panel into a context of
 * callbacks. The dialog thus reaches the window only through this context. The resize notice takes
 * the opposite path: the person grid calls it through a hook installed here. Without
 * OMBRIX_HAVE_PHOTOS both functions have empty bodies.
 */
#include "mainwindow/commands/PhotoCommands.h"

#include "core/AppState.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"

#ifdef OMBRIX_HAVE_PHOTOS
#include "photos/forms/FrmInfoRedim.h"
#include "photos/forms/FrmRedimPic.h"
#include "photos/forms/PhotoDialogEntry.h"
#endif
#ifdef OMBRIX_HAVE_PDFDIALOG
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#endif

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

void showPhotoDialog([[maybe_unused]] MainWindow *w)
{
#ifdef OMBRIX_HAVE_PHOTOS
    photos::PhotoDialogContext c;
    c.persons = &w->persons();
    // Passed by address, so the context refers to the window's own field and not to a copy.
    c.currentPhoto = &w->edit().Photo_Courante;
    c.dataDir = appState().Dossier_Donnees;
    c.setMenuChecked = [w](bool on) {
        // The action is looked up at each call, and nothing happens when the menus have none of
        // that name.
        if (QAction *a = w->menus().action(u("Mnu_ModifPic")))
            a->setChecked(on);
    };
    SearchPanel *s = w->search();
    c.searchField = [s] { return s->cboSearch->currentIndex(); };
    c.searchText = [s] { return s->txtNom->text(); };
    c.setSearchText = [s](const QString &t) { s->txtNom->setText(t); };
    c.searchName = [s](int startRow) { s->runSearch(startRow); };
    c.setPersonNumber = [w](int row) { w->setPersonNumber(row); };
    c.refreshPreview = [w] { w->Affiche_Personne_Sel(); };
    photos::showPhotoDialog(w, c);
    // Removes one level of override cursor; Qt ignores the call when none is set.
    QApplication::restoreOverrideCursor();
    w->activateWindow();
    w->gridView()->setFocus();
#endif
}

void installPhotoCommands([[maybe_unused]] MainWindow *w, [[maybe_unused]] CommandDispatcher *d)
{
#ifdef OMBRIX_HAVE_PHOTOS
    // Menu entry: the trimmed photo cell of the current row; toolbar key: the cell as it is.
    d->setCommand(u("Mnu_ModifPic"), [w] {
        w->closeEditorWithoutCommit();
        const int row = w->grid().Row();
        // On row 0 the field is emptied, so the path of an earlier person cannot reach the dialog.
        w->edit().Photo_Courante = row > 0 ? w->grid().TextMatrix(row, 4).trimmed() : QString();
        showPhotoDialog(w);
    });
    // Batch processing: the in-cell editor is dropped first.
    d->setCommand(u("Mnu_Redim"), [w] {
        w->closeEditorWithoutCommit();
        photos::BatchDialogContext c;
        c.persons = &w->persons();
        c.dataDir = appState().Dossier_Donnees;
        photos::showBatchDialog(w, c);
        w->activateWindow();
    });
    d->setCommand(u("Photo_Sel"), [w] {
        const int row = w->grid().Row();
        w->edit().Photo_Courante = row > 0 ? w->grid().TextMatrix(row, 4) : QString();
        showPhotoDialog(w);
    });
    w->persons().hooks().showResizeNotice = [w](persons::PersonGrid &grid) {
        // Holds the open PDF export windows, which are handed to the notice along with the main
        // window. It stays empty when that dialog is not built in or its menu action is not
        // checked.
        QList<QWidget *> aside;
#ifdef OMBRIX_HAVE_PDFDIALOG
        const QAction *pdf = w->menus().action(u("Mnu_CreatePDF"));
        if (pdf && pdf->isChecked())
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<pdfdialog::frmExportPDF *>(top))
                    aside << top;
#endif
        photos::showResizeNotice(grid, w, aside);
    };
#endif
}

} // namespace ombrix
