/*
 * Shows the list of groups or persons with check marks and prints the ticked ones. The constructor
 * builds the window and fills the grid from the settings; the print button reads the ticks back
 * into the same list, checks it and passes its rows to runPrintJob. The outcome stays empty unless
 * that call was made.
 */
#include "printdialog/forms/frmChoice.h"

#include "outputtabs/forms/ChoiceGrid.h"
#include "platform/Help.h"
#include "platform/MsgBox.h"
#include "printdialog/forms/PrintDialogEntry.h"
#include "printdialog/forms/frmPrint.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::printdialog {

outputtabs::ChoiceWindowList PRINT_Liste_Choix(const PrintSettings &s, const FlexGridModel *persons)
{
    return outputtabs::Liste_Choix(sortSpecOf(s), s.cboTriListe().value(s.cboTri[0]), persons);
}

// The settings are copied, so the job uses them as they were when the window opened. The print
// dialog is held by reference and must outlive this window.
frmChoice::frmChoice(frmPrint &dialog, const PrintSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dialog(dialog), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les données à imprimer"));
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
    auto *h = new QHBoxLayout;
    cmdPrint = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Lancer l'impression"));
    cmdCancel = new QPushButton(QIcon::fromTheme(QStringLiteral("process-stop")), QStringLiteral("Annuler"));
    cmdPrint->setMinimumHeight(36);
    cmdCancel->setMinimumHeight(36);
    h->addWidget(cmdPrint);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    qApp->installEventFilter(this); // key preview: F1 whatever control has the focus
    m_choix = PRINT_Liste_Choix(m_settings, m_dialog.context().persons);
    m_grid->fill(m_choix);
    // Integer divisions that give 292 by 452 pixels.
    resize(4380 / 15, 6780 / 15);
}

// The filter sits on the application, which outlives this window, so it is taken off here.
frmChoice::~frmChoice()
{
    qApp->removeEventFilter(this);
}

void frmChoice::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    m_grid->mouseDown(button, row, col);
}

void frmChoice::cmdCoche_Click(int index)
{
    m_grid->tickAll(index);
}

void frmChoice::cmdPrint_Click()
{
    // With nothing ticked the window stays open after the message, so the user can tick something
    // and try again.
    if (!m_grid->readTicks(m_choix)) {
        MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation,
               QStringLiteral("OMBRIX - Erreur impression"));
        return;
    }
    // The missing photos of the chosen persons, when the settings ask for them; "Non" stops here.
    if (!outputtabs::Poursuivre_Sans_Photo(m_dialog.context().iniPath, m_choix, m_dialog.context().persons)) {
        reject();
        return;
    }
    // The window disappears before the job starts, and accept() waits until the outcome is stored.
    // Code that regains control after exec() can therefore read outcome() at once.
    hide();
    m_outcome = runPrintJob(m_dialog, m_settings, m_choix.rows());
    accept();
}

bool frmChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // The filter receives the events of the whole application, and not only those of widgets.
        // The cast and the window test limit the help key to controls of this window; returning
        // true stops the key from going further.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            Help::HHDisplayTopicID(1100);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the window is closed; the window is a local and is gone when this returns.
void showPrintChoiceWindow(frmPrint &dialog, const PrintSettings &settings)
{
    frmChoice choice(dialog, settings, &dialog);
    choice.exec();
}

} // namespace ombrix::printdialog
