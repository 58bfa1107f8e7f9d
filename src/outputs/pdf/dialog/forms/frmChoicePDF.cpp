/*
 * Lets the user pick what to publish, then has the PDF written. The list is filled once, in the
 * constructor, from the settings and the board's persons; lancer uses the resulting choice and
 * reports the outcome as a dialog code.
 */
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"

#include "outputs/tabs/forms/OutputJob.h"
#include "outputs/pdf/dialog/PdfCreateChecks.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/PdfReader.h"

namespace ombrix::pdfdialog {

namespace {
outputtabs::ChoiceWindowLook look()
{
    outputtabs::ChoiceWindowLook l;
    l.title = QStringLiteral("Sélectionner les données à publier");
    l.startText = QStringLiteral("Créer le fichier");
    l.cancelText = QStringLiteral("Annuler ");
    l.helpTopic = 3400;
    return l;
}
} // namespace

frmChoicePDF::frmChoicePDF(const PdfBoardContext &ctx, const PdfExportSettings &settings, QWidget *parent)
    : ChoiceWindow(look(), parent), m_ctx(ctx), m_settings(settings)
{
    remplir(buildPdfChoiceList(m_settings, m_ctx.persons));
}

outputtabs::ChoiceWindow::StartChecks frmChoicePDF::startChecks() const
{
    return {QStringLiteral("OMBRIX - Erreur"), m_ctx.iniPath, m_ctx.persons};
}

// Gives Rejected when the user cancels at the open-file message, kChoiceNothingExported when the
// run leaves that flag set, and Accepted otherwise.
int frmChoicePDF::lancer()
{
    const QString target = pdfTargetPath(m_settings.dibPDF, m_settings.txtNamePDF);
    // The file is tested again after each OK, so the export starts only once the target is no
    // longer reported as locked.
    while (PDF_Fichier_Verrouille(target)) {
        if (MsgBox(QStringLiteral("Le fichier %1 est actuellement ouvert.\r\nVeuillez le fermer afin de poursuivre la "
                                  "création PDF.")
                       .arg(m_settings.txtNamePDF),
                   vbOKCancel | vbInformation | vbDefaultButton1)
            != vbOK)
            return Rejected;
    }
    if (const PdfExportRunner &run = pdfExportRunner()) {
        // Cleared before the run, because the flag outlives this call and a value left from an
        // earlier export would be taken for this one's result.
        pdfNothingExported() = false;
        // The PDF dialog steps aside while the file is written, and comes back afterwards.
        outputtabs::runOutputJob(parentWidget(), [&] { run(m_settings, m_choix); });
        if (pdfNothingExported())
            return kChoiceNothingExported;
    } else {
        MsgBox(QStringLiteral("La création du fichier PDF n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - création PDF"));
    }
    return Accepted;
}

} // namespace ombrix::pdfdialog
