/*
 * Registers the command that runs the org chart editor modally on the current board and then gives
 * focus back to the grid; without OMBRIX_HAVE_ORGCHART, installing registers nothing.
 */
#include "mainwindow/commands/OrgChartCommands.h"

#include "core/board/BoardDocument.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"

#ifdef OMBRIX_HAVE_ORGCHART
#include "outputs/views/orgchart/forms/FrmOrganigramme.h"
#endif

namespace ombrix {

void installOrgChartCommands([[maybe_unused]] MainWindow *w, [[maybe_unused]] CommandDispatcher *d)
{
#ifdef OMBRIX_HAVE_ORGCHART
    d->setCommand(QStringLiteral("Mnu_Orga"), [w] {
        w->closeEditorWithoutCommit();
        // The in-cell edit is already dropped by now, even when an empty board ends the command.
        if (board().isEmpty())
            return;
        orgchart::FrmOrganigramme editor(board(), w);
        editor.exec();
        w->activateWindow();
        w->gridView()->setFocus();
    });
#endif
}

} // namespace ombrix
