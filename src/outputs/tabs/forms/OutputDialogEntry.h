#pragma once
// What the print, PDF and web dialogs open on when the main window calls them: the open board (its
// document, its save, its file), the program's settings file and data folder, and the main
// window's person grid. One place for all three, so that a change of what a dialog is given reaches
// every output.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

// A dialog's board context filled from the open board. `Context` has the members doc, save,
// boardPath, iniPath and dataFolder.
template <class Context>
Context openBoardContext()
{
    Board &b = board();
    Context ctx;
    ctx.doc = &b.DocXML();
    // The flush waits for the disk (a second or more on a busy one): it runs aside while the
    // windows answer, their input refused as during a job. Settings saved unchanged write nothing.
    ctx.save = [&b](QString *error) { return b.saveSettingsAnswering(windowTurn, error); };
    ctx.boardPath = b.Fichier_Courant();
    ctx.iniPath = appState().Chemin_INI;
    ctx.dataFolder = appState().Dossier_Donnees;
    return ctx;
}

// Shows `Dialog` modally over `parent` on the open board and the person grid `persons`, once
// `installJob` has registered the job that its choice window runs on that grid. Returns when the
// dialog is closed.
template <class Dialog, class Context, class InstallJob>
void showOnOpenBoard(QWidget *parent, const FlexGridModel *persons, InstallJob installJob)
{
    Context ctx = openBoardContext<Context>();
    ctx.persons = persons;
    installJob([persons] { return persons; });
    Dialog dialog(ctx, parent);
    dialog.exec();
}

} // namespace ombrix::outputtabs
