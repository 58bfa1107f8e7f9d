/*
 * Runs a whole print job, with the layout filling in the geometry and the drawing. It sets up the
 * printer, plans the pages and fills the context shared with the page furniture, then walks the
 * entries in order: a planned break moves X and Y first, the layout draws there, and its advance
 * moves on. Pages left out of the user's choice go through the same steps with pagePrinted false,
 * so page numbers and positions stay those of the full plan. The walk also gathers the indexes and
 * the persons to name at the end, which are used once it is over.
 */
#include "outputs/print/layouts/PrintDriver.h"

#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PageSelection.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/print/dialog/PrinterConfig.h"
#include "outputs/print/layouts/PrintPhoto.h"

#include <algorithm>
#include <new>

namespace ombrix::printlayouts {

using printdialog::PrintJobOutcome;
using print::kSepList;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("OMBRIX - impression");

// Whether the long-word warning was shown since a job last cleared it: COLONNES and RANGEES start
// from it (they do not clear it).
bool &longWordAlertShown()
{
    static bool shown = false;
    return shown;
}
} // namespace

persons::OutputTextOptions printTextOptions(const printdialog::PrintSettings &s)
{
    return persons::outputTextOptions(s, 7);
}

print::PrinterFontSet printerFontsOf(const printdialog::PrintSettings &s)
{
    print::PrinterFontSet set;
    for (const printdialog::PrintFontChoice &f : s.fonts) {
        print::PrinterFontRecord r;
        r.name = f.name.isEmpty() ? QStringLiteral("Arial") : f.name;
        r.size = print::leadingNumber(f.size);
        // The negated test replaces zero and negative sizes, and also a NaN, by 10 points.
        if (!(r.size > 0))
            r.size = 10;
        r.bold = f.bold;
        r.italic = f.italic;
        // Keeps the low 24 bits of the colour: 0xFF123456 becomes 0x123456.
        r.color = int(f.color & 0xFFFFFF);
        set.append(r);
    }
    return set;
}

// The driver keeps references into the input, so the input, its settings, persons and canvas must
// outlive the job.
PrintDriver::PrintDriver(const PrintJobInput &input)
    : in(input), s(*input.settings), grid(*input.persons), canvas(*input.canvas), index(*input.persons)
{
    furniture = in.furniture;
    if (!furniture) {
        m_empty = std::make_unique<EmptyPrintFurniture>();
        furniture = m_empty.get();
    }
    // With a state given by the caller, the sizes and alerts of the job are written there and can
    // be read after it; otherwise they end with the driver.
    m_state = in.state ? in.state : &m_ownState;
    fonts = printerFontsOf(s);
    textOptions = printTextOptions(s);
}

PrintDriver::~PrintDriver() = default;

QList<int> PrintDriver::shownFields() const
{
    return persons::shownFieldRows(s);
}

QString PrintDriver::fieldCaption(int k) const
{
    return persons::fieldRowCaption(s.columnNames, k);
}

void PrintDriver::indexCategory(const QString &level1)
{
    // Repeats in a row add nothing, so line and page starts can call this freely. The comparison
    // minds case, unlike levelsDiffer. As prev0 starts empty, an empty value at the head of the
    // list gets no entry.
    if (level1 != prev0) {
        lstSortedFalse_Index.append(level1 + kSepList + QString::number(page));
        prev0 = level1;
    }
}

void PrintDriver::printBlock(int fontRecord, const QString &text, double width, double reserved, double x, double &y,
                             bool fit)
{
    // Nothing to print leaves y where it was, so the next block takes the place of this one.
    if (!pagePrinted || print::trimBlanks(text).isEmpty())
        return;
    QString wrapped = fit ? print::fitPrintLabelBlock(*labels, fontRecord, 0, width, text, reserved) : text;
    print::PRINT_Verif_Libelles(*labels, fontRecord, text, wrapped, 0, width, reserved, x, y);
}

