/*
 * Lets the user tick which groups or persons to print, then starts the print job on them. The base
 * window shows the list and the ticks; this class supplies the texts, the rows, the data for the
 * checks and the job itself.
 */
#include "outputs/print/dialog/forms/frmChoice.h"

#include "platform/boxes/MsgBox.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmPrint.h"

namespace ombrix::printdialog {

outputtabs::ChoiceWindowList buildPrintChoiceList(const PrintSettings &s, const FlexGridModel *persons)
{
    return outputtabs::buildChoiceList(sortSpecOf(s), s.cboTriListe().value(s.cboTri[0]), persons);
}

namespace {
outputtabs::ChoiceWindowLook look()
{
    outputtabs::ChoiceWindowLook l;
    l.title = QStringLiteral("Sélectionner les données à imprimer");
    l.startIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    l.startText = QStringLiteral("Lancer l'impression");
    l.cancelText = QStringLiteral("Annuler");
    l.helpTopic = 1100;
    return l;
}
} // namespace

frmChoice::frmChoice(frmPrint &dialog, const PrintSettings &settings, QWidget *parent)
    : ChoiceWindow(look(), parent), m_dialog(dialog), m_settings(settings)
{
    remplir(buildPrintChoiceList(m_settings, m_dialog.context().persons));
    // Twips turned into pixels at 15 to the pixel: 292 by 452.
    resize(4380 / 15, 6780 / 15);
}

outputtabs::ChoiceWindow::StartChecks frmChoice::startChecks() const
{
    return {QStringLiteral("OMBRIX - Erreur impression"), m_dialog.context().iniPath, m_dialog.context().persons};
}

// Returns Accepted whatever the job gave; the job's own result is kept in m_outcome, which stays
// empty until a job has run.
int frmChoice::lancer()
{
    m_outcome = runPrintJob(m_dialog, m_settings, m_choix.rows());
    return Accepted;
}

void showPrintChoiceWindow(frmPrint &dialog, const PrintSettings &settings)
{
    frmChoice choice(dialog, settings, &dialog);
    choice.exec();
}

} // namespace ombrix::printdialog
