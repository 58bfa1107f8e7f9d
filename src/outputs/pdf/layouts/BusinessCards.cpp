// Business cards: one small PDF file per entry of the ordered list, each holding one card with the
// person's photo, name, chosen fields and an optional header band; each card can be e-mailed to its
// own person right after it is written.
#include "outputs/pdf/layouts/Layouts.h"

#include "core/routines/BlockCut.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/layouts/PdfBoxes.h"
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/desktop/PdfReader.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/toolkit/CategoryImageIndex.h"
#include "outputs/pdf/layouts/CardBand.h"
#include "outputs/pdf/layouts/CardFiles.h"
#include "outputs/pdf/layouts/ExportJob.h"
#include "outputs/pdf/layouts/PersonTexts.h"
#include "outputs/pdf/layouts/UnshowableNames.h"
#include "outputs/pdf/layouts/PhotoSize.h"
#include "platform/files/FileErrors.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/files/SafeFileBatch.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"
#include "platform/files/WrittenFiles.h"
#include "outputs/toolkit/PrintText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVector>

#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace ombrix::pdflayouts {

namespace {

class CardJob {
public:
    explicit CardJob(const PdfJobInput &input)
        : in(input), s(*input.settings), grid(*input.persons), index(grid), images(input.doc)
    {
    }

    PdfJobResult run();

private:
    // Writes the card; `beforeEnd` runs once it is laid out, before its end writes the photos. A card
    // whose last writes are still under way as it ends (`later`: a photo of megabytes) is given back,
    // to be handed to the batch (`ZeltPDF::PDFHandOver`) while the next card is laid out; null
    // otherwise (the card is in the batch already).
    std::unique_ptr<ZeltPDF> writeCard(int row, const OrderedEntry &e, const QString &path, const QString &base,
                                       bool later, const std::function<void()> &beforeEnd);
    // Puts the cards written so far in place: flushed to disk together and renamed, the window's
    // events running meanwhile. A card that could not be put in place leaves the old card of that
    // name whole, and is told through `result` unless an error is told already.
    void putCardsInPlace(PdfJobResult &result, QString &current);
    // Lists the cards put in place in the folder's record, with the earlier cards still unchanged.
    static void noteCards(WrittenFiles &record, const QStringList &written, const QList<SafeFileBatch::Placed> &placed);
    // The window's turn as a card begins, while it ends and while the cards go in place, every
    // 50 ms (redrawn for every card, the window cost more than a card of a small photo): the bar
    // and the text brought to the card under way, then the window's events, so that a click on
    // "Annuler" is heard while the text names the card under way, the last one written.
    void betweenUnits();