void PrintDriver::printNames(const persons::OutputTexts &t, double width, double reserved, double x, double &y)
{
    // The reserved height is not reduced from one block to the next; only y moves down between
    // them.
    for (const QString &block : t.nameBlocks)
        printBlock(1, block, width, reserved, x, y);
}

std::unique_ptr<PhotoReadAhead> PrintDriver::photoReadAhead() const
{
    // The photo of each entry on a printed page, in print order (the others are never read), and
    // the entries' pages.
    QStringList paths;
    QList<int> pages;
    paths.reserve(n);
    pages.reserve(n);
    // Each entry adds one path and one page, even when it has no photo to read, because placePhoto
    // asks for a photo by entry number. Skipping an entry here would give the following persons
    // the wrong photo.
    for (int i = 0; i < n; ++i) {
        const OrderedEntry e = OrderedEntry::read(in.entries[i]);
        const int row = index.rowOf(e.row);
        // An entry beyond the plan counts as page 0.
        const int at = i < plan.cells.size() ? plan.cells[i].page : 0;
        pages.append(at);
        paths.append(row >= 0 && fc.published(at) ? print::trimBlanks(grid.TextMatrix(row, 4)) : QString());
    }
    // While the job waits for a photo, the window answers.
    return std::make_unique<PhotoReadAhead>(std::move(paths), std::move(pages), printDpi(canvas),
                                            windowTurn);
}

void PrintDriver::finishPhotos()
{
    // No photo was asked for, or the reading has already been ended, so a second call does
    // nothing.
    if (!m_photos)
        return;
    m_photos->finish();
    m_photos.reset();
}

void PrintDriver::placePhoto(int gridRow, double x, double top, double w, double h)
{
    if (!pagePrinted || gridRow < 0)
        return;
    // Reading ahead starts with the first photo needed, when the plan and the page choice it
    // depends on are already set. A job whose pages show no photo never starts it.
    if (!m_photos)
        m_photos = photoReadAhead();
    const PhotoReadAhead::Photo photo = m_photos->take(m_entry, print::trimBlanks(grid.TextMatrix(gridRow, 4)), w, h);
    // The flag adds up over the photos of one entry; run clears it before the next entry is drawn.
    m_photoUnread = m_photoUnread || photo.unreadable;
    if (photo.image.isNull())
        return;
    const double py = print::alignedTop(s.cboAlign[0], top, h, photo.box.height());
    // The space left over is shared between both sides: a photo 40 wide in a box of 60 starts 10
    // in from x.
    canvas.drawImage(photo.image, QRectF(x + (w - photo.box.width()) / 2, py, photo.box.width(), photo.box.height()));
}

void PrintDriver::levelTwoBandAtLineStart(const QStringList &cur)
{
    // Testing prev0 as well gives a new level-1 group its level-2 band even when the level-2 value
    // is the same as before. It works only while prev0 still holds the former group, so this must
    // run before indexCategory.
    if (s.chkTri[1] == 1 && groups2 && (prev0 != cur[0] || prev1 != cur[1])) {
        furniture->PRINT_Titre_TRI(fc, m[0], m[1], m[4], Y, cur[1], 5, pagePrinted);
        prev1 = cur[1];
    }
}

void PrintDriver::startLine(int, const QStringList &cur, bool band)
{
    X = m[0];
    if (band) {
        // The level-1 band of the new group where the next row would start; the row goes below it.
        double yb = Y + state().Hauteur_Case + m[4];
        furniture->PRINT_Titre_TRI(fc, m[0], m[1], m[4], yb, cur[0], 4, pagePrinted);
        Y = yb;
    } else {
        // The next line starts one cell and one gap lower: with Y at 100, a cell height of 50 and
        // a gap of 5, it starts at 155.
        Y += state().Hauteur_Case + m[4];
    }
    // The value 1 stands for the first cell, about to be drawn at m[0]; the cell layouts' advance
    // multiplies by it to find the second.
    column = 1;
    ++row;
    levelTwoBandAtLineStart(cur);
    indexCategory(cur[0]);
}

