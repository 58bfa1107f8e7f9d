/*
 * Runs the choice window from the list to the finished export. The constructor builds the grid,
 * then remplir turns the settings and persons into m_choix and shows that list. cmdPrint_Click
 * reads the ticks back into m_choix and goes through its checks in order before the export runs on
 * that same list. The dialog's result tells the caller how it ended: rejected when the user gives
 * up, kChoiceNothingExported when the run reports nothing written.
 */
#include "pdfdialog/forms/frmChoicePDF.h"

#include "pdfdialog/PdfCreateChecks.h"
#include "outputtabs/forms/ChoiceGrid.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::pdfdialog {

frmChoicePDF::frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ctx(ctx), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Sélectionner les données à publier"));
    setModal(true);
    auto *v = new QVBoxLayout(this);
    m_grid = new outputtabs::ChoiceGrid(v, this);
    m_model = m_grid->model();
    HfgdSelect = m_grid->view();
    cmdCoche = {m_grid->button(0), m_grid->button(1)};
    auto *h2 = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("Créer le fichier"));
    cmdCancel = new QPushButton(QStringLiteral("Annuler "));
    h2->addWidget(cmdPrint);
    h2->addWidget(cmdCancel);
    v->addLayout(h2);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because remplir fills through m_grid, which must exist by then.
    remplir();
}

void frmChoicePDF::remplir()
{
    m_choix = PDF_Liste_Choix(m_settings, m_ctx.persons);
    m_grid->fill(m_choix);
}

void frmChoicePDF::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    m_grid->mouseDown(button, row, col);
}

void frmChoicePDF::cmdCoche_Click(int index)
{
    m_grid->tickAll(index);
}

void frmChoicePDF::cmdPrint_Click()
{
    // Ticks are copied into m_choix here; with none set the window stays open for another try.
    if (!m_grid->readTicks(m_choix)) {
        MsgBox(QStringLiteral("Aucune donnée n'a été cochée."), vbExclamation, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    // The missing photos of the chosen persons, when the settings ask for them.
    if (!Poursuivre_Sans_Photo(m_ctx.iniPath, m_choix, m_ctx.persons)) {
        reject();
        return;
    }
    hide();
    // Wait while some program holds the target file open; the user may give up.
    const QString target = PDF_Chemin_Cible(m_settings.dibPDF, m_settings.txtNamePDF);
    // The file is tested again after each OK, so the message returns until the file is free or the
    // user cancels.
    while (PDF_Fichier_Ouvert(target)) {
        if (MsgBox(QStringLiteral("Le fichier %1 est actuellement ouvert.\r\nVeuillez le fermer afin de poursuivre la "
                                  "création PDF.")
                       .arg(m_settings.txtNamePDF),
                   vbOKCancel | vbInformation)
            != vbOK) {
            reject();
            return;
        }
    }
    if (const PdfExportRunner &run = pdfExportRunner()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Cleared before the run, since a value left by an earlier export would be read below as
        // this run's outcome.
        pdfNothingExported() = false;
        run(m_settings, m_choix);
        QApplication::restoreOverrideCursor();
        if (pdfNothingExported()) {
            done(kChoiceNothingExported);
            return;
        }
    } else {
        MsgBox(QStringLiteral("La création du fichier PDF n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - création PDF"));
    }
    accept();
}

} // namespace ombrix::pdfdialog
