/*
 * Runs the PDF export of the choice window: the settings and the ticked groups become an ordered
 * list of entries, and the chosen layout is then run on the open board. installPdfExport only
 * registers a callback; the grid, the list and the job input are made anew at each export. The job
 * input holds pointers to the settings, the grid and the furniture, so these must outlive the call
 * to runPdfLayout.
 */
#include "outputs/pdf/export/PdfExport.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/jobs/ProgramJob.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputList.h"
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "outputs/pdf/layouts/UnshowableNames.h"
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/FilterConditions.h"
#include "mail/MailSenders.h"

namespace ombrix::pdflayouts {

QStringList pdfOrderedEntries(const pdfdialog::PdfExportSettings &s, const pdfdialog::PdfChoiceList &choice,
                              const FlexGridModel &grid, QString *error)
{
    // Unticked entries are copied too, with their flag; leaving them out is up to outputEntries.
    ChoiceList rows;
    for (const pdfdialog::PdfChoiceEntry &e : choice.entries)
        rows.append({e.text, e.ticked, e.row});
    return outputEntries(sortSpecOf(s), rows, print::outputConditions(s, grid), grid, error);
}

void gridFromBoard(const QDomDocument &doc, FlexGridModel &grid)
{
    persons::gridFromBoard(doc, grid);
}

void installPdfExport(PersonsProvider provider)
{
    // The provider is captured by value because the callback outlives this function.
    pdfdialog::setPdfExportRunner([provider](const pdfdialog::PdfExportSettings &s,
                                             const pdfdialog::PdfChoiceList &choice) {
        const FlexGridModel *grid = provider ? provider() : nullptr;
        // Declared outside the test below because the job and the mail callback keep a pointer to
        // it until the job ends.
        FlexGridModel own;
        if (!grid) {
            gridFromBoard(board().DocXML(), own);
            grid = &own;
        }
        QString error;
        // One instance is made at the first export and reused by later ones; BoardFurniture itself
        // declares no data.
        static pdffurniture::BoardFurniture furniture;
        PdfJobInput in;
        in.furniture = &furniture;
        in.settings = &s;
        in.persons = grid;
        in.doc = &board().DocXML();
        in.entries = pdfOrderedEntries(s, choice, *grid, &error);
        if (!error.isEmpty()) {
            MsgBox(error, vbExclamation, QStringLiteral("OMBRIX - création PDF"));
            return;
        }
        in.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
        in.names = persons::NameFormatOptions::fromSettings();
        const QString particle = LireINI(QStringLiteral("Options"), QStringLiteral("Tri nom avec particule")).trimmed();
        // A blank option counts as "1"; another value, such as "0", turns the key off.
        in.particleIndexKey = particle.isEmpty() || particle == u"1";
        // The reader's search starts with the job, beside it: its end finds the answer ready.
        const std::shared_ptr<PdfReaderLookup> reader =
            s.chkShell == 1 ? PdfReaderLookup::startIfNeeded(appState().Chemin_INI) : nullptr;
        // The callback shares ownership of the lookup, which is null unless chkShell is 1. A
        // VbError from the search becomes a message here and does not reach the job.
        in.openInReader = [reader](const QString &name) {
            QString n = name;
            try {
                Search_Dir_AdobeReader(n, appState().Chemin_INI, {}, reader.get(), windowTurn);
            } catch (const VbError &e) {
                MsgBox(e.description(), vbInformation, kPdfReaderSearchTitle);
            }
        };
        // The e-mail tab of the snapshot: each person is mailed the file (or card) just written.
        const mail::PdfMailTab tab{s.cboCol_EMail, s.txtTitreMsgEmail, s.txtCorpsMsgEmail, s.chkEmail_WithDate};
        // The mail texts are copied into the callback, but the grid is held by pointer, so it must
        // not be kept beyond this export.
        in.sendMail = [tab, grid](int row, const QStringList &attachments, bool &stop, mail::MailTally &tally) {
            mail::Envoi_Mail_PDF(tab, *grid, row, attachments, stop, mail::programAccount(), &tally);
        };
        const PdfJobResult result = runPdfLayout(in);
        // Assigned after each job that ran, so a later successful export clears the flag.
        pdfdialog::pdfNothingExported() = result.status == PdfJobResult::NothingToExport;
        // The persons whose photo or letters the file left out, named once the job is over.
        if (!result.endReport.isEmpty())
            MsgBox(result.endReport, vbExclamation, namedPersonsTitle());
    });
}

} // namespace ombrix::pdflayouts
