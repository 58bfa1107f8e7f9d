// ZeltPDF: the file's structure: header, information, resources, catalog, cross-reference table
// and trailer, the beginning and end of the document, pages and their content streams.
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/PhotoFile.h"
#include "platform/jobs/AsideRun.h"
#include "platform/files/FileErrors.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"

#include <QDateTime>

namespace ombrix {

using pdf::integer;
using pdf::raise;

namespace {

// The creation date of a file, local time to the second. Turning the clock into local time looks
// up the time zone; a job of thousands of business cards writes many files a second, so the text is
// kept for the second it was made in, each thread its own.
QByteArray creationStamp()
{
    thread_local qint64 second = -1;
    thread_local QByteArray stamp;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        stamp = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
        second = now;
    }
    return stamp;
}

} // namespace

void ZeltPDF::PDFOutHeader()
{
    m_objectCount = 0;
    recordAndWrite("%PDF-1.3");
}

void ZeltPDF::PDFOutInfo()
{
    beginObject();
    auto line = [this](const char *key, const QString &value) {
        PDFAppendLine(m_objectBuffer, QByteArray(key) + " (" + pdf::textString(value) + ")");
    };
    PDFAppendLine(m_objectBuffer, "<<");
    line("/Producer", m_infoProducer);
    line("/Author", m_infoAuthor);
    PDFAppendLine(m_objectBuffer, "/CreationDate (D:" + creationStamp() + ")");
    line("/Creator", m_infoCreator);
    line("/Keywords", m_infoKeywords);
    line("/Subject", m_infoSubject);
    line("/Title", m_infoTitle);
    PDFAppendLine(m_objectBuffer, "/ModDate ()");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

void ZeltPDF::PDFOutResources()
{
    beginObject();
    const int n = m_objectCount;
    m_resourcesObjectNumber = n;
    PDFAppendLine(m_objectBuffer, "<< /ProcSet [ /PDF /Text /ImageC]");
    PDFAppendLine(m_objectBuffer, "/XObject << ");
    for (int j = 1; j <= m_imageCount; ++j) {
        m_objectBuffer.append("/ImgJPEG");
        pdf::appendInteger(m_objectBuffer, j);
        m_objectBuffer.append(' ');
        pdf::appendInteger(m_objectBuffer, n + j);
        m_objectBuffer.append(" 0 R\r\n");
    }
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "/Font << ");
    for (int d = 1; d <= m_fontObjectCount; ++d)
        PDFAppendLine(m_objectBuffer, "/F" + integer(d) + " " + integer(m_fontObjectNumbers.value(d - 1)) + " 0 R ");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

void ZeltPDF::PDFOutCatalog()
{
    beginObject();
    m_catalogObjectNumber = m_objectCount;
    PDFAppendLine(m_objectBuffer, "<<");
    PDFAppendLine(m_objectBuffer, "/Type /Catalog");
    PDFAppendLine(m_objectBuffer, "/Pages " + integer(m_pagesObjectNumber) + " 0 R");
    const QByteArray p = integer(m_pageObjectNumbers.value(0));
    switch (m_zoomMode) {
    case 0: PDFAppendLine(m_objectBuffer, "/OpenAction [" + p + " 0 R /Fit]"); break;
    case 1: PDFAppendLine(m_objectBuffer, "/OpenAction [" + p + " 0 R /FitH null]"); break;
    case 2: PDFAppendLine(m_objectBuffer, "/OpenAction [" + p + " 0 R /XYZ null null 1]"); break;
    default:
        PDFAppendLine(m_objectBuffer,
                      "/OpenAction [" + p + " 0 R /XYZ null null " + PDFNumber(m_zoomMode / 100.0, 2) + "]");
    }
    switch (m_layoutMode) {
    case 0: PDFAppendLine(m_objectBuffer, "/PageLayout /SinglePage"); break;
    case 1: PDFAppendLine(m_objectBuffer, "/PageLayout /OneColumn"); break;
    case 2: PDFAppendLine(m_objectBuffer, "/PageLayout /TwoColumnLeft"); break;
    default: break;
    }
    if (m_useThumbs)
        PDFAppendLine(m_objectBuffer, "/PageMode /UseThumbs");
    if (m_useOutlines) {
        // With no bookmark there is no outline root; "/Outlines 0 0 R" would name an object that
        // cannot exist, so the reference is left out and the page mode kept.
        if (m_bookmarkCount > 0)
            PDFAppendLine(m_objectBuffer, "/Outlines " + integer(m_bookmarkCount) + " 0 R");
        PDFAppendLine(m_objectBuffer, "/PageMode /UseOutlines");
    }
    if (m_viewerPrefsSet) {
        PDFAppendLine(m_objectBuffer, "/ViewerPreferences<<");
        const QString digits = QString::number(m_viewerPrefs);
        static const struct {
            char digit;
            const char *line;
        } prefs[] = {{'2', "/HideMenubar true"}, {'1', "/HideToolbar true"}, {'3', "/HideWindowUI true"},
                     {'6', "/DisplayDocTitle true"}, {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
        for (const auto &pref : prefs)
            if (digits.contains(QLatin1Char(pref.digit)))
                PDFAppendLine(m_objectBuffer, pref.line);
        PDFAppendLine(m_objectBuffer, ">>");
    }
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

void ZeltPDF::PDFOutXrefTrailer()
{
    ++m_objectCount;
    const int size = m_objectCount; // N + 1
    m_objectBuffer.truncate(0); // keeps the capacity
    m_objectBuffer.reserve(size * 20 + 200);
    PDFAppendLine(m_objectBuffer, "xref");
    PDFAppendLine(m_objectBuffer, "0 " + integer(size));
    PDFAppendLine(m_objectBuffer, "0000000000 65535 f");
    for (int k = 1; k < size; ++k) {
        // The offset on ten digits, led by zeros (a longer one as it is).
        const qint64 at = m_objectBuffer.size();
        pdf::appendInteger(m_objectBuffer, m_objectOffsets.value(k - 1));
        const qint64 digits = m_objectBuffer.size() - at;
        if (digits < 10)
            m_objectBuffer.insert(at, 10 - digits, '0');
        m_objectBuffer.append(" 00000 n\r\n");
    }
    PDFAppendLine(m_objectBuffer, "trailer");
    PDFAppendLine(m_objectBuffer, "<< /Size " + integer(size));
    PDFAppendLine(m_objectBuffer, "/Root " + integer(m_catalogObjectNumber) + " 0 R");
    PDFAppendLine(m_objectBuffer, "/Info 1 0 R");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "startxref");
    PDFAppendLine(m_objectBuffer, integer(m_objectOffsets.value(size - 1)));
    m_objectBuffer.append("\r\n", 2);
    writeRaw(m_objectBuffer);
}

void ZeltPDF::PDFBeginDoc()
{
    m_pageNumber = 1;
    m_offsetIndex = 1;
    m_imageCount = m_objectCount = m_pagesWritten = m_fontObjectCount = 0;
    m_bytesWritten = 0;
    m_objectOffsets = {0};
    m_contentObjectNumbers = {0};
    m_contentTableEmpty = false;
    m_treeHeights = {0};
    m_treeWidths = {0};
    m_pageHasLinks = {false};
    m_pageLinkCounts = {0};
    m_fontObjectNumbers = {0};
    // Also reset, so that a writer used again without PDFInit numbers its tables from the start.
    m_pageSlot = m_fontSlot = 1;
    m_pageLinkCount = 0;
    m_linkTable.clear();
    m_images.clear();
    m_objectBuffer.truncate(0); // keeps the capacity
    PDFOutHeader();
    PDFOutInfo();
    PDFOpenStream();
}

namespace {
// The caller's "no" to going on: the document is given up.
struct GivenUp {
};
} // namespace

bool ZeltPDF::PDFEndDoc(const std::function<bool()> &between)
{
    return ending(between, [this](const std::function<void()> &turn) {
        PDFCloseStream();
        PDFOutFonts();
        PDFOutPages();
        PDFOutResources();
        m_endImage = 0;
        m_photo.reset();
        m_inPlace = false;
        // The photos, a megabyte a unit; while more bytes than the limit wait for the disk, the
        // older ones are waited for before the next unit.
        while (m_endImage < m_imageCount) {
            turn();
            if (m_fileBytes - m_onDiskTo > m_writebackLimit)
                waitForDisk(std::max<qint64>(0, m_writebackLimit - (m_fileBytes - m_queuedTo)), turn);
            roomToWrite(turn);
            writePhotoSlice();
        }
        turn();
        endFile(turn);
    });
}

bool ZeltPDF::PDFHandOver(const std::function<bool()> &between)
{
    if (!m_handOverPending)
        return true;
    return ending(between, [this](const std::function<void()> &turn) {
        m_handOverPending = false;
        handOver(turn);
    });
}

bool ZeltPDF::ending(const std::function<bool()> &between,
                     const std::function<void(const std::function<void()> &)> &body)
{
    // The caller's turn: before each unit, and while the end waits for the disk.
    const std::function<void()> turn = [this, &between] {
        if (between && !between() && !m_inPlace)
            throw GivenUp();
    };
    try {
        body(turn);
    } catch (const GivenUp &) {
        m_handOverPending = false;
        m_inPlace = false;
        dropOutput();
        m_images.clear();
        return false;
    } catch (const VbError &) {
        // A write that failed while the caller was saying no (the writes of the last megabytes end
        // on the writer, behind the caller's turns): the no comes first, the document is given up.
        if (between && !m_inPlace && !between()) {
            m_handOverPending = false;
            m_failure = nullptr;
            dropOutput();
            m_images.clear();
            return false;
        }
        // The document cannot end: its work file goes now, and every later write says why.
        m_failure = std::current_exception();
        m_inPlace = false;
        m_handOverPending = false;
        dropOutput();
        m_images.clear();
        throw;
    }
    m_images.clear();
    if (m_handOverPending)
        return true; // the output stays until PDFHandOver
    dropOutput();
    return true;
}

void ZeltPDF::handOver(const std::function<void()> &turn)
{
    writtenTo(m_fileBytes, turn);
    // The disk writes of the tail start on the batch's worker: a busy disk's block layer makes the
    // caller of that start wait its turn, a second or more.
    m_writebackFrom = m_fileBytes;
    // The waits under way end before the batch takes the file; the batch flushes its files
    // together, and waits for its older ones while too many bytes wait for the disk.
    waitForDisk(-1, turn);
    // Handed over from here: the turn can no longer give it up, and it runs while a batch that
    // holds too many open files puts them in place first.
    m_inPlace = true;
    m_batch->add(std::move(m_output), turn);
    m_batch->settle(turn);
}

void ZeltPDF::endFile(const std::function<void()> &turn)
{
    for (int p = 1; p <= m_pageNumber; ++p)
        PDFOutPage(p);
    PDFOutOutlines();
    PDFOutCatalog();
    PDFOutXrefTrailer();
    writeRaw("%%EOF\r\n", 7);
    flushOutput(true);
    if (m_batch) {
        if (m_handOverLater && m_writer) {
            m_handOverPending = true; // its last writes end on the writer's worker meanwhile
            return;
        }
        handOver(turn);
        return;
    }
    writtenTo(m_fileBytes, turn);
    // The disk writes of the tail start on a worker, the batch's or the wait below: a busy disk's
    // block layer makes the caller of that start wait its turn, a second or more.
    m_writebackFrom = m_fileBytes;
    // One wait brings the rest of the file to the disk, each slice leaving the memory, and the file
    // system's commit follows; nothing else touches the file meanwhile. A failure is the unit's
    // error, thrown here once the unit has ended; the work file is then discarded on this thread.
    SafeFile *file = m_output.get();
    const QString path = m_outputPath;
    const qint64 from = m_queuedTo, to = m_fileBytes;
    m_queuedTo = to;
    {
        const AsideRun::Answering answering(disk(), turn); // the older slices may leave it no room yet
        disk().add(
            [file, path, from, to]() -> AsideRun::Then {
                file->settle(from, to);
                if (!file->flush())
                    throw writeFailure(path, file->error());
                return {};
            },
            to - from);
    }
    waitForDisk(-1, turn);
    turn();
    // The rename puts the file in place, on this thread (over a large file it is held open, so that
    // the rename does not free it).
    if (!m_output->putInPlace())
        failWrite(m_output->error());
    m_inPlace = true;
    if (!m_output->holdsReplaced())
        return;
    // The large file it replaced is freed a slice at a time on a thread left aside, nobody
    // waiting: the new file is in place, and the end of the job does not wait for the disk to
    // take back gigabytes (seconds on a disk that discards what is freed).
    const int replaced = m_output->releaseReplaced();
    leaveAside([replaced] {
        passAsideGate(); // as every work aside, for the tests
        SafeFile::freeHeld(replaced);
    });
}

// ---------------------------------------------------------------------------------------------
// pages and content streams
// ---------------------------------------------------------------------------------------------

double ZeltPDF::pageHeight() const { return m_pageHeights.value(m_sizeIndex - 1); }

void ZeltPDF::PDFOpenStream()
{
    ++m_objectCount;
    const int n = m_objectCount;
    m_objectBuffer.truncate(0); // keeps the capacity
    PDFAppendLine(m_objectBuffer, integer(n) + " 0 obj");
    PDFAppendLine(m_objectBuffer, "<< /Length " + integer(n + 1) + " 0 R");
    PDFAppendLine(m_objectBuffer, " >>");
    m_streamHeaderLength = m_objectBuffer.size();
    PDFAppendLine(m_objectBuffer, "stream");
    m_pageContent.truncate(0);
}

void ZeltPDF::PDFNewPage()
{
    m_curX = m_leftMargin;
    m_curY = m_topMargin;
    m_pageLinkCount = 0;
    ++m_pageNumber;
    const qint64 length = m_pageContent.size();
    m_objectBuffer.append(m_pageContent);
    m_pageContent.truncate(0);
    PDFAppendLine(m_objectBuffer, "endstream");
    PDFAppendLine(m_objectBuffer, "endobj");
    PDFAppendLine(m_objectBuffer, "%FIN_OBJ/%");
    recordAndWrite(m_objectBuffer);

    ++m_objectCount;
    m_objectBuffer.truncate(0); // keeps the capacity
    PDFAppendLine(m_objectBuffer, "%DEBUT_OBJ/%");
    PDFAppendLine(m_objectBuffer, integer(m_objectCount) + " 0 obj");
    PDFAppendLine(m_objectBuffer, integer(length));
    PDFAppendLine(m_objectBuffer, "endobj");
    PDFAppendLine(m_objectBuffer, "%FIN_OBJ/%");
    recordAndWrite(m_objectBuffer);

    ++m_objectCount;
    const int s = m_objectCount;
    m_objectBuffer.truncate(0); // keeps the capacity
    PDFAppendLine(m_pageContent, "%DEBUT_OBJ/%");
    PDFAppendLine(m_objectBuffer, integer(s) + " 0 obj");
    PDFAppendLine(m_objectBuffer, "<< /Length " + integer(s + 1) + " 0 R");
    PDFAppendLine(m_objectBuffer, " >>");
    m_streamHeaderLength = m_objectBuffer.size();
    PDFAppendLine(m_objectBuffer, "stream");
}

void ZeltPDF::PDFCloseStream()
{
    const qint64 length = m_pageContent.size();
    m_objectBuffer.append(m_pageContent);
    m_pageContent.truncate(0);
    PDFAppendLine(m_objectBuffer, "endstream");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
    beginObject();
    PDFAppendLine(m_objectBuffer, integer(length));
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

void ZeltPDF::growSizeTables()
{
    if (m_pageWidths.size() < m_sizeIndex) {
        m_pageWidths.resize(m_sizeIndex, 0.0);
        m_pageHeights.resize(m_sizeIndex, 0.0);
        m_pageOrientations.resize(m_sizeIndex);
    }
}

void ZeltPDF::PDFEndPage()
{
    ++m_sizeIndex;
    growSizeTables();
    if (m_pageWidths[m_sizeIndex - 1] == 0) {
        m_pageWidths[m_sizeIndex - 1] = m_pageWidths[m_sizeIndex - 2];
        m_pageHeights[m_sizeIndex - 1] = m_pageHeights[m_sizeIndex - 2];
        m_pageOrientations[m_sizeIndex - 1] = m_pageOrientations[m_sizeIndex - 2];
    }
}

void ZeltPDF::PDFOutPages()
{
    beginObject();
    const int n = m_objectCount;
    m_pagesObjectNumber = n;
    m_objectBuffer.prepend("%DEBUT_OBJ/%\r\n");
    PDFAppendLine(m_objectBuffer, "<< /Type /Pages");
    PDFAppendLine(m_objectBuffer, "/Kids [");
    for (int i = 1; i <= m_pageNumber; ++i) {
        PDFAppendLine(m_objectBuffer, integer(n + 1 + m_imageCount + i) + " 0 R");
        if (m_contentObjectNumbers.size() < m_pageSlot) {
            m_contentObjectNumbers.resize(m_pageSlot);
            m_treeWidths.resize(m_pageSlot);
            m_treeHeights.resize(m_pageSlot);
        }
        if (m_pageHasLinks.size() < m_pageNumber) {
            m_pageHasLinks.resize(m_pageNumber);
            m_pageLinkCounts.resize(m_pageNumber);
        }
        if (m_pageSlot > m_pageHeights.size())
            raise(9, QStringLiteral("la page %1 n'a pas de format (PDFEndPage manquant)").arg(m_pageSlot));
        m_treeHeights[m_pageSlot - 1] = m_pageHeights[m_pageSlot - 1];
        m_treeWidths[m_pageSlot - 1] = m_pageWidths[m_pageSlot - 1];
        m_contentObjectNumbers[m_pageSlot - 1] = 2 * i;
        ++m_pageSlot;
    }
    PDFAppendLine(m_objectBuffer, "]");
    PDFAppendLine(m_objectBuffer, "/Count " + integer(m_pageNumber));
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

void ZeltPDF::PDFOutPage(int p)
{
    beginObject();
    const int o = m_objectCount;
    if (m_pageObjectNumbers.size() < p)
        m_pageObjectNumbers.resize(p);
    m_pageObjectNumbers[p - 1] = o;
    PDFAppendLine(m_objectBuffer, "<< /Type /Page");
    PDFAppendLine(m_objectBuffer, "/Parent " + integer(m_pagesObjectNumber) + " 0 R");
    PDFAppendLine(m_objectBuffer, "/MediaBox [ 0 0 " + pdf::general(m_treeWidths.value(m_pagesWritten)) + " "
                                      + pdf::general(m_treeHeights.value(m_pagesWritten)) + "]");
    PDFAppendLine(m_objectBuffer, "/Resources " + integer(m_resourcesObjectNumber) + " 0 R");
    if (m_pageHasLinks.value(p - 1)) {
        QByteArray line = "/Annots [";
        const QVector<Link> links = m_linkTable.value(p);
        const int count = m_pageLinkCounts.value(p - 1);
        for (int i = 0; i < count && i < links.size(); ++i) {
            const Link &l = links[i];
            line += "<</Type /Annot /Subtype /Link /Rect [" + pdf::general(l.x) + " " + pdf::general(l.y) + " "
                    + pdf::general(l.x + l.w) + " " + pdf::general(l.y - l.h) + "] /Border [0 0 0] "
                    + "/A <</S /URI /URI (" + pdf::uriString(l.uri) + ")>>>>\r\n";
        }
        line += "]";
        PDFAppendLine(m_objectBuffer, line);
    }
    PDFAppendLine(m_objectBuffer, "/Contents " + integer(m_contentObjectNumbers.value(m_pagesWritten)) + " 0 R");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    PDFAppendLine(m_objectBuffer, "%FIN_OBJ/%");
    recordAndWrite(m_objectBuffer);
    ++m_pagesWritten;
}

} // namespace ombrix
