/*
 * Carries a choice window from its filled list to the output's result. `remplir` stores the list
 * in `m_choix` and shows it; presses and the tick buttons then go to the grid, and `readTicks`
 * brings the marks back into `m_choix` when the start button is pressed. `cmdPrint_Click` runs the
 * checks in order, then `lancer`, with `m_running` set throughout.
 */
#include "outputs/tabs/forms/ChoiceWindow.h"

#include "platform/grid/widgets/CheckList.h"
#include "outputs/tabs/forms/ChoiceGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/windows/FitTexts.h"
#include "platform/access/HelpKeys.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace ombrix::outputtabs {

ChoiceWindow::ChoiceWindow(const ChoiceWindowLook &look, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(look.title);
    setModal(true);
    auto *v = new QVBoxLayout(this);
    // The grid puts its view and buttons into `v` first, so they stand above the separator and the
    // start row.
    m_grid = new ChoiceGrid(v, this);
    HfgdSelect = m_grid->view();
    HfgdSelect->setAccessibleName(look.title);
    cmdCoche = {m_grid->button(0), m_grid->button(1)};
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    auto *h = new QHBoxLayout;
    cmdPrint = new QPushButton(look.startIcon, look.startText);
    cmdCancel = new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), look.cancelText);
    cmdPrint->setMinimumHeight(36);
    cmdCancel->setMinimumHeight(36);
    h->addWidget(cmdPrint);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    // Its caption whole in the title bar, its controls whole below it.
    setMinimumWidth(std::max(captionWidth(this), v->minimumSize().width()));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    HelpKeys::setTopic(this, look.helpTopic);
}

ChoiceWindow::~ChoiceWindow() = default;

FlexGridModel *ChoiceWindow::grille() const
{
    return m_grid->model();
}

void ChoiceWindow::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    m_grid->mouseDown(button, row, col);
}

void ChoiceWindow::cmdCoche_Click(int index)
{
    m_grid->tickAll(index);
}

// The grid is filled from the member, not the argument, because `readTicks` later writes the marks
// into that same list.
void ChoiceWindow::remplir(ChoiceWindowList list)
{
    m_choix = std::move(list);
    m_grid->fill(m_choix);
}

void ChoiceWindow::cmdPrint_Click()
{
    // Its questions and boxes included: a press that comes while one of them is open, or while
    // another job runs, starts nothing.
    if (m_running || ProgramJob::busy())
        return;
    int result = QDialog::Rejected;
    {
        // Put back on leaving the block, early returns included, so a start refused for want of a
        // tick can be tried again.
        const QScopedValueRollback<bool> running(m_running, true);
        const StartChecks checks = startChecks();
        if (!readTicks()) {
            MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation, checks.errorTitle);
            return;
        }
        // The marks must already be in `m_choix` here, hence `readTicks` first.
        if (!Poursuivre_Sans_Photo(checks.iniPath, m_choix, checks.persons)) {
            reject();
            return;
        }
        // Hiding ends a dialog's `exec()` loop, but `exec()` returns only once this handler has
        // finished, so the code given to `done` below is still the one it reports.
        hide();
        result = lancer();
    }
    done(result);
}

bool ChoiceWindow::readTicks()
{
    return m_grid->readTicks(m_choix);
}

} // namespace ombrix::outputtabs
