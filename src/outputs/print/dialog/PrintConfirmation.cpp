/*
 * Checks the dialog's settings, hands the printer its options, writes the settings into the board
 * document and saves the board. The steps run in a fixed order and the first refusal returns at
 * once, with the message and tab for the caller to show; no box is opened here. The printer is set
 * before the data check, so a NoData refusal leaves its new orientation, copies and colour mode in
 * place.
 */
#include "outputs/print/dialog/PrintConfirmation.h"

#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/print/dialog/PrintSettingsStore.h"

namespace ombrix::printdialog {

namespace {
ConfirmResult refused(ConfirmResult::Outcome outcome, int tab, const QString &message, MsgBoxStyle style, const QString &title)
{
    ConfirmResult r;
    r.outcome = outcome;
    r.tab = tab;
    r.message = message;
    r.style = style;
    r.title = title;
    return r;
}

ConfirmResult failed(const QString &text)
{
    return refused(ConfirmResult::Failed, -1, text, vbCritical, QStringLiteral("OMBRIX - Erreur d'exécution"));
}
} // namespace

ConfirmResult confirmPrint(const PrintBoardContext &ctx, const PrintSettings &s)
{
    const bool mirror = printDefaultsMirrored(ctx.iniPath);

    // The page list is parsed only when the option that uses it is chosen; otherwise its text may
    // be anything.
    if (s.optPages == 1 && !print::parsePageList(s.txtPages, true).valid)
        return refused(ConfirmResult::PageListRefused, kTabOptions, print::invalidPageListMessage(), vbInformation,
                       QStringLiteral("Ombrix"));
    // Position 0 of the sort list is the blank entry, so level 1 needs a position of 1 or more.
    if (s.cboTri[0] <= 0)
        return refused(ConfirmResult::SortRefused, kTabTri,
                       QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."), vbInformation,
                       QStringLiteral("OMBRIX - Tri"));

    // Without a printer the canvas is null; this step is skipped and the settings can still be
    // stored.
    if (ctx.printer.canvas) {
        print::PrintCanvas &p = *ctx.printer.canvas;
        p.setOrientation(s.portrait() ? print::PageOrientation::Portrait : print::PageOrientation::Landscape);
        p.setCopies(s.copiesImprimante());
        p.setColorMode(!s.niveauxDeGris());
    }

    // A heading row and one row whose first two cells are empty count as a board without data. A
    // null grid skips the check.
    if (ctx.persons && ctx.persons->Rows() == 2 && ctx.persons->TextMatrix(1, 0).isEmpty()
        && ctx.persons->TextMatrix(1, 1).isEmpty())
        return refused(ConfirmResult::NoData, -1,
                       QStringLiteral("Votre grille de données est incomplète.\r\nL'impression ne peut être lancée."),
                       vbExclamation, QStringLiteral("Echec impression"));

    if (!ctx.doc)
        return failed(QStringLiteral("Erreur n°91 : Variable objet ou variable de bloc With non définie"));
    try {
        // A first pass on a copy proves that every element is there before anything changes.
        QDomDocument trial = ctx.doc->cloneNode(true).toDocument();
        // The clone must be deep: a plain QDomDocument copy shares its tree with the original. A
        // VbError thrown here leaves the real document untouched, and no ini path is passed on
        // this trial pass.
        storePrintSettings(trial, s, QString());
        storePrintSettings(*ctx.doc, s, mirror ? ctx.iniPath : QString());
    } catch (const VbError &e) {
        return failed(QStringLiteral("Erreur n°%1 : %2\r\ndans la procédure cmdPrint_Click de la feuille frmPrint.")
                          .arg(e.number())
                          .arg(e.description()));
    }
    QString error;
    if (!ctx.saveBoard(&error))
        return failed(QStringLiteral("Le visagerie n'a pas pu être enregistré : %1").arg(error));
    return ConfirmResult{};
}

} // namespace ombrix::printdialog
