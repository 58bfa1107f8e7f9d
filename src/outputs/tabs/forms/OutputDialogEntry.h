#pragma once
// What the print, PDF and web dialogs open on when the main window calls them: the open board (its
// document, its save, its file), the program's settings file and data folder, and the main
// window's person grid. One place for all three, so that a change of what a dialog is given reaches
// every output.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

#include <QElapsedTimer>

class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

// How long a dialog's save of the board runs before the progress window shows it.
constexpr qint64 kBoardSaveShownAfterMs = 100;

// The board saved for a dialog (as it opens, and at its start button before the choice window): its
// bytes made, then written and flushed aside while the windows answer. A save that lasts (a board
// holding values of megabytes, a busy disk) shows the progress window, "Enregistrement du visagerie
// ...", once it has taken kBoardSaveShownAfterMs, so that a click is answered by something the user
// sees; the window goes when the save ends, whatever its outcome. A quick save shows nothing.
inline bool saveBoardShowingProgress(Board &b, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    struct Gone {
        const bool &shown;
        ~Gone()
        {
            if (shown)
                frmWait().unload();
        }
    } const gone{shown};
    return b.saveSettingsAnswering(
        [&] {
            if (!shown && clock.elapsed() >= kBoardSaveShownAfterMs) {
                shown = true;
                ProgressWindow &w = frmWait();
                w.setInfo(QStringLiteral("Enregistrement du visagerie ..."));
                w.setBarVisible(false);
                w.show(); // takes the window's turn
                return;
            }
            windowTurn();
        },
        error);
}

// A dialog's board context filled from the open board. `Context` has the members doc, save,
// boardPath, iniPath and dataFolder.
template <class Context>
Context openBoardContext()
{
    Board &b = board();
    Context ctx;
    ctx.doc = &b.DocXML();
    // The flush waits for the disk (a second or more on a busy one): it runs aside while the
    // windows answer, their input refused as during a job, the progress window showing a save that
    // lasts. Settings saved unchanged write nothing.
    ctx.save = [&b](QString *error) { return saveBoardShowingProgress(b, error); };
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