void PrintDriver::pageTop(const QStringList &cur, bool levelTwoBand)
{
    X = m[0];
    Y = m[2];
    // The header is also called on a page that is not printed, with pagePrinted telling it so,
    // whereas the footer is left out altogether.
    furniture->PRINT_Entete_Page(fc, cur[0], Y, 0, 0, pagePrinted);
    if (pagePrinted)
        furniture->PRINT_PiedPage(fc, page, totalPages);
    if (levelTwoBand && s.chkTri[1] == 1) {
        if (groups2)
            furniture->PRINT_Titre_TRI(fc, m[0], m[1], m[4], Y, cur[1], 5, pagePrinted);
        // Remembered even when no band is drawn, so the next line start compares with the value at
        // the top of this page.
        prev1 = cur[1];
    }
}

void PrintDriver::startPage(int i, const QStringList &cur)
{
    pageTop(cur, true);
    column = 1;
    row = 1;
    indexCategory(cur[0]);
    // Comes last because the geometry is measured from Y, which has to stand below the header and
    // the band by then.
    pageGeometry(i);
}

void PrintDriver::beginPage(int i, const QStringList &cur)
{
    // Counts the pages left out too, so the numbers in the footer and the indexes are those of the
    // full plan.
    ++page;
    pagePrinted = fc.published(page);
    if (pagePrinted) {
        // The first printed page uses the sheet the document opens with; only later ones ask for a
        // new one. When pages 2 and 5 are chosen and nothing precedes them, newPage is called
        // once, before page 5, and sheets ends at 2.
        if (noPageYet)
            noPageYet = false;
        else
            canvas.newPage();
        ++sheets;
    }
    startPage(i, cur);
}

// Returns false and changes nothing while the canvas reports no failure. Otherwise it drops the
// document, tells the user and fills the result, so the caller only has to return.
bool PrintDriver::printerFailed(PrintJobResult &result)
{
    const QString failure = canvas.failure();
    if (failure.isEmpty())
        return false;
    canvas.killDoc();
    frmWait().unload();
    MsgBox(failure, vbExclamation, kTitle);
    result.outcome = PrintJobOutcome::Failed;
    result.error = failure;
    return true;
}

