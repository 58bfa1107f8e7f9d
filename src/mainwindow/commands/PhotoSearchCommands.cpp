/*
 * Opens the automatic photo search and the photo viewer from the main window. The search works
 * through the context built by searchContext, which joins the board, the grid, the folders, the
 * window's refreshers and two ways of saving. The viewer needs no such link: it receives the texts
 * of the current row and the window's size. Both drop the in-cell editor before their dialog
 * opens.
 */
#include "mainwindow/commands/PhotoSearchCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/PersonGrid.h"
#include "photos/search/forms/FrmSearchPic.h"
#include "photos/viewer/forms/FrmVisuPic.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/files/ProgramFolder.h"

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

// The callbacks keep the raw window pointer and run later, so the window must outlive the returned
// context.
photos::SearchPicContext searchContext(MainWindow *w)
{
    photos::SearchPicContext c;
    c.board = &board();
    c.iniPath = appState().Chemin_INI;
    c.dataFolder = appState().Dossier_Donnees;
    c.programFolder = ProgramFolder::path();
    c.mainWindow = w;
    // A reference into c: filling t fills the target that is returned with c.
    photos::SearchPicBoard &t = c.target;
    t.grid = &w->grid();
    t.doc = &board().DocXML();
    t.programFolder = c.programFolder;
    // The option is on only for exactly "1" once spaces are trimmed: " 1 " counts, while "01" or
    // an empty value does not.
    t.shortPaths = LireINI(c.iniPath, QStringLiteral("Options"), u("Nom court répertoire")).trimmed()
                   == QLatin1String("1");
    t.Affiche_Miniature_Photo = [w](int row) { w->persons().Affiche_Miniature_Photo(row); };
    t.Affiche_Personne_Sel = [w] { w->Affiche_Personne_Sel(); };
    t.setPersonNumber = [w](int row) { w->setPersonNumber(row); };
    t.autoSizePhotoColumn = [w] { w->AutoSize_Colonnes(4, 4); };
    // Captures nothing and is copied into both callbacks below, so they stay valid after this
    // function returns. A failed save is reported here, and the false result lets the caller know.
    auto save = [](bool aside) {
        QString error;
        if (aside ? board().saveFileAnswering(windowTurn, &error) : board().saveFile(&error))
            return true;
        MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + board().Fichier_Courant() + u(" :\n")
                   + error,
               vbCritical, u("OMBRIX - Enregistrement fichier"));
        return false;
    };
    t.save = [save] { return save(false); };
    // The search's end: the board written and flushed aside while the window answers.
    t.saveAtEnd = [save] { return save(true); };
    return c;
}

namespace {
void showSearch(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    photos::showSearchPicDialog(searchContext(w), w);
    w->gridView()->setFocus();
}
} // namespace

void showPhotoViewer(MainWindow *w)
{
    w->closeEditorWithoutCommit();
    FlexGridModel &g = w->grid();
    // The test on Rows() avoids selecting row 1 in a grid that has only row 0.
    if (g.Row() == 0 && g.Rows() > 1)
        g.setRow(1);
    const int r = g.Row();
    photos::FrmVisuPic viewer(g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 4), w->size(), w);
    viewer.exec();
}

void installPhotoSearchCommands(MainWindow *w, CommandDispatcher *d)
{
    // Three command names lead to the same search. The lambda captures only the window, not the
    // loop's name pointer.
    for (const char *name : {"Mnu_SearchPic", "Photo_Auto", "cmdSearchPic"})
        d->setCommand(u(name), [w] { showSearch(w); });
    d->setCommand(u("Mnu_VisuPic"), [w] { showPhotoViewer(w); });
}

} // namespace ombrix
