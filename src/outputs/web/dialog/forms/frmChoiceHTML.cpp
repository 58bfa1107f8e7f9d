/*
 * Turns stored web settings into a run of the page generator: buildWebChoiceList makes the entries
 * from the settings and the persons, and the start step passes the ticks left on them to the
 * installed generator, or shows a message when none is installed. The context and the settings are
 * held as members.
 */
#include "outputs/web/dialog/forms/frmChoiceHTML.h"

#include "outputs/tabs/forms/OutputJob.h"
#include "platform/boxes/MsgBox.h"

namespace ombrix::web {

namespace {
outputtabs::ChoiceWindowLook look()
{
    outputtabs::ChoiceWindowLook l;
    l.title = QStringLiteral("Sélectionner les pages Web à créer");
    l.startIcon = QIcon::fromTheme(QStringLiteral("text-html"));
    l.startText = QStringLiteral("Créer les pages");
    l.cancelText = QStringLiteral("Annuler ");
    l.helpTopic = 2200;
    return l;
}
} // namespace

frmChoiceHTML::frmChoiceHTML(const WebBoardContext &ctx, const WebExportSettings &settings, QWidget *parent)
    : ChoiceWindow(look(), parent), m_ctx(ctx), m_settings(settings)
{
    remplir(buildWebChoiceList(m_settings, m_ctx.persons)); // every entry starts ticked
}

outputtabs::ChoiceWindow::StartChecks frmChoiceHTML::startChecks() const
{
    return {QStringLiteral("OMBRIX - Erreur"), m_ctx.iniPath, m_ctx.persons};
}

int frmChoiceHTML::lancer()
{
    if (const WebExportRunner &run = webExportRunner()) {
        // Cleared before the run, because the web dialog reads this shared flag once the window
        // has closed and would otherwise act on an earlier run's result.
        webNothingExported() = false;
        // The web dialog steps aside while the pages are written, and comes back afterwards.
        outputtabs::runOutputJob(parentWidget(), [&] { run(m_settings, webTicks(m_choix)); });
    } else {
        MsgBox(QStringLiteral("La création des pages web n'est pas disponible dans cette version."), vbExclamation,
               QStringLiteral("OMBRIX - pages HTML"));
    }
    return Accepted;
}

} // namespace ombrix::web
