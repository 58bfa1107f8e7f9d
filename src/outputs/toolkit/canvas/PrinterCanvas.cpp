/*
 * Draws a document through one QPainter on a QPrinter, bound either to a print queue or to a PDF
 * file. The painter starts at the first call of `activePainter`, so resolution, paper and the
 * other settings come before any drawing. A queue's document is drawn into a spool file that
 * `endDoc` submits and follows; a PDF is drawn into a temporary file that `endDoc` renames over
 * the target. `killDoc` drops either one. A failure is kept in `m_failed` and `m_error`, and makes
 * `endDoc` return false.
 */
#include "outputs/toolkit/canvas/PrinterCanvas.h"

#include "platform/files/FileErrors.h"
#include "outputs/toolkit/PaperSizes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

namespace ombrix::print {

PrinterCanvas::PrinterCanvas(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

PrinterCanvas::~PrinterCanvas()
{
    // A canvas destroyed before `endDoc` abandons its document instead of finishing it.
    if (m_painter.isActive())
        killDoc();
}

QStringList PrinterCanvas::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

bool PrinterCanvas::printerInstalled()
{
    return !installedPrinters().isEmpty();
}

QString PrinterCanvas::noPrinterMessage()
{
    return QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur.\r\n"
                          "Installez une imprimante pour pouvoir imprimer.");
}

std::unique_ptr<PrinterCanvas> PrinterCanvas::forPrinter(const QString &printerName, QString *error)
{
    if (!printerInstalled()) {
        if (error)
            *error = noPrinterMessage();
        return nullptr;
    }
    // Only an empty name falls back, to the system's default printer and then to the first one
    // listed. A name that is not found is an error, so a print never moves silently to another
    // device.
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull() && printerName.isEmpty()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("L'imprimante %1 n'est pas installée.").arg(printerName);
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setFullPage(false);
    std::unique_ptr<PrinterCanvas> canvas(new PrinterCanvas(std::move(printer)));
    // Must be set before the call below, which does nothing without it.
    canvas->m_printerMargins = true;
    canvas->useDeviceMargins();
    return canvas;
}

std::unique_ptr<PrinterCanvas> PrinterCanvas::forPdfFile(const QString &path, int paperCode)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly because the file name ends in ".part", from which Qt would not choose PDF.
    printer->setOutputFormat(QPrinter::PdfFormat);
    const QFileInfo target(path);
    // "/out/plan.pdf" is drawn as "/out/.plan.pdf.part". Staying in the same folder keeps both
    // names on one file system, which the rename in `endDoc` needs.
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    printer->setOutputFileName(temporary);
    printer->setFullPage(false);
    std::unique_ptr<PrinterCanvas> canvas(new PrinterCanvas(std::move(printer)));
    canvas->m_pdfTarget = target.absoluteFilePath();
    // A code without a size in the table, or one the printer does not take, is replaced by code 9.
    if (!canvas->setPaperCode(paperCode))
        canvas->setPaperCode(9);
    canvas->m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return canvas;
}

QString PrinterCanvas::deviceName() const
{
    return m_pdfTarget.isEmpty() ? m_printer->printerName() : m_pdfTarget;
}

double PrinterCanvas::resolution() const
{
    return m_printer->resolution();
}

int PrinterCanvas::paperCode() const
{
    // Qt's Windows paper number serves as the table code; a number for which the table has no size
    // gives 0.
    const int id = m_printer->pageLayout().pageSize().windowsId();
    return paperFormat(id).hasSize() ? id : 0;
}

bool PrinterCanvas::setPaperCode(int code)
{
    const PaperFormat f = paperFormat(code);
    if (!f.hasSize())
        return false;
    // The fuzzy match lets Qt recognise a standard size despite small rounding differences, and
    // `jobOptions` later sends that size's key as the "media" value.
    const QPageSize size(QSizeF(f.widthMm, f.heightMm), QPageSize::Millimeter, f.label, QPageSize::FuzzyMatch);
    const bool done = m_printer->setPageSize(size);
    // The minimum margins depend on the paper, so they are read again after each change.
    useDeviceMargins();
    return done;
}

void PrinterCanvas::useDeviceMargins()
{
    // The printable area of a printer is its own: the page's margins are the device's minimum
    // margins for that paper (from the driver), not a fixed default. The driver gives them for the
    // sheet upright; a landscape page turns them with the sheet, and the printing system still
    // checks them upright, so each side takes the larger of the two.
    if (!m_printerMargins)
        return;
    const QPageLayout layout = m_printer->pageLayout();
    const QMarginsF upright = layout.minimumMargins();
    QMarginsF margins = upright;
    // Upright margins of left 3, top 5, right 4 and bottom 12 become left 5, top 5, right 12 and
    // bottom 12.
    if (layout.orientation() == QPageLayout::Landscape)
        margins = QMarginsF(std::max(upright.left(), upright.top()), std::max(upright.top(), upright.right()),
                            std::max(upright.right(), upright.bottom()), std::max(upright.bottom(), upright.left()));
    m_printer->setPageMargins(margins, layout.units());
}

