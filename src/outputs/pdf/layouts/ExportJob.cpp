/*
 * Runs one PDF export from the settings to the written file, and holds the services the layouts
 * share while placing persons. run checks the target, sets up the writer, margins and page plan,
 * lets the layout's placeEntries draw, then adds the index pages, writes the file and offers the
 * reader and the mailing. During placement the helpers collect the category index, the name index
 * and the bookmark lists, all keyed to pageCounter, so a page must be started before anything on
 * it is recorded. An exception thrown up to the end of the writing becomes a Failed result, with
 * step telling how far the run had come.
 */
#include "outputs/pdf/layouts/ExportJob.h"

#include "platform/jobs/ProgramJob.h"
#include "outputs/toolkit/PageSelection.h"
#include "outputs/pdf/dialog/PdfCreateChecks.h"
#include "outputs/pdf/layouts/PdfBoxes.h"
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/files/FileErrors.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/ProgressRefusal.h"
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/PrintText.h"

#include <QFileInfo>
#include <cmath>
#include <new>

namespace ombrix::pdflayouts {

using print::kSepList;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kNonClasses = QStringLiteral("<Non classés>");
} // namespace

// One flag for the whole process, so the long-word alert already given in one export can stay
// silent in the next. run copies it into labels before placing persons and back once the pages are
// done.
bool &longWordAlertShown()
{
    static bool shown = false;
    return shown;
}

void reportExportError(const QString &procedure, int step, int number, const QString &description,
                       const QString &fileNote)
{
    // These two numbers show no box; the job's result still carries the failure.
    if (number == 380 || number == 32755)
        return;
    QString text = QStringLiteral("Erreur d'exécution n°%1 dans la procédure %2 à la ligne %3")
                       .arg(number)
                       .arg(procedure)
                       .arg(step)
                   + kCrLf + QStringLiteral("Message d'erreur : ") + description;
    if (!fileNote.isEmpty())
        text += kCrLf + fileNote;
    MsgBox(text, vbCritical, QStringLiteral("OMBRIX - Erreur d'exécution"));
}

void openExportProgress(ProgressWindow &wait, int n)
{
    openCancellableProgress(wait, n, QStringLiteral("L'élaboration du fichier PDF va débuter ..."));
}

PdfJobResult nothingToExport(ProgressWindow &wait)
{
    wait.unload();
    MsgBox(QStringLiteral("Aucune donnée n'est exportable en fonction") + kCrLf
               + QStringLiteral("de vos filtres et conditions."),
           vbInformation, QStringLiteral("OMBRIX - création PDF"));
    PdfJobResult result;
    result.status = PdfJobResult::NothingToExport;
    return result;
}

// The settings and the persons are dereferenced here, so neither pointer may be null.
ExportJob::ExportJob(const PdfJobInput &input)
    : in(input), s(*input.settings), grid(*input.persons), index(*input.persons), categoryImages(input.doc)
{
    furniture = in.furniture;
}

ExportJob::~ExportJob() = default;

// A cancel can come from the progress window or from the label checks; either one counts.
bool ExportJob::cancelRequested() const
{
    return Annulation_Demandee() || labels.Annulation_Demandee;
}

void ExportJob::progress(int i, bool blank)
{
    ProgressWindow &w = frmWait();
    // The pace is made on the first call from n, so n must be set before. A step the pace skips
    // updates nothing and handles no window events.
    if (!m_pace)
        m_pace.emplace(n, w);
    if (!m_pace->step(i))
        return;
    if (n >= 2) {
        w.setValue(i + 1);
        w.setInfo(QStringLiteral("Elaboration du fichier PDF ...") + (blank ? QStringLiteral(" ") : QString())
                  + QStringLiteral("%1/%2").arg(i + 1).arg(n));
    }
    windowTurn();
}