    const PdfJobInput &in;
    const pdfdialog::PdfExportSettings &s;
    const FlexGridModel &grid;
    OutputRowIndex index;
    print::CategoryImageIndex images;
    PdfLabelJob labels;
    double ML = 0, MR = 0, MT = 0, MB = 0;
    int marker = 0;
    UnshowableNames unshowable;
    LeftOutPhotos photosLeftOut; // cards left without the photo file they name
    CutLabels labelsCut;         // cards whose labels were cut to the card
    // The files other programs hold open, walked once for all the cards (and only when a card
    // replaces an existing file).
    OpenFiles openFiles;
    // The cards written and not yet in place: an old card stays whole until its new one is complete.
    SafeFileBatch cards;
    QElapsedTimer m_events; // since the window's events last ran between units
    int m_cards = 0;        // the cards of the job
    int m_card = -1;        // the card under way (from 0)
    int m_cardShown = -1;   // the card the bar and the text show
};

std::unique_ptr<ZeltPDF> CardJob::writeCard(int row, const OrderedEntry &e, const QString &path, const QString &base,
                                            bool later, const std::function<void()> &beforeEnd)
{
    // The writer is large: it lives on the heap, not on the stack.
    auto writer = std::make_unique<ZeltPDF>();
    ZeltPDF &pdf = *writer;
    pdf.setTeller(pdfNoticeBoxes([] { frmWait().hide(); }, [] { frmWait().show(); }));
    pdf.setCommitBatch(&cards);
    pdf.setHandOverLater(later);
    pdf.PDFTitle(QStringLiteral("OMBRIX - ") + base);
    pdf.PDFFileName(path);
    pdf.PDFAuthor(in.author);
    // Which program made it, for the reader; the folder's record, not this, tells a later run its cards.
    pdf.PDFCreator(cardMark());
    pdf.PDFLoadAfm(in.fontsFolder);
    pdf.PDFSetLayoutMode(s.optShell == 0 ? 0 : 3);
    pdf.PDFFormatPage(8);
    pdf.PDFOrientation(s.portrait() ? 1 : 0);
    pdf.PDFSetUnit(0);
    pdf.PDFUseOutlines(false);
    pdf.PDFView(true);
    pdf.PDFBeginDoc();
    pdf.PDFSetTextColor(0);
    PDF_Police_Choisie(pdf, s.cboFontSel, 8, 0);
    const double PW0 = roundEven(pdf.PDFGetPageWidth());
    const double PH0 = roundEven(pdf.PDFGetPageHeight());

    // Geometry: an inner area too narrow for anything keeps 10 points, like its height.
    const double W = std::max(PW0 - ML - MR, 10.0);
    const double H = std::max(PH0 - MT - MB, 10.0);
    const double P = s.tauxPhoto();
    const double TW = (1 - P / 100) * W;
    const double PC = W - TW;
    const bool photoRight = s.optFormat == 6;
    const double textOffset = photoRight ? 0 : PC;
    const double photoOffset = photoRight ? TW : 0;
    const double K = s.chkEntete != 0 ? 0.2 * H : 0;
    const double Lb = H - K;
    const int S = s.fontPoints(1);

    const PersonTexts t = personTexts(s, grid, row, e.valueIndex, in.names, in.particleIndexKey);
    unshowable.note(t, row);

    const QString photoPath = grid.TextMatrix(row, 4).trimmed();
    const PhotoSize photo = measurePhoto(photoPath);
    if (photo.leftOut())
        photosLeftOut.note(t, row);
    if (photo.present && photo.drawable) {
        FittedPhoto f = fitPhoto(photo, PC, Lb, 1e300);
        const double room = PH0 - MT - MB;
        if (room < f.h && room > 0) {
            f.h = roundEven(room);
            f.w = roundEven(photo.width * f.h / photo.height);
        }
        const double py = roundEven(photoTop(s.cboAlign[0], MT + K, Lb, f.h));
        pdf.PDFImage(photoPath, ML + photoOffset + (PC - f.w) / 2, py, f.w, f.h, photoLink(s, grid, row));
    }

    pdf.PDFSetTextColor(colourNumber(s.picColor[1]));
    double y = MT + K;
    const double x = ML + textOffset;
    double nameHeight = 0;
    const int cutBefore = labels.blocksCut;
    const bool fields = s.chkSousLabel == 1 && !print::trimBlanks(t.fieldLines).isEmpty();
    const double nameRoom = fields ? roomBefore(Lb, pdfValuesFloor(pdf, labels, 0, t.fieldLines)) : Lb;
    for (const QString &block : t.nameBlocks) {
        const double start = y;
        if (!print::trimBlanks(block).isEmpty()) {
            QString fitted = fitPdfLabelBlock(pdf, labels, S + 1, 2, 0, TW - 1, block, nameRoom);
            PDF_Verif_Libelles(pdf, labels, S + 1, 2, block, fitted, 0, TW - 1, nameRoom, x, y);
        }
        nameHeight = y - start;
    }
    if (s.chkSousLabel == 1 && !print::trimBlanks(t.fieldLines).isEmpty()) {
        QString fitted = s.chkOption[3] == 1 ? fitPdfLabelBlock(pdf, labels, S, 0, 0, TW - 1, t.fieldLines, Lb - nameHeight) : t.fieldLines;
        PDF_Verif_Libelles(pdf, labels, S, 0, t.fieldLines, fitted, 0, TW - 1, Lb - nameHeight, x, y);
    }
    labelsCut.note(t, row, cutBefore, labels.blocksCut);

    if (K > 0) {
        CardBand band{pdf, labels, s, images};
        band.draw(ML, MT, W, K, e.levels[0], false);
    }

    if (s.chkOption[4] == 1) {
        pdf.PDFSetLineColor(colourNumber(s.picColor[2]));
        pdf.PDFSetFill(true);
        pdf.PDFSetLineStyle(0);
        pdf.PDFSetDrawMode(0);
        pdf.PDFSetLineWidth(1);
        pdf.PDFDrawRectangle(roundEven(ML), roundEven(MT), W, H);
    }
    beforeEnd();
    // The end of the card, the window's events meanwhile: complete, the card joins the cards to put
    // in place, and the older cards are waited for on the disk while too many bytes wait.
    pdf.PDFEndDoc([this] {
        betweenUnits();
        return true;
    });
    if (!pdf.handOverPending())
        writer.reset();
    return writer;
}

void CardJob::noteCards(WrittenFiles &record, const QStringList &written, const QList<SafeFileBatch::Placed> &placed)
{
    const QByteArray before = record.bytes();
    // Each card put in place is noted with the checksum of the bytes written (summed as they were
    // written: a job of thousands of cards reads none of them back); a card without one is read.
    QHash<QString, const SafeFileBatch::Placed *> sums;
    for (const SafeFileBatch::Placed &p : placed)
        if (!p.checksum.isEmpty())
            sums.insert(QFileInfo(p.path).fileName(), &p); // every card is in the one folder
    QSet<QString> noted;
    for (const QString &path : written) {
        const QString name = QFileInfo(path).fileName();
        if (const SafeFileBatch::Placed *p = sums.value(name))
            record.note(name, p->size, p->checksum, p->identity);
        else if (!record.noteAsOnDisk(name))
            continue;
        noted.insert(name);
    }
    // An earlier card the user removed or changed since is no longer listed.
    for (const QString &name : record.listed())
        if (!noted.contains(name) && !record.holds(name))
            record.forget(name);
    // Written only when it changed (a run that wrote no card leaves no file); a record that cannot
    // be written costs a question at the next run, never a card.
    if (record.bytes() != before)
        runAside([&record] { return record.save(); }, windowTurn); // its flush waits for the disk
}

void CardJob::betweenUnits()
{
    ProgressWindow &wait = frmWait();
    if (wait.pacesUpdates() && m_events.isValid() && m_events.elapsed() < ProgressPacer::kIntervalMs)
        return;
    if (m_cards >= 2 && m_card >= 0 && m_card != m_cardShown) {
        wait.setValue(m_card + 1);
        wait.setInfo(QStringLiteral("Elaboration du fichier PDF ...%1/%2").arg(m_card + 1).arg(m_cards));
        m_cardShown = m_card;
    }
    windowTurn();
    m_events.start();
}

void CardJob::putCardsInPlace(PdfJobResult &result, QString &current)
{
    const int before = cards.failures().size();
    cards.commit([this] { betweenUnits(); });
    const QList<SafeFileBatch::Failure> failed = cards.failures().mid(before);
    for (const SafeFileBatch::Failure &f : failed)
        result.files.removeAll(f.path);
    if (failed.isEmpty() || result.status == PdfJobResult::Failed)
        return;
    result.status = PdfJobResult::Failed;
    result.errorNumber = FileErrors::vbErrorNumber(failed[0].error);
    result.errorText = FileErrors::cannotWrite(failed[0].path, failed[0].error);
    current = failed[0].path;
}

PdfJobResult CardJob::run()
{
    PdfJobResult result;
    ProgressWindow &wait = frmWait();
    const int n = int(in.entries.size());
    const double k = 2.835;
    ML = s.vsbMarge[0] * k;
    if (ML == 0)
        ML = 0.01;
    MR = s.vsbMarge[1] * k;
    MT = s.vsbMarge[2] * k;
    MB = s.vsbMarge[3] * k;

    if (n == 0)
        return nothingToExport(wait);
    bool mail = false;
    if (s.chkSendEmail == 1 && in.sendMail)
        mail = MsgBox(QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"), vbQuestion | vbYesNo | vbDefaultButton2,
                      QStringLiteral("Ombrix - Diffusion du visagerie"))
               == vbYes;

    QString folder = s.dibPDF;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    // Every card is named before the first is written, so that a number given to a second person
    // of a name never lands on another person's own name; the files of those names that are not
    // the program's cards are asked about once for the run.
    QVector<int> rows(n, -1);
    QStringList bases(n);
    {
        CardNames cardNames;
        for (int i = 0; i < n; ++i) {
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            rows[i] = index.rowOf(e.row);
            if (rows[i] >= 0) {
                bases[i] = cardFileBase(grid.TextMatrix(rows[i], 0), grid.TextMatrix(rows[i], 1));
                cardNames.reserve(bases[i]);
            }
        }
        for (int i = 0; i < n; ++i)
            if (rows[i] >= 0)
                bases[i] = cardNames.baseOf(rows[i], bases[i]);
    }
    // What has the cards' names before the run: the program's own cards (its record lists them,
    // unchanged) are replaced as any card is; files it did not write and links are asked about once
    // for the run; a folder keeps its name, and its card is told and left out.
    WrittenFiles record(QDir::cleanPath(folder), kCardRecord);
    record.load();
    QSet<QString> present; // the card names something had before the run
    QStringList foreign, folders;
    {
        QStringList paths;
        QSet<QString> listed;
        for (int i = 0; i < n; ++i)
            if (rows[i] >= 0) {
                const QString path = folder + bases[i] + QStringLiteral(".pdf");
                if (!listed.contains(path)) {
                    listed.insert(path);
                    paths.append(path);
                }
            }
        // The earlier cards are read to be known as the program's (megabytes each for camera
        // photos): aside, the window answering.
        const std::vector<CardPlace> places =
            runAside([&record, paths] { return cardPlaces(record, paths); }, windowTurn);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const CardPlace place = places[size_t(i)];
            if (place == CardPlace::Free)
                continue;
            present.insert(paths[i]);
            if (place == CardPlace::Foreign)
                foreign.append(paths[i]);
            else if (place == CardPlace::Folder)
                folders.append(paths[i]);
        }
    }
    tellCardFolders(folders);
    QSet<QString> keep(folders.cbegin(), folders.cend()); // left as they are: their cards are not written
    if (!replaceForeignFiles(foreign))
        keep.unite(QSet<QString>(foreign.cbegin(), foreign.cend()));