void PrinterCanvas::setOrientation(PageOrientation orientation)
{
    PrintCanvas::setOrientation(orientation);
    m_printer->setPageOrientation(orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                           : QPageLayout::Landscape);
    useDeviceMargins();
}

double PrinterCanvas::scaleWidth() const
{
    // The sheet as turned, less its margins: 297 mm across with margins of 5 and 12 leaves 280.
    return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double PrinterCanvas::scaleHeight() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

void PrinterCanvas::setDuplex(bool twoSided)
{
    m_printer->setDuplex(twoSided ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

void PrinterCanvas::setColorMode(bool colour)
{
    m_printer->setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
}

void PrinterCanvas::setCopies(int copies)
{
    m_printer->setCopyCount(std::clamp(copies, 1, 32767));
}

void PrinterCanvas::setResolution(int dpi)
{
    // Ignored once drawing has begun, because `unitsPerMmX` and `unitsPerMmY` follow the
    // resolution and the scale would change in mid-document.
    if (dpi > 0 && !m_painter.isActive())
        m_printer->setResolution(dpi);
}

int PrinterCanvas::copies() const { return m_printer->copyCount(); }

// Returns the running painter, or starts the document on first use: it asks the queue, opens the
// spool file, then begins painting. Null means the document could not start, with the reason in
// `m_error`; after a failure it is not tried again.
QPainter *PrinterCanvas::activePainter()
{
    if (m_painter.isActive())
        return &m_painter;
    if (m_failed)
        return nullptr;
    if (m_pdfTarget.isEmpty() && m_printer->outputFormat() == QPrinter::NativeFormat) {
        // A queue that refuses jobs or is stopped would swallow the document without a word.
        auto queue = std::make_unique<PrintQueue>(m_printer->printerName());
        // A scheduler that cannot be reached gives an empty refusal, so printing goes on.
        const QString refusal = queueRefusal(m_printer->printerName(), queue->state());
        if (!refusal.isEmpty()) {
            m_failed = true;
            m_error = refusal;
            return nullptr;
        }
        // Qt's engine draws the document into the spool file instead of handing it to CUPS at
        // its end (a name without ".pdf" keeps the printer's own engine and its settings).
        auto spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ombrix-print-XXXXXX.prn"));
        if (!spool->open()) {
            m_failed = true;
            m_error = QStringLiteral("L'impression n'a pas pu commencer sur %1 : ").arg(deviceName())
                + FileErrors::sentence(FileErrors::cause(*spool));
            return nullptr;
        }
        m_printer->setOutputFileName(spool->fileName());
        // Kept as a member because the temporary file is deleted with its object, and it has to
        // last until `endDoc` has submitted it.
        m_spool = std::move(spool);
        m_queue = std::move(queue);
    }
    if (!m_painter.begin(m_printer.get())) {
        m_failed = true;
        m_error = QStringLiteral("L'impression n'a pas pu commencer sur %1.").arg(deviceName());
        return nullptr;
    }
    return &m_painter;
}

QPaintDevice *PrinterCanvas::metricsDevice() const
{
    return m_printer.get();
}

double PrinterCanvas::unitsPerMmX() const
{
    // Dots per inch over 25.4 mm: 600 dpi gives about 23.6 units per mm.
    return m_printer->resolution() / 25.4;
}

double PrinterCanvas::unitsPerMmY() const
{
    return m_printer->resolution() / 25.4;
}

void PrinterCanvas::newPage()
{
    // On an unused canvas this starts the document first, which leaves a blank first sheet. If the
    // page change fails the painter stays active, and `killDoc` or the destructor has to end it.
    if (activePainter() && !m_printer->newPage()) {
        m_failed = true;
        m_error = QStringLiteral("L'imprimante %1 n'a pas pu passer à une nouvelle feuille.").arg(deviceName());
    }
}

bool PrinterCanvas::endDoc()
{
    // Tells a print stopped on request from a failed one, since `endDoc` returns false for both.
    m_withdrawn = false;
    if (m_failed) {
        return false;
    }
    if (!m_painter.isActive()) {
        m_error.clear();
        return true; // nothing was drawn: nothing to send
    }
    // The painter must end before the hand-over, so that the spool or PDF file is complete when it
    // is read or renamed.
    if (!m_painter.end()) {
        m_failed = true;
        m_error = QStringLiteral("L'impression sur %1 a échoué.").arg(deviceName());
        return false;
    }
    if (m_queue) {
        // The document goes to the printer system, and what it does with it decides.
        const std::unique_ptr<PrintQueue> queue = std::move(m_queue);
        // Moved into locals so that every way out of this block releases the queue and deletes the
        // spool file, after the job has been submitted.
        const std::unique_ptr<QTemporaryFile> spool = std::move(m_spool);
        const QString file = spool->fileName(), title = m_printer->docName();
        // Read before the hand-over, so the worker uses only these copies and not the QPrinter.
        const JobOptions options = jobOptions(*m_printer);
        bool stopped = false;
        const JobStatus status = handOverAside([&](const std::atomic<bool> &stop) {
            // `follow` returns at once when `submit` did not send the job, so its refusal reaches
            // `jobFailure` unchanged.
            const JobStatus st = queue->follow(queue->submit(file, title, options, stop), stop);
            stopped = stop;
            return st;
        });
        // Both conditions count. A job cancelled elsewhere is reported as a failure, and one that
        // went through despite a late stop is a success.
        if (stopped && status.fate == JobFate::Cancelled) {
            m_withdrawn = true;
            m_error.clear();
            return false;
        }
        const QString failure = jobFailure(m_printer->printerName(), status);
        if (!failure.isEmpty()) {
            m_failed = true;
            m_error = failure;
            return false;
        }
    }
    if (!m_pdfTarget.isEmpty()) {
        const QString temporary = m_printer->outputFileName();
        std::error_code ec;
        // `QFile::rename` would refuse an existing target. Until this succeeds, the previous PDF
        // stays as it was.
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                                QFile::encodeName(m_pdfTarget).toStdString(), ec); // replaces the old file at once
        if (ec) {
            QFile::remove(temporary);
            m_failed = true;
            m_error = FileErrors::cannotWrite(m_pdfTarget, ec.value());
            return false;
        }
    }
    m_error.clear();
    return true;
}

void PrinterCanvas::killDoc()
{
    if (m_painter.isActive()) {
        // Abort comes before `end`, which would otherwise complete the document.
        m_printer->abort();
        m_painter.end();
    }
    // Removes the temporary file, not the target. After a successful `endDoc` it has already been
    // renamed, and there is nothing to remove.
    if (!m_pdfTarget.isEmpty())
        QFile::remove(m_printer->outputFileName());
    m_spool.reset(); // nothing was handed over
    m_queue.reset();
}

// Turns the QPrinter settings into CUPS options, because the spool file is submitted here and not
// by Qt. Two collated, one-sided portrait copies give media, copies=2, Collate=True and
// sides=one-sided.
JobOptions PrinterCanvas::jobOptions(QPrinter &printer)
{
    JobOptions options;
    const QPageLayout layout = printer.pageLayout();
    options.append({QByteArrayLiteral("media"), layout.pageSize().key().toLocal8Bit()});
    const int copies = printer.copyCount();
    if (copies > 1)
        options.append({QByteArrayLiteral("copies"), QByteArray::number(copies)});
    if (copies > 1 && printer.collateCopies())
        options.append({QByteArrayLiteral("Collate"), QByteArrayLiteral("True")});
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.append({QByteArrayLiteral("sides"), QByteArrayLiteral("one-sided")});
        break;
    case QPrinter::DuplexAuto:
        // Automatic duplex takes its binding edge from the orientation; an explicit choice below
        // is passed on as it is.
        options.append({QByteArrayLiteral("sides"),
                        portrait ? QByteArrayLiteral("two-sided-long-edge") : QByteArrayLiteral("two-sided-short-edge")});
        break;
    case QPrinter::DuplexLongSide:
        options.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-long-edge")});
        break;
    case QPrinter::DuplexShortSide:
        options.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-short-edge")});
        break;
    }
    if (!portrait)
        options.append({QByteArrayLiteral("landscape"), QByteArray()});
    // Qt's CUPS engine keeps the printer's own options (name, value, name, value ...) under this key
    // (`PPK_CupsOptions` of its private headers).
    constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList own = printer.printEngine()->property(kCupsOptions).toStringList();
    // Stops before a last name that has no value: five entries give two pairs. An absent property
    // gives an empty list and adds nothing.
    for (qsizetype i = 0; i + 1 < own.size(); i += 2)
        options.append({own[i].toLocal8Bit(), own[i + 1].toLocal8Bit()});
    return options;
}

} // namespace ombrix::print