// Called back while PDFEndDoc writes. Returning false stops the writing, and run then abandons the
// file.
bool ExportJob::photosWritten(int written, int photos)
{
    ProgressWindow &w = frmWait();
    if (!m_photoPace) {
        // written runs from 0 to photos, which makes photos + 1 steps, and still one step when
        // there are no photos.
        m_photoPace.emplace(photos + 1, w);
        if (photos > 0) {
            w.setBarVisible(photos >= 2);
            w.setRange(0, photos);
        }
    }
    if (m_photoPace->step(written)) {
        if (photos > 0) {
            w.setValue(written);
            w.setInfo(QStringLiteral("Ecriture des photos dans le fichier PDF ...%1/%2").arg(written).arg(photos));
        }
        windowTurn();
    }
    return !Annulation_Demandee();
}

// A negative result means the person is not in the grid; the user has then been told, and the
// callers leave the place empty. The progress window is hidden while the box is up.
int ExportJob::personRow(const OrderedEntry &e)
{
    const int row = index.rowOf(e.row);
    if (row < 0) {
        frmWait().hide();
        MsgBox(QStringLiteral("La personne dénommée ") + e.key + QStringLiteral(" ne fait pas partie de la base de données."),
               vbInformation);
        frmWait().show();
    }
    return row;
}

// Adds an entry only when the value differs from the last one: A, A, B gives two entries, each
// with the page where its run begins. It must follow startPagePublishing, or the page number would
// be that of the page before.
void ExportJob::indexCategory(const QString &level1)
{
    if (level1 != lastLevel1) {
        lstSortedFalse_Index.append(level1 + kSepList + QString::number(pageCounter));
        lastLevel1 = level1;
    }
}

void ExportJob::startPagePublishing()
{
    // Pages left out of the selection are counted too, so page numbers stay those of the whole
    // board. With only pages 2 and 4 chosen and no page published before, page 2 takes the page
    // already at hand and page 4 calls PDFNewPage.
    ++pageCounter;
    published = fc.published(pageCounter);
    if (published) {
        if (firstPage)
            firstPage = false;
        else
            pdf->PDFNewPage();
    }
    clearPageLists();
}

void ExportJob::clearPageLists()
{
    // The three lists run in parallel, one item per cell, and must be filled and cleared together.
    pageBookmarkNames.clear();
    pageCategories.clear();
    pageYs.clear();
}

void ExportJob::pageBookmarks()
{
    if (published)
        PDF_FinPage_Signets(*pdf, level1Column, pageCategories, pageBookmarkNames, pageYs);
}

void ExportJob::addPageCell(const PersonTexts &t, const QString &level1, double y, bool keepNbsp)
{
    pageBookmarkNames.append(keepNbsp ? print::trimBlanks(t.display) : t.bookmark);
    pageCategories.append(level1.isEmpty() ? kNonClasses : level1);
    pageYs.append(y);
}

// Records the person in the indexes and bookmark lists before drawing. The change in blocksCut
// across draw is what ties a cut label to this person.
void ExportJob::placePerson(int row, const OrderedEntry &e, const QString &level1, double y, bool keepNbsp,
                            const std::function<void(const PersonTexts &)> &draw)
{
    const PersonTexts t = textsOf(row, e.valueIndex);
    lstOrdreAlpha.append(nameIndexEntry(t, pageCounter));
    addPageCell(t, level1, y, keepNbsp);
    const int cutBefore = labels.blocksCut;
    draw(t);
    labelsCut.note(t, row, cutBefore, labels.blocksCut);
}

PersonTexts ExportJob::textsOf(int row, int valueIndex) const
{
    PersonTexts t = personTexts(s, grid, row, valueIndex, in.names, in.particleIndexKey);
    unshowable.note(t, row);
    return t;
}

PhotoSize ExportJob::cellPhoto(int row, const PersonTexts &t)
{
    const PhotoSize photo = measurePhoto(grid.TextMatrix(row, 4).trimmed());
    // A photo left out is reported only when its page goes into the file.
    if (photo.leftOut() && published)
        photosLeftOut.note(t, row);
    return photo;
}