PrintJobResult PrintDriver::run()
{
    PrintJobResult result;
    ProgressWindow &wait = frmWait();
    n = int(in.entries.size());

    canvas.setDuplex(s.chkOption[9] == 1);
    const bool portrait = s.portrait();
    // The orientation is set before the printer's width and height are read below, since they
    // depend on it.
    canvas.setOrientation(portrait ? print::PageOrientation::Portrait : print::PageOrientation::Landscape);
    // The margins are copied because the offsets are added to them next, and the settings must
    // keep their own values.
    for (int k = 0; k < 6; ++k)
        m[k] = s.vsbMarge[size_t(k)];
    // Alignment offsets are kept for each printer, under its device name, with separate values for
    // the two orientations.
    const QString section = canvas.deviceName();
    if (!in.iniPath.isEmpty() && !section.isEmpty()) {
        const QString side = portrait ? QStringLiteral("Portrait") : QStringLiteral("Paysage");
        offH = print::leadingNumber(LireINI(in.iniPath, section, QStringLiteral("Horizontal ") + side));
        offV = print::leadingNumber(LireINI(in.iniPath, section, QStringLiteral("Vertical ") + side));
        // A value edited by hand beyond what the alignment dialog offers counts as its end.
        offH = std::clamp(offH, -printdialog::kMaxOffset * 1.0, printdialog::kMaxOffset * 1.0);
        offV = std::clamp(offV, -printdialog::kMaxOffset * 1.0, printdialog::kMaxOffset * 1.0);
    }
    // What one margin gains the opposite one loses, so the area between them moves without
    // changing size: margins of 10 and 10 with an offset of 3 become 13 and 7.
    m[0] += offH;
    m[1] -= offH;
    m[2] += offV;
    m[3] -= offV;
    canvas.setColorMode(!s.niveauxDeGris());

    // The paper of the job: the settings' paper in the chosen orientation (the printer's own when
    // the settings know none); the printable width is the printer's.
    print::PrintState &st = state();
    st.Largeur_Papier = s.paperWidth > 0 ? s.paperWidth : canvas.scaleWidth();
    st.Hauteur_Papier = s.paperHeight > 0 ? s.paperHeight : canvas.scaleHeight();
    st.Largeur_Imprimable = canvas.scaleWidth();
    st.Hauteur_Imprimable = canvas.scaleHeight();
    groups1 = print::sortLevelGroups(s.cboTri[0]);
    groups2 = print::sortLevelGroups(s.cboTri[1]);

    // Cells that cannot be printed are refused before anything else.
    const QString refused = refusal();
    // Tested before the empty list, so unusable settings are reported even when there is nobody to
    // print.
    if (!refused.isEmpty()) {
        wait.unload();
        MsgBox(refused, vbExclamation, kTitle);
        result.outcome = PrintJobOutcome::Refused;
        result.error = refused;
        return result;
    }

    if (n == 0) {
        wait.unload();
        MsgBox(QStringLiteral("Aucune donnée n'est imprimable en fonction") + kCrLf
                   + QStringLiteral("de vos filtres et conditions."),
               vbInformation, kTitle);
        result.outcome = PrintJobOutcome::NothingToPrint;
        return result;
    }

    try {
        openCancellableProgress(wait, n, QStringLiteral("L'impression du visagerie va débuter ..."));
        windowTurn();

        // Counts outside 1 to 15 are brought to the nearest end: 0 gives 1 and 20 gives 15.
        across = qBound(1, s.vsbNbrEtq[0], 15);
        down = qBound(1, s.vsbNbrEtq[1], 15);
        st.Nbr_Cases[0] = across;
        st.Nbr_Cases[1] = down;
        plan = print::planPages(print::planSettingsOf(s), in.entries, planAcross(), planDown());
        totalPages = plan.totalPages;
        result.totalPages = totalPages;

        labels = std::make_unique<print::LabelFitContext>(canvas, fonts, st);
        labels->greyscale = s.niveauxDeGris();
        labels->textAlign = s.cboAlign[1];
        labels->orderedEntries = n;
        labels->progressVisible = [](bool visible) {
            if (visible)
                frmWait().show();
            else
                frmWait().hide();
        };

        fc.canvas = &canvas;
        fc.s = &s;
        fc.fonts = &fonts;
        fc.labels = labels.get();
        fc.doc = in.doc;
        fc.state = &st;
        fc.iniPath = in.iniPath;
        fc.greyscale = s.niveauxDeGris();
        fc.format = s.optFormat;
        for (int k = 0; k < 6; ++k)
            fc.margins[k] = m[k];
        fc.offsetH = offH;
        fc.offsetV = offV;
        // The page list is built only when the user chose pages; published reads these fields, so
        // they are set before the first page begins.
        fc.allPages = s.optPages == 0;
        fc.parity = s.cboPagesPaires;
        if (!fc.allPages)
            fc.pageList = buildPageList(s.txtPages);
        fc.totalPages = totalPages;
        fc.entries = in.entries;
        fc.plan = &plan;
        // The layout's own set-up comes after labels and the context, because it may hand them on,
        // as PAYSAGE does with labels for its header.
        prepare();

        X = m[0];
        Y = m[2];
        page = 0;
        st.Alerte_Hauteur_Libelles = false;
        st.Alerte_Mots_Longs = clearsLongWordAlert() ? false : longWordAlertShown();
        // The walk stops on either of the two cancel flags, so one left set by an earlier job
        // would end this one after its first entry.
        st.Annulation_Demandee = false;
        Annulation_Demandee() = false;
        noPageYet = true;

        furniture->PRINT_Page_Garde(fc, page, noPageYet);
        // The comments pages have three possible places: 0 puts them before the persons, 1 right
        // after them and 2 after the indexes.
        if (s.optComPos == 0)
            furniture->PRINT_Page_Commentaires(fc, page, noPageYet);

        m_pace = std::make_unique<ProgressPacer>(n, wait);
        bool cancelled = false;
        for (int i = 0; i < n; ++i) {
            // Lists of one or two persons do not update the window during the walk. The pacer is
            // still stepped for them, as it stands first in the test.
            if (m_pace->step(i) && n >= 3) {
                wait.setInfo(QStringLiteral("Elaboration du visagerie ... %1/%2").arg(i + 1).arg(n));
                wait.setValue(i + 1);
                windowTurn();
            }
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            const QStringList &cur = e.levels;
            // Tells placePhoto which entry of the read-ahead list is being drawn.
            m_entry = i;
            const int gridRow = index.rowOf(e.row);
            // A person missing from the grid is announced but does not end the job. The cell stays
            // empty and advance still runs, so those who follow keep their planned places.
            if (gridRow < 0) {
                wait.hide();
                MsgBox(QStringLiteral("La personne dénommée ") + e.key
                           + QStringLiteral(" ne fait pas partie de la base de données."),
                       vbInformation);
                wait.show();
            }
            const print::PlannedCell &place = plan.cells[i];
            // The page start is tested first, so a cell marked as starting both a page and a line
            // only opens the page, whose set-up already places the line.
            if (place.startsPage)
                beginPage(i, cur);
            else if (place.startsLine)
                startLine(i, cur, place.sortTitleBefore);

            if (gridRow >= 0) {
                const persons::OutputTexts t =
                    persons::outputTexts(textOptions, grid, gridRow, e.valueIndex, in.names, in.particleIndexKey);
                lstOrdreAlpha.append(persons::nameIndexEntry(t, page));
                m_photoUnread = false;
                // The count of cut blocks runs over the whole job; comparing it before and after
                // the drawing shows whether this person's labels were cut.
                const int cutBefore = labels->blocksCut;
                drawEntry(gridRow, e, &t);
                if (m_photoUnread)
                    m_photosUnread.note(t, gridRow);
                if (labels->blocksCut > cutBefore)
                    m_labelsCut.note(t, gridRow);
            } else {
                drawEntry(gridRow, e, nullptr);
            }
            advance();
            if (printerFailed(result)) {
                finishPhotos();
                return result;
            }

            // Read after the entry is complete, so a cancel never leaves a half-drawn cell. The
            // walk ends here, yet the document is still closed below and the sheets already drawn
            // go to the printer.
            if (Annulation_Demandee() || st.Annulation_Demandee) {
                cancelled = true;
                break;
            }
            if (i == n - 1) {
                indexCategory(cur[0]);
                break;
            }
            const OrderedEntry next = OrderedEntry::read(in.entries[i + 1]);
            // Catches a group that began and ended within one line, which no line or page start
            // has put in the index. For a group already there, indexCategory adds nothing.
            if (groups1 && levelsDiffer(next.levels[0], cur[0])) {
                indexCategory(cur[0]);
                if (s.chkTri[1] == 1 && prev1 != cur[1])
                    prev1 = cur[1];
            }
            const print::PlannedCell &after = plan.cells[i + 1];
            // A page start is left out because no gap is needed below the last line of a page.
            if (after.startsLine && !after.startsPage)
                beforeNextLine(cur, next.levels);
        }

        finishPhotos(); // no photo is read ahead past the last cell or a cancel

        if (!cancelled) {
            if (s.optComPos == 1)
                furniture->PRINT_Page_Commentaires(fc, page, noPageYet);
            // The indexes come after the walk because their lists are complete only then; a
            // cancelled job prints neither.
            furniture->PRINT_Index_Categories(fc, page, noPageYet, lstSortedFalse_Index);
            furniture->PRINT_Index_Noms(fc, page, noPageYet, lstOrdreAlpha);
            if (s.optComPos == 2)
                furniture->PRINT_Page_Commentaires(fc, page, noPageYet);
        }
        result.lastPage = page;
        result.nameIndex = lstOrdreAlpha;
        result.categoryIndex = lstSortedFalse_Index;
        if (printerFailed(result))
            return result;

        // While the printer takes the end of the document, the window answers, and
        // "Annuler" clicked meanwhile withdraws it.
        longWordAlertShown() = st.Alerte_Mots_Longs;
        st.Alerte_Hauteur_Libelles = false;
        // After a cancelled walk this flag is still set, and endDoc would take it as a wish to
        // withdraw the sheets already drawn. Cleared, it reports only a click made from now on.
        Annulation_Demandee() = false;
        canvas.setHandOver({windowTurn, [] { return Annulation_Demandee(); }});
        const bool ended = canvas.endDoc();
        canvas.setHandOver({});
        // Tested before the general failure, because a withdrawn document also makes endDoc return
        // false, and the user's own choice must not be shown as an error.
        if (!ended && canvas.withdrawn()) {
            wait.unload();
            result.outcome = PrintJobOutcome::Cancelled;
            return result;
        }
        if (!ended) {
            const QString failure = canvas.failure().isEmpty()
                ? QStringLiteral("L'impression sur %1 a échoué.").arg(canvas.deviceName())
                : canvas.failure();
            wait.unload();
            MsgBox(failure, vbExclamation, kTitle);
            result.outcome = PrintJobOutcome::Failed;
            result.error = failure;
            return result;
        }
        if (n >= 2) {
            wait.setValue(n);
            windowTurn();
            wait.setInfo(QStringLiteral("Fin de l'impression du visagerie"));
        }
        wait.unload();
        result.sheets = sheets;
        // A cancelled walk whose sheets were sent still reports their number, along with the
        // Cancelled outcome.
        result.outcome = cancelled ? PrintJobOutcome::Cancelled : PrintJobOutcome::Printed;
        // The persons printed without the photo their file could not give, named once the sheets
        // went to the printer.
        result.photosUnread = m_photosUnread.persons();
        // The persons whose labels were cut to their cell, named in the job's end box.
        result.labelsCut = m_labelsCut.persons();
        result.endReport = m_labelsCut.report(persons::cutLabelsLead(QStringLiteral("le visagerie imprimé les montre "
                                                                                    "coupés")));
        // Unread photos get a message of their own here, whereas cut labels are only handed back
        // in the result.
        if (!m_photosUnread.isEmpty())
            MsgBox(m_photosUnread.report(persons::unreadPhotosLead(QStringLiteral("le visagerie imprimé les montre "
                                                                                  "sans photo"))),
                   vbExclamation, kTitle);
        return result;
    } catch (const VbError &e) {
        // Both kinds of error only set the text here; the shared steps below drop the document,
        // close the window and show it.
        result.error = QStringLiteral("Erreur n°%1 : %2").arg(e.number()).arg(e.description());
    } catch (const std::bad_alloc &) {
        result.error = QStringLiteral("Erreur n°7 : Mémoire insuffisante");
    }
    m_photos.reset(); // the reads under way end here, without the window's events
    canvas.killDoc();
    wait.unload();
    MsgBox(result.error + kCrLf + QStringLiteral("dans la procédure ") + printProcedureName(s.optFormat)
               + QStringLiteral("."),
           vbCritical, QStringLiteral("OMBRIX - Erreur d'exécution"));
    result.outcome = PrintJobOutcome::Failed;
    return result;
}

} // namespace ombrix::printlayouts
