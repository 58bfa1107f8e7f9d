/*
 * Asks whether the selected rows of the person grid should go, deletes them on "Oui" while a bar
 * shows the progress, then closes. The constructor reads the selection to choose the question, the
 * bar's range and whether the photo box is offered. A click goes to cmdChoix_Click, which hands
 * the grid and three callbacks to Suppression_Nom, refreshes the main window, reports a failed
 * save and accepts the dialog.
 */
#include "editing/forms/FrmSuppr.h"

#include "editing/table/PersonDeletion.h"
#include "editing/table/Recycle.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/access/FirstFocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }
} // namespace

FrmSuppr::FrmSuppr(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(2000, u("Suppression de données"), parent), m_ctx(ctx)
{
    const FlexGridModel &g = ctx.pg->HfgdOmbrix();
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    icon->setGeometry(px(240), px(180), 32, 32);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_photo = new QCheckBox(u("Si cochée, la photographie sera mise à la Corbeille"), this);
    m_photo->setObjectName(QStringLiteral("chkPhoto"));
    m_photo->setChecked(true);
    m_choix[0] = new QPushButton(u("Oui"), this);
    m_choix[1] = new QPushButton(u("Non"), this);
    // Without the photo's box the window holds buttons alone: it opens on "Non", which deletes nothing.
    KeyboardAccess::setSafeButton(m_choix[1]);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pgbSuppr"));
    m_bar->setTextVisible(false);

    // The selection runs from Row to RowSel in either direction; equal ends mean a single person.
    m_onePerson = g.RowSel() == g.Row();
    QString question;
    int height = 0;
    if (m_onePerson) {
        height = 1875;
        m_bar->setRange(0, 1);
        question = u("Êtes-vous sûr de vouloir supprimer ") + g.TextMatrix(g.Row(), 0).toUpper() + u(" ")
                   + g.TextMatrix(g.Row(), 1) + u(" de la liste ?");
        // A single person whose column 4 is blank has no photo to offer, so the box is hidden and
        // cmdChoix_Click then ignores its check mark.
        m_photo->setVisible(!g.TextMatrix(g.Row(), 4).trimmed().isEmpty());
    } else {
        height = 2385;
        // The absolute difference covers a selection drawn upwards: from row 7 to row 3 it gives 5
        // persons.
        m_bar->setRange(0, qAbs(g.RowSel() - g.Row()) + 1);
        m_photo->setText(u("Si cochée, les photographies seront mises à la Corbeille"));
        question = u("Êtes-vous sûr de vouloir supprimer toutes ces personnes de la liste ?");
    }
    m_bar->setValue(0);
    m_bar->hide(); // shown only while the deletion runs
    m_info->setText(question);
    m_info->adjustSize();
    m_info->move(px(1020), px(240));
    m_photo->setGeometry(px(1020), px(540), px(4755), px(255));
    // A long name widens the window: 1020 twips before the text and 240 after it, with 6015 as the
    // least. At 6015, "Non" starts at 4440 and "Oui" at 3000.
    const int width = qMax(6015, Units::pixelsToTwips(m_info->width()) + 1020 + 240);
    m_choix[1]->setGeometry(px(width - 300 - 1275), px(960), px(1275), px(315));
    m_choix[0]->setGeometry(px(width - 300 - 1275 - 165 - 1275), px(960), px(1275), px(315));
    m_bar->setGeometry(px(120), px(1440), px(5655), px(315));
    // The band of the progress bar (435 twips) opens only when the deletion starts.
    setSizeTwips(width, height - 435);
    for (int i = 0; i < 2; ++i)
        connect(m_choix[i], &QPushButton::clicked, this, [this, i] { cmdChoix_Click(i); });
}

void FrmSuppr::cmdChoix_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    // The inner block ends the job's lifetime before the main window is refreshed and before a
    // message can wait for the user.
    table::DeletionResult r;
    {
        const ProgramJob job; // the program's windows refuse input until the persons are gone
        if (!job.started())
            return; // asked while another job runs: nothing starts
        m_choix[0]->setEnabled(false);
        setFixedSize(this->width(), this->height() + px(435));
        m_bar->show();
        windowTurn(); // the bar on screen before the first person goes
        table::DeletionProgress progress;
        // QProgressBar shows its busy animation when both ends of the range are 0, so the upper
        // end is kept at least one above the lower.
        progress.setRange = [this](int mn, int mx) { m_bar->setRange(mn, qMax(mx, mn + 1)); };
        progress.setValue = [this](int v) { m_bar->setValue(v); };
        progress.recyclePhoto = [](const QString &path) { table::Corbeille(path); };
        // isHidden tells whether the constructor hid the box itself, whatever the state of the
        // window around it.
        const bool photos = !m_photo->isHidden() && m_photo->isChecked();
        r = table::Suppression_Nom(*m_ctx.pg, photos, progress);
    }
    if (m_ctx.refreshWindow)
        m_ctx.refreshWindow();
    if (!r.saved)
        MsgBox(u("Erreur d'exécution dans la procédure Suppression_Nom du module Edition\r\n") + r.error, vbCritical,
               u("Ombrix - Erreur d'éxecution"));
    accept();
}

} // namespace ombrix