// Blank text leaves y as it is. With fit, the text is first fitted to the height; without it, the
// text goes to PDF_Verif_Libelles unfitted.
void ExportJob::writeLabel(const QString &text, int size, int style, double width, double height, double x, double &y,
                           bool fit)
{
    if (print::trimBlanks(text).isEmpty())
        return;
    QString fitted = fit ? fitPdfLabelBlock(*pdf, labels, size, style, 0, width, text, height) : text;
    PDF_Verif_Libelles(*pdf, labels, size, style, text, fitted, 0, width, height, x, y);
}

// step is set ahead of each stage and ends up as the line number in the error box, so a new stage
// needs its own value. Early outcomes return from inside the try block and skip the error branch
// after it.
PdfJobResult ExportJob::run()
{
    PdfJobResult result;
    ProgressWindow &wait = frmWait();
    n = int(in.entries.size());
    try {
        step = 1;
        target = boardTarget(s.dibPDF, s.txtNamePDF);
        // A folder of that name (made since the dialog asked) is told, and nothing is written.
        if (pdfdialog::pdfTargetEntry(target.path) == pdfdialog::PdfTargetEntry::Folder) {
            wait.unload();
            pdfdialog::tellPdfTargetFolder(target.path);
            result.status = PdfJobResult::Abandoned;
            return result;
        }
        step = 2;
        // The work files a killed job left in that folder (where the file system names them) go.
        FileErrors::removeStaleWorkFiles(QFileInfo(target.path).absolutePath());
        if (!waitForFreeFile(target.path, target.name)) {
            wait.unload();
            result.status = PdfJobResult::Abandoned;
            return result;
        }
        step = 3;
        pdf = std::make_unique<ZeltPDF>();
        pdf->setTeller(pdfNoticeBoxes([] { frmWait().hide(); }, [] { frmWait().show(); }));
        pdf->PDFTitle(QStringLiteral("OMBRIX - ") + target.name);
        pdf->PDFFileName(target.path);
        pdf->PDFAuthor(in.author);
        step = 4;
        pdf->PDFLoadAfm(in.fontsFolder);
        step = 5;
        pdf->PDFSetUnit(0);
        pdf->PDFSetLayoutMode(s.optShell == 0 ? 0 : 3);
        // Another format position leaves the writer's page format untouched.
        if (s.cboFormat >= 0 && s.cboFormat <= 7)
            pdf->PDFFormatPage(s.cboFormat);
        pdf->PDFOrientation(s.portrait() ? 1 : 0);
        pdf->PDFUseOutlines(true);
        pdf->PDFView(true);
        step = 6;
        pdf->PDFBeginDoc();
        fontName = pdfdialog::fontList().value(s.cboFontSel);
        // Times-Roman is the name this typeface has among the standard PDF fonts.
        if (fontName.toLower() == u"times new roman")
            fontName = QStringLiteral("Times-Roman");
        step = 7;
        labels.fontPosition = s.cboFontSel;
        labels.alignPosition = s.cboAlign[1];
        labels.orderedPersonCount = n;
        labels.hideProgress = [] { frmWait().hide(); };
        labels.showProgress = [] { frmWait().show(); };
        labels.tell = pdfLabelBox;
        PDF_Police_Choisie(*pdf, s.cboFontSel, firstFontSize(), 0);
        pdf->PDFSetTextColor(0);
        W = roundEven(pdf->PDFGetPageWidth());
        H = roundEven(pdf->PDFGetPageHeight());
        step = 8;
        // The margin settings are, in order, left, right, top, bottom, the gap between rows and
        // the gap between columns; k turns them into page units.
        const double k = mmFactor();
        L = s.vsbMarge[0] * k;
        R = s.vsbMarge[1] * k;
        T = s.vsbMarge[2] * k;
        B = s.vsbMarge[3] * k;
        Sv = s.vsbMarge[4] * k;
        Sh = s.vsbMarge[5] * k;
        // Held to 1..12, so the layouts can divide by them: a setting of 0 gives 1, and 15 gives
        // 12.
        across = qBound(1, s.vsbNbrPicPDF[0], 12);
        down = qBound(1, s.vsbNbrPicPDF[1], 12);
        p1 = s.cboTri[0];
        p2 = s.cboTri[1];
        groups1 = print::sortLevelGroups(p1);
        groups2 = print::sortLevelGroups(p2);
        // No first sort gives -1; positions 1 to 5 move down by one and later ones stay, so 3
        // gives 2 and 6 gives 6.
        level1Column = p1 <= 0 ? -1 : (p1 <= 5 ? p1 - 1 : p1);
        // Comes after the page size, margins and counts, which a layout uses here to work out its
        // columns.
        prepare();

        // Nothing to export: the message, and no file replaces an older one.
        if (n == 0) {
            pdf.reset();
            return nothingToExport(wait);
        }

        // No earlier "Annuler" counts; one clicked from the moment the window shows is the user's,
        // seen by the first person.
        labels.Annulation_Demandee = false;
        Annulation_Demandee() = false;
        openExportProgress(wait, n);
        windowTurn();

        // Made after prepare, so planAcross and planDown may return values set there.
        plan = print::planPages(print::planSettingsOf(s), in.entries, planAcross(), planDown());
        result.plannedPages = plan.totalPages;
        // fc only borrows the writer, the settings, the labels and the plan. Every furniture call
        // must therefore come before pdf is reset.
        fc.pdf = pdf.get();
        fc.s = &s;
        fc.labels = &labels;
        fc.doc = in.doc;
        fc.categoryImages = &categoryImages;
        fc.fontName = fontName;
        fc.pageDims = QSize(int(W), int(H));
        fc.allPages = s.optPages == 0;
        fc.parity = s.cboPagesPaires;
        if (!fc.allPages)
            fc.pageList = buildPageList(s.txtPages);
        fc.total = plan.totalPages;
        fc.top = T;
        fc.bottom = B;
        fc.left = L;
        fc.right = R;
        fc.vspace = Sv;
        fc.entries = in.entries;
        fc.plan = &plan;
        fc.firstPage = &firstPage;
        pageCounter = 0;
        labels.Alerte_Hauteur_Libelles = false;
        labels.Alerte_Mots_Longs = clearsLongWordAlert() ? false : longWordAlertShown();

        firstPage = true;
        furniture->PDF_Page_Garde(fc, pageCounter, firstPage);
        // The comment pages go before the persons for 0, right after them for 1, and after both
        // indexes for 2.
        if (s.optComPos == 0)
            furniture->PDF_Page_Commentaires(fc, pageCounter, firstPage);

        // Fills the two index lists and moves pageCounter on, so the index pages can only follow
        // it.
        placeEntries();
        // Taken before the end pages, so it is the last page of the persons and not of the file.
        result.lastPage = pageCounter;
        result.cancelled = cancelled;
        // A cancel of the persons is seen: the end pages and the file follow. Annuler pressed from
        // now on stops the writing of the photos, and with it the file.
        Annulation_Demandee() = false;

        if (s.optComPos == 1)
            furniture->PDF_Page_Commentaires(fc, pageCounter, firstPage);
        furniture->PDF_Index_Categories(fc, pageCounter, lstSortedFalse_Index);
        furniture->PDF_Index_Noms(fc, pageCounter, lstOrdreAlpha);
        if (s.optComPos == 2)
            furniture->PDF_Page_Commentaires(fc, pageCounter, firstPage);

        longWordAlertShown() = labels.Alerte_Mots_Longs;
        // The end of the document: the photos copied a megabyte at a time, the waits for the disk
        // on a worker; the window's bar, text and events between the units and during the waits.
        if (!pdf->PDFEndDoc([this] { return photosWritten(pdf->photosWritten(), pdf->imageCount()); })) {
            // Annuler while the photos were written: no file, an older one kept whole.
            pdf.reset();
            wait.unload();
            MsgBox(QStringLiteral("La création du fichier PDF a été annulée : le fichier ")
                       + QFileInfo(target.path).fileName() + QStringLiteral(" n'a pas été écrit."),
                   vbInformation, QStringLiteral("OMBRIX - Création PDF"));
            result.status = PdfJobResult::Abandoned;
            result.cancelled = true;
            return result;
        }
        // Releases the writer before the file is handed to the reader or the mail.
        pdf.reset();
        windowTurn();
        result.files.append(target.path);
        result.status = PdfJobResult::Written;
    } catch (const VbError &e) {
        result.errorNumber = e.number();
        result.errorText = e.description();
    } catch (const std::bad_alloc &) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one.
        result.errorNumber = 7;
        result.errorText = QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception &e) {
        result.errorNumber = 51;
        result.errorText = errorDescription(e);
    }
    if (result.status != PdfJobResult::Written) {
        // The writer's temporary file goes with it: nothing is left at the target path.
        pdf.reset();
        wait.unload();
        result.status = PdfJobResult::Failed;
        // Looked at after the writer is gone, so a file found here is taken for an older one, and
        // the message says it was not replaced.
        const bool kept = QFileInfo::exists(target.path);
        reportExportError(procedure(), step, result.errorNumber, result.errorText,
                          kept ? QStringLiteral("Le fichier ") + target.path
                                     + QStringLiteral(" n'a pas été remplacé.")
                               : QStringLiteral("Le fichier ") + target.path + QStringLiteral(" n'a pas été créé."));
        return result;
    }

    // Only a written file gets these reports on persons with text that cannot be shown, photos
    // left out or labels cut.
    result.unshowablePersons = unshowable.persons();
    result.photosLeftOut = photosLeftOut.persons();
    result.labelsCut = labelsCut.persons();
    result.endReport = namedPersonsReport(unshowable, photosLeftOut, labelsCut.report(QStringLiteral("le PDF les montre coupés")));

    if (s.chkShell == 1 && in.openInReader) {
        wait.setInfo(QStringLiteral("Ouverture du fichier PDF ..."));
        in.openInReader(target.name);
    }
    wait.unload();
    // Refusing the mailing returns the same result, since the file is already written.
    if (s.chkSendEmail == 1 && in.sendMail) {
        if (MsgBox(QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"), vbQuestion | vbYesNo | vbDefaultButton2,
                   QStringLiteral("OMBRIX - Diffusion du visagerie"))
            != vbYes)
            return result;
        // The progress window has the focus while the messages go, and a key it refuses is answered.
        const ProgressRefusal refusal(mail::sendingRefusalWords());
        if (n >= 2) {
            wait.setRange(1, n);
            wait.setValue(1);
            wait.setInfo(QStringLiteral("Envoi par email du visagerie ...1/%1").arg(n));
            wait.setBarVisible(true);
            wait.show();
        }
        // sendMail sets stop to end the loop early; the closing summary of the tally is then left
        // out.
        bool stop = false;
        mail::MailTally tally;
        for (int i = 0; i < n && !stop; ++i) {
            if (n >= 2) {
                wait.setInfo(QStringLiteral("Envoi par email du visagerie ...%1/%2").arg(i + 1).arg(n));
                wait.setValue(i + 1);
            }
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            // Uses the index directly instead of personRow, so a missing person, already announced
            // during placement, is passed over without a second box.
            const int row = index.rowOf(e.row);
            if (row >= 0)
                in.sendMail(row, QStringList{target.path}, stop, tally);
        }
        wait.unload();
        if (!stop)
            mail::showSendingEnd(tally);
    }
    return result;
}

} // namespace ombrix::pdflayouts
