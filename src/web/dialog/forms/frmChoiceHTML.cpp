/*
 * Lets the user tick the groups or persons to export, then runs the installed page generator. The
 * list is built once from the settings and shown in the grid; on confirmation the ticks are read
 * back into the same list, which is converted and handed to the generator.
 */
#include "web/dialog/forms/frmChoiceHTML.h"

#include "outputtabs/forms/ChoiceGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::web {

frmChoiceHTML::frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les pages Web à créer"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    m_grid = new outputtabs::ChoiceGrid(v, this);
    m_model = m_grid->model();
    HfgdSelect = m_grid->view();
    cmdCoche = {m_grid->button(0), m_grid->button(1)};
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    auto *h2 = new QHBoxLayout;
    cmdPrint = new QPushButton(QIcon::fromTheme(QStringLiteral("text-html")), QStringLiteral("Créer les pages"));
    cmdCancel = new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("Annuler "));
    h2->addWidget(cmdPrint);
    h2->addWidget(cmdCancel);
    v->addLayout(h2);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Installed on the application, the filter sees key presses whichever child has the focus; the
    // destructor takes it off again.
    qApp->installEventFilter(this); // key preview: F1
    remplir();
}

frmChoiceHTML::~frmChoiceHTML()
{
    qApp->removeEventFilter(this);
}

void frmChoiceHTML::remplir()
{
    m_choix = HTML_Liste_Choix(m_settings, m_ctx.persons);
    m_grid->fill(m_choix); // every entry starts ticked
}

void frmChoiceHTML::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    m_grid->mouseDown(button, row, col);
}

void frmChoiceHTML::cmdCoche_Click(int index)
{
    m_grid->tickAll(index);
}

void frmChoiceHTML::cmdPrint_Click()
{
    // With nothing ticked the window stays open for another try, whereas a refusal at the photo
    // check below closes it as cancelled.
    if (!m_grid->readTicks(m_choix)) {
        MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    if (!pdfdialog::Poursuivre_Sans_Photo(m_ctx.iniPath, m_choix, m_ctx.persons)) {
        reject();
        return;
    }
    // Hidden first, so the choice window is off the screen while the pages are made.
    hide();
    if (const WebExportRunner &run = webExportRunner()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Cleared before the run, so that a value left by an earlier export is not taken for this
        // one's.
        webNothingExported() = false;
        run(m_settings, HTML_Choix_Export(m_choix));
        QApplication::restoreOverrideCursor();
    } else {
        MsgBox(QStringLiteral("La création des pages web n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - pages HTML"));
    }
    // The dialog ends as accepted even when no generator is installed and only the message was
    // shown.
    accept();
}

bool frmChoiceHTML::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // The watched object may not be a widget, and the cast then gives null. F1 pressed in
        // another window is passed on; here, returning true stops the key from going further.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(2200);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::web
