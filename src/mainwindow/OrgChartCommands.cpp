/*
 * Registers the handler behind Mnu_Orga, which closes the open editor and shows the org chart
 * editor on the current board, unless that board is empty; without OMBRIX_HAVE_ORGCHART nothing is
 * registered.
 */
#include "mainwindow/OrgChartCommands.h"

#include "core/board/BoardDocument.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PersonGridView.h"

#ifdef OMBRIX_HAVE_ORGCHART
#include "views/orgchart/forms/FrmOrganigramme.h"
#endif

namespace ombrix {

void installOrgChartCommands([[maybe_unused]] MainWindow *w, [[maybe_unused]] CommandDispatcher *d)
{
#ifdef OMBRIX_HAVE_ORGCHART
    d->setCommand(QStringLiteral("Mnu_Orga"), [w] {
        w->closeEditorWithoutCommit();
        if (board().isEmpty())
            return;
        orgchart::FrmOrganigramme editor(board(), w);
        editor.exec();
        // exec() returns only when the chart window has closed, so the keyboard can go back to the
        // grid here.
        w->activateWindow();
        w->gridView()->setFocus();
    });
#endif
}

} // namespace ombrix