    openExportProgress(wait, n);
    Annulation_Demandee() = false;
    labels.fontPosition = s.cboFontSel;
    labels.alignPosition = s.cboAlign[1];
    labels.orderedPersonCount = n;
    labels.tell = pdfLabelBox;
    labels.Alerte_Mots_Longs = longWordAlertShown();
    labels.hideProgress = [] { frmWait().hide(); };
    labels.showProgress = [] { frmWait().show(); };

    // The work files a killed job left in that folder (where the file system names them) go.
    FileErrors::removeStaleWorkFiles(folder);
    bool stop = false;
    mail::MailTally tally;
    QString firstBase;
    QString current;
    QSet<QString> listedFiles; // result.files, looked up for every card
    // A card is listed once it is in the batch.
    const auto listCard = [&](const QString &path, const QString &base) {
        if (!listedFiles.contains(path)) {
            listedFiles.insert(path);
            result.files.append(path);
        }
        if (firstBase.isEmpty())
            firstBase = base;
    };
    // The card before, its last writes ended on its writer's worker while this card was laid out,
    // is handed to the batch. A write that failed names it: it is the card under way of the error.
    std::unique_ptr<ZeltPDF> pending;
    QString pendingPath, pendingBase;
    const auto handOver = [&] {
        if (!pending)
            return;
        const std::unique_ptr<ZeltPDF> pdf = std::move(pending);
        const QString under = std::exchange(current, pendingPath);
        pdf->PDFHandOver([this] {
            betweenUnits();
            return true;
        });
        current = under;
        listCard(pendingPath, pendingBase);
    };
    m_cards = n;
    result.status = PdfJobResult::Written;
    try {
        for (int i = 0; i < n; ++i) {
            m_card = i;
            betweenUnits();
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            const int row = rows[i];
            if (row < 0) {
                wait.hide();
                MsgBox(QStringLiteral("La personne dénommée ") + e.key
                           + QStringLiteral(" ne fait pas partie de la base de données."),
                       vbInformation);
                wait.show();
                continue;
            }
            const QString &base = bases[i];
            const QString path = folder + base + QStringLiteral(".pdf");
            // A file of another program keeps its place when the user said so; one that came
            // during the run was never asked about, and stays too.
            if (keep.contains(path) || (!present.contains(path) && cardPlace(record, path) != CardPlace::Free))
                continue;
            if (!waitForFreeFile(path, base, &openFiles)) {
                result.status = result.files.isEmpty() ? PdfJobResult::Abandoned : PdfJobResult::Written;
                break;
            }
            current = path;
            // Cards sent by e-mail go in place one by one: no card is left under way.
            std::unique_ptr<ZeltPDF> ended = writeCard(row, e, path, base, !mail, handOver);
            current.clear();
            if (ended) {
                pending = std::move(ended);
                pendingPath = path;
                pendingBase = base;
            } else {
                listCard(path, base);
            }
            if (mail && !stop) {
                // The card goes in place before it is sent.
                putCardsInPlace(result, current);
                if (result.status == PdfJobResult::Failed)
                    break;
                marker = 1;
                in.sendMail(row, QStringList{path}, stop, tally);
                marker = 2;
                wait.show(); // as the sending left it
            }
            if (Annulation_Demandee() || labels.Annulation_Demandee) {
                result.cancelled = true;
                break;
            }
        }
        handOver();
    } catch (const VbError &err) {
        result.errorNumber = err.number();
        result.errorText = err.description();
        result.status = PdfJobResult::Failed;
    } catch (const std::bad_alloc &) {
        result.errorNumber = 7;
        result.errorText = QStringLiteral("Mémoire insuffisante");
        result.status = PdfJobResult::Failed;
    }
    // A card whose last writes were under way when the next one failed is whole: it joins the
    // others, unless its own writes failed too (then its old file stays, the first error told).
    if (pending) {
        const QString under = current;
        try {
            handOver();
        } catch (const VbError &) {
        } catch (const std::bad_alloc &) {
        }
        current = under;
    }
    // The cards written whole go in place, after a cancel or an error too, and the record lists them.
    putCardsInPlace(result, current);
    noteCards(record, result.files, cards.placed());
    if (result.status == PdfJobResult::Failed) {
        wait.unload();
        reportExportError(QStringLiteral("PDF_Export_Modele_Carte"), marker, result.errorNumber, result.errorText,
                          current.isEmpty() ? QString()
                                            : QStringLiteral("Le fichier ") + current
                                                  + QStringLiteral(" n'a pas été écrit."));
        return result;
    }
    longWordAlertShown() = labels.Alerte_Mots_Longs;
    windowTurn();
    result.unshowablePersons = unshowable.persons();
    result.photosLeftOut = photosLeftOut.persons();
    result.labelsCut = labelsCut.persons();
    result.endReport = namedPersonsReport(unshowable, photosLeftOut, labelsCut.report(QStringLiteral("leurs cartes les "
                                                                                                     "montrent coupés")));
    // The first card written whole opens, after the last card or an "Annuler" alike.
    if (s.chkShell == 1 && in.openInReader && !firstBase.isEmpty())
        in.openInReader(firstBase);
    wait.unload();
    if (mail && !stop)
        mail::showSendingEnd(tally);
    return result;
}

} // namespace

PdfJobResult PDF_Export_Modele_Carte(const PdfJobInput &in)
{
    CardJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
