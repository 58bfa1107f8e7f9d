// The main window's column fitting ("Ajuster les colonnes", a double click on a title, every commit
// when the preferences ask for it): the widths, and the board that records them.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/settings/IniKeys.h"
#include "editing/table/ColumnWidths.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/Units.h"
#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/InputHold.h"

#include <QFontMetrics>

#include <optional>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

void MainWindow::AutoSize_Colonnes(int firstCol, int lastCol)
{
    const QFontMetrics fm(m_gridView->font());
    table::AutoSizeInputs in;
    in.first = firstCol;
    in.last = lastCol;
    in.freeCount = m_persons->Nbr_Colonnes_Libres();
    const QString memoriser = readIni(IniKeys::Memoriser).trimmed();
    in.memoriser = memoriser.isEmpty() || memoriser == QLatin1String("1");
    in.windowWidthTwips = appState().Largeur_Fenetre > 0 ? appState().Largeur_Fenetre : Units::pixelsToTwips(width());
    in.measure = [&fm](const QString &t) { return fm.horizontalAdvance(FlexGridModel::shownText(t)); };
    const int from = qMax(0, firstCol), to = qMin(lastCol, m_grid->Cols() - 1);
    const bool large = measuredAside(*m_grid, from, to);
    // The waits of a large grid (its texts measured, the board written and flushed) let the windows
    // answer. Inside a job whose progress window shows, what the user does meanwhile is refused, as
    // for the rest of that job; otherwise (a commit, "Ajuster les colonnes", the end of an import
    // whose window has gone) the fitting is a short job done for the user: every window keeps what
    // is typed or clicked for after it, so that no key is lost and none lands on a moving grid.
    const bool refusing = progressWindowShown();
    std::optional<InputHold::Everywhere> keep;
    if (large && !refusing)
        keep.emplace();
    std::vector<int> widest;
    if (large) {
        widest = widestTexts(*m_grid, from, to, m_gridView->font(), windowTurn);
        in.widest = [&widest, from](int c) { return widest[size_t(c - from)]; };
    }
    table::AutoSize_Colonnes(board().DocXML(), *m_grid, in);
    m_gridView->applyColumnWidths();
    QString error;
    if (!(large ? board().saveFileAnswering(windowTurn, &error) : board().saveFile(&error))) {
        keep.reset();
        MsgBox(u("Les largeurs des colonnes n'ont pas pu être enregistrées dans le fichier ") + board().Fichier_Courant()
                   + u(" :\n") + error,
               vbExclamation, u("OMBRIX - Enregistrement fichier"));
    }
}

} // namespace ombrix
