// ZeltPDF: state, settings, file structure, pages and outlines.
#include "pdf/ZeltPDF.h"

#include "pdf/PdfFormat.h"
#include "platform/FileErrors.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"
#include "platform/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>

namespace ombrix {

using pdf::integer;
using pdf::raise;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Finished objects gather in a 1 MiB block before they reach the file; a larger single object gets
// a block of its own size.
constexpr qint64 kOutputBufferSize = qint64(1) << 20;
// Once at least 2 MiB have reached the file since the last request, flushOutput asks the system to
// start writing them to disk.
constexpr qint64 kWritebackChunk = qint64(2) << 20;

void errorBox(const QString &text, const QString &title) { MsgBox(text, vbCritical, title); }
} // namespace

ZeltPDF::ZeltPDF() { PDFInit(); }

ZeltPDF::~ZeltPDF()
{
    if (m_output)
        m_output->cancelWriting(); // a document that did not end leaves nothing at the target
}

// ---------------------------------------------------------------------------------------------
// state, writing machinery, file skeleton
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFInit()
{
    // A folder given earlier through PDFPathConfiguration survives; the default is used when none
    // was set.
    if (m_afmFolder.isEmpty())
        m_afmFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    try {
        PDFLoadAfm(m_afmFolder);
    } catch (const VbError &) {
        // A missing default folder leaves the list empty; text output then reports it.
    }
    m_objectOffsets.clear();
    m_contentObjectNumbers.clear();
    m_contentTableEmpty = true;
    m_treeWidths.clear();
    m_treeHeights.clear();
    m_pageHasLinks.clear();
    m_pageLinkCounts.clear();
    m_fontObjectNumbers.clear();
    // These slots count from 1, while the tables they point into count from 0, hence the many "-
    // 1" in the accesses.
    m_offsetIndex = m_fontSlot = m_pageSlot = m_sizeIndex = 1;
    m_pageLinkCount = 0;
    m_underline = m_bold = m_italic = false;
    // Points per user unit: a centimetre is 72 / 2.54, about 28.35 points. Cursor and margins are
    // kept in user units and multiplied by this when they become PDF coordinates.
    m_unitScale = 72.0 / 2.54;
    PDFSetMargins(1, 1, -1, -1);
    m_cellMargin = 3;
    // The cursor starts at the margins, so PDFSetMargins has to run before these two lines.
    m_curX = m_leftMargin;
    m_curY = m_topMargin;
    m_lineWidth = 0.567;
    m_objectBuffer.clear();
    m_pageContent.clear();
    m_lineColorOp = "0 G";
    m_drawColorOp = "0 g";
    m_textColorOp = "0 g";
    // Page sizes are in points, whatever the unit. The first page starts as upright A4, so a
    // document that sets no format still has a size for PDFOutPages.
    m_pageWidths = {595.28};
    m_pageHeights = {841.89};
    m_pageOrientations = {QStringLiteral("p")};
    m_infoProducer.clear();
    m_infoAuthor.clear();
    m_infoCreator.clear();
    m_infoKeywords.clear();
    m_infoSubject.clear();
    // Left to the implementer: the tables of an earlier document go too.
    m_bookmarks.clear();
    m_bookmarkCount = 0;
    m_linkTable.clear();
    m_images.clear();
    m_imageCount = 0;
}

// Ends each line with CR LF. In page content these two bytes count towards the stream's /Length,
// which is taken from the size of the buffer.
void ZeltPDF::PDFAppendLine(QByteArray &buffer, const QByteArray &text)
{
    buffer.append(text);
    buffer.append("\r\n", 2);
}

// Stores the position after the block being written, which is where the next object begins. The
// header "%PDF-1.3" plus CR LF takes 10 bytes, so entry 0 becomes 10, the offset of object 1. In
// general object k begins at entry k - 1, so each numbered object must be recorded exactly once
// and in the order of the numbers.
void ZeltPDF::PDFNewObjectOffset(qint64 length)
{
    m_bytesWritten += length;
    if (m_objectOffsets.size() < m_offsetIndex)
        m_objectOffsets.resize(m_offsetIndex);
    m_objectOffsets[m_offsetIndex - 1] = m_bytesWritten;
    ++m_offsetIndex;
}

// Pads with leading zeros to ten digits: "17" becomes "0000000017". A longer text is returned as
// it is.
QByteArray ZeltPDF::PadOffset10(const QByteArray &text)
{
    if (text.size() >= 10)
        return text;
    return QByteArray(10 - text.size(), '0') + text;
}

QByteArray ZeltPDF::PDFNumber(double value, int decimals) { return pdf::number(value, decimals); }

// Splits a colour whose lowest byte is red and whose third byte is blue: 16711680 is 255 * 65536,
// so blue is 255 and the others 0. Negative values and values above 16777215 give a blue part
// outside 0 to 255 and raise error 6.
void ZeltPDF::LongToRGB(double colour, int &red, int &green, int &blue)
{
    const double c = std::floor(colour);
    const double b = std::floor(c / 65536);
    const double g = std::floor((c - b * 65536) / 256);
    const double r = c - b * 65536 - g * 256;
    if (b < 0 || b > 255 || g < 0 || g > 255 || r < 0 || r > 255)
        raise(6);
    red = int(r);
    green = int(g);
    blue = int(b);
}

// Abandons the current output, if there is one: cancelling a QSaveFile leaves the target file as
// it was. The capacity goes back to 0 together with the buffer, so that outputSpace allocates a
// new one instead of handing out a null pointer.
void ZeltPDF::dropOutput()
{
    if (m_output) {
        m_output->cancelWriting();
        m_output.reset();
    }
    m_outputData.reset();
    m_outputCapacity = m_outputUsed = m_fileBytes = m_writebackFrom = 0;
}

// Gives up the file and keeps the error, so that a later write raises the same error again instead
// of the one for a missing file. The number and message must be taken from systemError before
// anything else can change them.
void ZeltPDF::failWrite(int systemError)
{
    dropOutput();
    m_openErrorNumber = FileErrors::vbErrorNumber(systemError);
    m_openError = FileErrors::cannotWrite(m_outputPath, systemError);
    m_openErrorWhole = true;
    throw VbError(m_openErrorNumber, m_openError);
}

// Returns room for length bytes in the gathering buffer; the caller fills it and then adds length
// to m_outputUsed. The pointer holds until the next call, which may flush or replace the buffer.
// Without an open file it raises the error kept by PDFFileName or failWrite, or error 52 when
// there is none.
char *ZeltPDF::outputSpace(qint64 length)
{
    if (!m_output) {
        // A whole error already carries its complete message and number, so it is thrown as it
        // stands; the others go through raise().
        if (m_openErrorNumber && m_openErrorWhole)
            throw VbError(m_openErrorNumber, m_openError);
        if (m_openErrorNumber)
            raise(m_openErrorNumber, m_openError);
        raise(52, QStringLiteral("aucun fichier PDF n'est ouvert"));
    }
    if (m_outputUsed + length > m_outputCapacity) {
        // The buffer is emptied first, so replacing it below loses no bytes. The very first call
        // comes here as well, with a capacity of 0.
        flushOutput();
        if (length > m_outputCapacity) {
            m_outputCapacity = std::max(length, kOutputBufferSize);
            m_outputData.reset(new char[size_t(m_outputCapacity)]);
        }
    }
    return m_outputData.get() + m_outputUsed;
}

void ZeltPDF::flushOutput()
{
    qint64 done = 0;
    // One write may take fewer bytes than offered, so the rest is offered again until the block is
    // gone.
    while (done < m_outputUsed) {
        const qint64 n = m_output->write(m_outputData.get() + done, m_outputUsed - done);
        if (n <= 0)
            failWrite(FileErrors::errorNumber(*m_output));
        done += n;
    }
    m_fileBytes += m_outputUsed;
    m_outputUsed = 0;
    // The file is synced to disk when the document ends; starting the disk writes as the
    // document grows lets that wait overlap the rest of the work.
#ifdef __linux__
    if (m_fileBytes - m_writebackFrom >= kWritebackChunk && m_output->handle() >= 0) {
        // A hint only: a file system that cannot take it leaves everything to the final sync.
        ::sync_file_range(m_output->handle(), m_writebackFrom, m_fileBytes - m_writebackFrom, SYNC_FILE_RANGE_WRITE);
        // Moves the start of the next range, so that the same bytes are not requested twice.
        m_writebackFrom = m_fileBytes;
    }
#endif
}

void ZeltPDF::writeRaw(const char *data, qint64 length)
{
    char *out = outputSpace(length);
    if (length > 0)
        std::memcpy(out, data, size_t(length));
    m_outputUsed += length;
}

// Writes one finished object, or the header, and notes where the next one begins. The recorded
// length includes the CR LF added here; leaving those two bytes out would shift each later offset
// in the cross-reference table.
void ZeltPDF::recordAndWrite(const QByteArray &buffer)
{
    if (!m_output)
        writeRaw(nullptr, 0); // raises the pending error
    PDFNewObjectOffset(buffer.size() + 2);
    char *out = outputSpace(buffer.size() + 2);
    std::memcpy(out, buffer.constData(), size_t(buffer.size()));
    std::memcpy(out + buffer.size(), "\r\n", 2);
    m_outputUsed += buffer.size() + 2;
}

// Takes the next object number and starts its text in the shared buffer, wiping what was there.
// The previous object must have been written by then, and no object may begin while a page stream
// is open, because the buffer holds that stream's header.
void ZeltPDF::beginObject()
{
    ++m_objectCount;
    m_objectBuffer.truncate(0); // keeps the capacity
    pdf::appendInteger(m_objectBuffer, m_objectCount);
    m_objectBuffer.append(" 0 obj\r\n");
}

// The header takes the first entry of the offset table without using an object number, which is
// why object k is found at entry k - 1.
void ZeltPDF::PDFOutHeader()
{
    m_objectCount = 0;
    recordAndWrite("%PDF-1.3");
}

// Has to be the first object after the header, since the trailer names it as "/Info 1 0 R" with a
// fixed number.
void ZeltPDF::PDFOutInfo()
{
    beginObject();
    auto line = [this](const char *key, const QString &value) {
        PDFAppendLine(m_objectBuffer, QByteArray(key) + " (" + pdf::textString(value) + ")");
    };
    PDFAppendLine(m_objectBuffer, "<<");
    line("/Producer", m_infoProducer);
    line("/Author", m_infoAuthor);
    PDFAppendLine(m_objectBuffer, "/CreationDate (D:"
                                      + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
                                      + ")");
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
        // PDFEndDoc writes the images straight after this object, so image j has the number n + j:
        // with resources at 11, the first image is 12.
        pdf::appendInteger(m_objectBuffer, n + j);
        m_objectBuffer.append(" 0 R\r\n");
    }
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "/Font << ");
    // Font numbers come from m_fontObjectNumbers, so PDFOutFonts has to run before this object is
    // built.
    for (int d = 1; d <= m_fontObjectCount; ++d)
        PDFAppendLine(m_objectBuffer, "/F" + integer(d) + " " + integer(m_fontObjectNumbers.value(d - 1)) + " 0 R ");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

// Written after the pages and outlines because it refers to the object numbers they were given.
// The first page's number is used for the opening view.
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
        // Other zoom modes are percentages: 150 gives a factor of 1.5.
        PDFAppendLine(m_objectBuffer,
                      "/OpenAction [" + p + " 0 R /XYZ null null " + PDFNumber(m_zoomMode / 100.0, 2) + "]");
    }
    switch (m_layoutMode) {
    case 0: PDFAppendLine(m_objectBuffer, "/PageLayout /SinglePage"); break;
    case 1: PDFAppendLine(m_objectBuffer, "/PageLayout /OneColumn"); break;
    case 2: PDFAppendLine(m_objectBuffer, "/PageLayout /TwoColumnLeft"); break;
    // Layout mode 3 comes here and writes no /PageLayout, which leaves the choice to the reader.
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
        // Each decimal digit of the number switches on one preference: 136 hides the toolbar and
        // the window controls and shows the document title. The order of the digits does not
        // matter.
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

// Writes the cross-reference table and trailer. With N objects the size is N + 1, as entry 0 is
// the head of the free list. The number taken here belongs to no object; it is just a count.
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
        // Every entry must be exactly 20 bytes long, since readers compute its place: ten digits,
        // then " 00000 n" and CR LF. An offset of 17 needs eight zeros in front.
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
    // The entry after the last object's is the end of that object, which is where the xref keyword
    // begins. For this to hold, nothing may be written between the last recorded object and this
    // table.
    PDFAppendLine(m_objectBuffer, integer(m_objectOffsets.value(size - 1)));
    m_objectBuffer.append("\r\n", 2);
    writeRaw(m_objectBuffer);
}

// Starts a document: header, information object, then the first page's stream, which thus becomes
// object 2. PDFFileName must have been called before; an error it met when opening the file
// surfaces here, at the first flush of output space.
void ZeltPDF::PDFBeginDoc()
{
    m_pageNumber = 1;
    m_offsetIndex = 1;
    m_imageCount = m_objectCount = m_pagesWritten = m_fontObjectCount = 0;
    m_bytesWritten = 0;
    // The tables start with one entry, for the first page or object, and grow as more are
    // recorded.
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

// Writes what follows the page contents, in an order the object numbers rely on: fonts before
// resources, resources directly after the page tree, then images, then pages. Outlines need the
// page numbers, and the catalog needs the outline root. The target file appears at the commit, so
// a failure before it leaves an older file in place.
void ZeltPDF::PDFEndDoc()
{
    PDFCloseStream();
    PDFOutFonts();
    PDFOutPages();
    PDFOutResources();
    for (int i = 1; i <= m_imageCount; ++i)
        PDFOutImages(i);
    for (int p = 1; p <= m_pageNumber; ++p)
        PDFOutPage(p);
    PDFOutOutlines();
    PDFOutCatalog();
    PDFOutXrefTrailer();
    writeRaw("%%EOF\r\n", 7);
    // The closing lines are still in memory here; without this flush the commit would save a file
    // that lacks its end.
    flushOutput();
    if (!m_output->commit()) {
        // The error code has to be read before the file object is released.
        const int error = FileErrors::errorNumber(*m_output);
        m_output.reset();
        failWrite(error);
    }
    // The file is released before dropOutput so that cancelWriting is not called on a file already
    // committed. Another document needs a new PDFFileName call.
    m_output.reset();
    dropOutput();
    m_images.clear();
}

// ---------------------------------------------------------------------------------------------
// pages and content streams
// ---------------------------------------------------------------------------------------------

double ZeltPDF::pageHeight() const { return m_pageHeights.value(m_sizeIndex - 1); }

// Opens a page's content stream. Its length is not known yet, so /Length points to object n + 1,
// which PDFCloseStream or PDFNewPage writes right after the stream. The drawing goes to
// m_pageContent, kept apart so that its size is the stream length.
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

// Ends the current page's stream, writes its length object and opens the stream of the next page,
// which makes two objects per page. It does not advance the page size tables: that is the work of
// PDFEndPage, which must be called between pages or PDFOutPages finds no size for the new one.
void ZeltPDF::PDFNewPage()
{
    m_curX = m_leftMargin;
    m_curY = m_topMargin;
    m_pageLinkCount = 0;
    ++m_pageNumber;
    // The length has to be taken before the content is moved and emptied below.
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

// Closes the last page's stream and writes its length as the next object, the one /Length refers
// to.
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

// New entries get width 0, which PDFEndPage reads as "not set yet".
void ZeltPDF::growSizeTables()
{
    if (m_pageWidths.size() < m_sizeIndex) {
        m_pageWidths.resize(m_sizeIndex, 0.0);
        m_pageHeights.resize(m_sizeIndex, 0.0);
        m_pageOrientations.resize(m_sizeIndex);
    }
}

// Moves on to the size entry of the next page, which takes over the size and orientation of the
// page just ended. Calls to PDFFormatPage or PDFOrientation after this one therefore affect the
// next page.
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

// Writes the page tree before the pages exist, so their numbers are computed ahead. It also copies
// each page's size and content number into the tables that PDFOutPage reads.
void ZeltPDF::PDFOutPages()
{
    beginObject();
    const int n = m_objectCount;
    m_pagesObjectNumber = n;
    m_objectBuffer.prepend("%DEBUT_OBJ/%\r\n");
    PDFAppendLine(m_objectBuffer, "<< /Type /Pages");
    PDFAppendLine(m_objectBuffer, "/Kids [");
    for (int i = 1; i <= m_pageNumber; ++i) {
        // The resources (n + 1) and the images come between the tree and the pages. With n = 10
        // and two images, resources are 11, images 12 and 13, and page 1 is 14.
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
        // There is one size entry from the start and one more per PDFEndPage, so a page added
        // without that call has none.
        if (m_pageSlot > m_pageHeights.size())
            raise(9, QStringLiteral("la page %1 n'a pas de format (PDFEndPage manquant)").arg(m_pageSlot));
        m_treeHeights[m_pageSlot - 1] = m_pageHeights[m_pageSlot - 1];
        m_treeWidths[m_pageSlot - 1] = m_pageWidths[m_pageSlot - 1];
        // Object 1 is the information object, and each page then takes a stream and its length:
        // the streams are 2, 4, 6 and so on.
        m_contentObjectNumbers[m_pageSlot - 1] = 2 * i;
        ++m_pageSlot;
    }
    PDFAppendLine(m_objectBuffer, "]");
    PDFAppendLine(m_objectBuffer, "/Count " + integer(m_pageNumber));
    PDFAppendLine(m_objectBuffer, ">>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

// Writes the object of page p, counted from 1. Sizes and contents are looked up by m_pagesWritten,
// counted from 0, so the pages must be written once each and in order for the two to agree.
void ZeltPDF::PDFOutPage(int p)
{
    beginObject();
    const int o = m_objectCount;
    if (m_pageObjectNumbers.size() < p)
        m_pageObjectNumbers.resize(p);
    // Kept for the opening view in the catalog and for the bookmark destinations.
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
        // Both limits apply, so a count larger than the stored list does not read past its end.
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

// ---------------------------------------------------------------------------------------------
// outlines
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFSetBookmark(const QString &text, int iLevel, double y)
{
    // A y of -1 stands for the current cursor position; otherwise y is in user units from the top
    // of the page.
    if (y == -1)
        y = m_curY;
    BookmarkEntry e;
    e.title = text;
    e.level = iLevel;
    e.y = y;
    e.page = m_pageNumber;
    m_bookmarks.append(e);
    // Holds the number of entries until PDFOutOutlines replaces it with the object number of the
    // outline root, which is what the catalog prints.
    m_bookmarkCount = int(m_bookmarks.size());
}

// Links the flat bookmark list into a tree, then writes it. Links are first stored as list
// indexes, and entry i becomes object n + i. For levels 0, 1, 1, 0, entries 1 and 2 are the
// children of entry 0, and entry 3 is its next sibling. With n = 20 the root is object 24.
void ZeltPDF::PDFOutOutlines()
{
    const int count = int(m_bookmarks.size());
    if (count == 0)
        return;
    QVector<int> lastAtLevel;
    int current = 0;
    for (int i = 0; i < count; ++i) {
        BookmarkEntry &e = m_bookmarks[i];
        const int level = e.level;
        // A level may be at most one deeper than the entry before it, and the first entry must be
        // at level 0; otherwise there is no parent to attach it to.
        if (level < 0 || level > lastAtLevel.size() || (level > 0 && level - 1 >= lastAtLevel.size()))
            raise(9, QStringLiteral("signet « %1 » au niveau %2 sans parent").arg(e.title).arg(level));
        if (level > 0) {
            const int parent = lastAtLevel[level - 1];
            e.parent = parent;
            m_bookmarks[parent].last = i;
            m_bookmarks[parent].hasLast = true;
            // Stepping one level down means this is the parent's first child; later children just
            // move the parent's last link.
            if (level > current) {
                m_bookmarks[parent].first = i;
                m_bookmarks[parent].hasFirst = true;
            }
        } else {
            // The index after the last entry stands for the root, which is written after all the
            // entries.
            e.parent = count;
        }
        // At the same level or higher up, the latest entry of that level is the previous sibling.
        // The test on i spares the first entry, for which the list is still empty.
        if (level <= current && i >= 1) {
            const int prev = lastAtLevel[level];
            m_bookmarks[prev].next = i;
            m_bookmarks[prev].hasNext = true;
            e.prev = prev;
            e.hasPrev = true;
        }
        // Cutting the list to this level forgets deeper entries, so that a later child is not
        // chained to one under another parent.
        lastAtLevel.resize(level + 1);
        lastAtLevel[level] = i;
        current = level;
    }
    const int n = m_objectCount + 1;
    for (int i = 0; i < count; ++i) {
        const BookmarkEntry &e = m_bookmarks[i];
        // The destination needs the page's object number, so PDFOutPage must have run for that
        // page.
        if (e.page < 1 || e.page > m_pageObjectNumbers.size())
            raise(9, QStringLiteral("signet « %1 » hors des pages").arg(e.title));
        beginObject();
        QByteArray &o = m_objectBuffer;
        auto ref = [&o](const char *key, qint64 object) {
            o.append(key);
            pdf::appendInteger(o, object);
            o.append(" 0 R\r\n");
        };
        o.append("<</Title (").append(pdf::textString(e.title)).append(")\r\n");
        ref("/Parent ", n + e.parent);
        if (e.hasPrev)
            ref("/Prev ", n + e.prev);
        if (e.hasNext)
            ref("/Next ", n + e.next);
        if (e.hasFirst)
            ref("/First ", n + e.first);
        if (e.hasLast)
            ref("/Last ", n + e.last);
        o.append("/Dest [");
        pdf::appendInteger(o, m_pageObjectNumbers[e.page - 1]);
        o.append(" 0 R /XYZ 0 ");
        // PDF measures from the bottom of the page, so y is turned round: 2 cm down an A4 page is
        // 841.89 - 56.69, or 785.20 points.
        pdf::appendNumber(o, m_pageHeights.value(e.page - 1) - e.y * m_unitScale, 2);
        o.append(" null]\r\n/Count 0>>\r\nendobj\r\n");
        recordAndWrite(o);
    }
    beginObject();
    m_bookmarkCount = m_objectCount;
    PDFAppendLine(m_objectBuffer, "<</Type /Outlines /First " + integer(n) + " 0 R");
    // lastAtLevel[0] exists because the first entry was required to be at level 0; it is the last
    // child of the root.
    PDFAppendLine(m_objectBuffer, "/Last " + integer(n + lastAtLevel[0]) + " 0 R>>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

// ---------------------------------------------------------------------------------------------
// document and page settings
// ---------------------------------------------------------------------------------------------

void ZeltPDF::PDFPathConfiguration(const QString &sPathConfig) { m_afmFolder = sPathConfig; }

void ZeltPDF::PDFSetViewerPreferences(qint32 pViewerPref)
{
    m_viewerPrefs = pViewerPref;
    m_viewerPrefsSet = true;
}

void ZeltPDF::PDFSetZoomMode(qint32 pZoomMode) { m_zoomMode = pZoomMode; }

void ZeltPDF::PDFSetLayoutMode(qint32 pLayoutMode)
{
    if (pLayoutMode < 0 || pLayoutMode > 3) {
        errorBox(QStringLiteral("Layout incorrect : %1.").arg(pLayoutMode) + kCrLf
                     + QStringLiteral("Layout will be set to simple single page."),
                 QStringLiteral("Layout Mode - OMBRIX"));
        pLayoutMode = 0;
    }
    m_layoutMode = pLayoutMode;
}

// Sets the points per unit: 0 for points, 1 for millimetres, 2 for centimetres. Cursor and margins
// already stored keep their numbers and take on the new unit.
void ZeltPDF::PDFSetUnit(qint32 str_Unite)
{
    switch (str_Unite) {
    case 0: m_unitScale = 1; break;
    case 1: m_unitScale = 72.0 / 25.4; break;
    case 2: m_unitScale = 72.0 / 2.54; break;
    default:
        errorBox(QStringLiteral("Incorrect Unit of Measure : %1.").arg(str_Unite) + kCrLf
                     + QStringLiteral("Using centimeter "),
                 QStringLiteral("Error in measurement unit - OMBRIX"));
        m_unitScale = 72.0 / 2.54;
    }
}

// Exact comparison of doubles works here because PDFSetUnit stores the results of the same
// constant expressions.
QString ZeltPDF::PDFGetUnit() const
{
    if (m_unitScale == 1.0)
        return QStringLiteral("pt");
    if (m_unitScale == 72.0 / 25.4)
        return QStringLiteral("mm");
    if (m_unitScale == 72.0 / 2.54)
        return QStringLiteral("cm");
    return QString();
}

// Works on the size in force, so the format has to be set first: a later PDFFormatPage would
// overwrite the swapped sides. Sides are rounded to whole points: A4 set to 0 goes from 595.28 x
// 841.89 to 842 x 595.
void ZeltPDF::PDFOrientation(qint32 str_Orientation)
{
    growSizeTables();
    const int i = m_sizeIndex - 1;
    const double w = double(pdf::roundEven(m_pageWidths[i]));
    const double h = double(pdf::roundEven(m_pageHeights[i]));
    if (str_Orientation == 0) {
        m_pageWidths[i] = h;
        m_pageHeights[i] = w;
        m_pageOrientations[i] = QStringLiteral("l");
        return;
    }
    if (str_Orientation != 1)
        errorBox(QStringLiteral("Orientation set incorrectly: %1.").arg(str_Orientation) + kCrLf
                     + QStringLiteral("Orientation set to portrait."),
                 QStringLiteral("Error in orientation - OMBRIX"));
    m_pageWidths[i] = w;
    m_pageHeights[i] = h;
    m_pageOrientations[i] = QStringLiteral("p");
}

void ZeltPDF::PDFFormatPage(qint32 str_FormatPage)
{
    // Width and height of each upright format, in points. Index 4 is the A4 size that is also the
    // fallback.
    static const double formats[9][2] = {{2383.95, 3370.42}, {1683.78, 2383.95}, {1190.55, 1683.78},
                                         {841.89, 1190.55},  {595.28, 841.89},   {420.94, 595.28},
                                         {612, 792},         {612, 1008},        {155.91, 240.94}};
    if (str_FormatPage < 0 || str_FormatPage > 8) {
        errorBox(QStringLiteral("Format page set incorrectly : %1.").arg(str_FormatPage) + kCrLf
                     + QStringLiteral("Format page set to A4."),
                 QStringLiteral("Format Page - OMBRIX"));
        str_FormatPage = 4;
    }
    PDFFormatPage(formats[str_FormatPage][0], formats[str_FormatPage][1]);
}

// Takes points, not the current unit, and applies to the current size entry.
void ZeltPDF::PDFFormatPage(double width, double height)
{
    growSizeTables();
    m_pageWidths[m_sizeIndex - 1] = width;
    m_pageHeights[m_sizeIndex - 1] = height;
}

// Gives -1 after PDFInit, before a document begins. Otherwise it is the size of the content table,
// which PDFBeginDoc sets to one entry and PDFOutPages extends to the pages of the document.
int ZeltPDF::PDFNbPage() const { return m_contentTableEmpty ? -1 : int(m_contentObjectNumbers.size()); }

// Opens the output, first abandoning a document still in progress. Failures are not thrown here
// but kept, and the first write raises them. A blank name is stored and changes nothing else.
void ZeltPDF::PDFFileName(const QString &str_FileName)
{
    m_fileName = str_FileName;
    if (str_FileName.trimmed().isEmpty())
        return;
    const QFileInfo info(str_FileName);
    m_outputPath = QDir(info.path()).filePath(info.fileName());
    dropOutput();
    m_openErrorNumber = 0;
    m_openError.clear();
    m_openErrorWhole = false;
    const QFileInfo folder(info.path());
    if (!folder.isDir()) {
        // VB's number for a path not found; 75 is its path or file access error and 70 permission
        // denied.
        m_openErrorNumber = 76;
        m_openError = info.path();
        return;
    }
    if (info.isDir()) {
        m_openErrorNumber = 75;
        m_openError = m_outputPath;
        return;
    }
    auto file = std::make_unique<QSaveFile>(m_outputPath);
    // Unbuffered: the writer gathers its own writes into large blocks.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = FileErrors::errorNumber(*file);
        m_openErrorNumber = error ? FileErrors::vbErrorNumber(error)
                                  : (file->error() == QFileDevice::PermissionsError ? 70 : 75);
        m_openError = FileErrors::cannotWrite(m_outputPath, error);
        // The message is already complete, so outputSpace throws it as it is.
        m_openErrorWhole = true;
        return;
    }
    m_output = std::move(file);
}

void ZeltPDF::PDFPageHeight(double in_PageHeight)
{
    growSizeTables();
    m_pageHeights[m_sizeIndex - 1] = in_PageHeight;
}

void ZeltPDF::PDFPageWidth(double in_PageWidth)
{
    growSizeTables();
    m_pageWidths[m_sizeIndex - 1] = in_PageWidth;
}

void ZeltPDF::PDFSetLeftMargin(double v) { m_leftMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetRightMargin(double v) { m_rightMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetTopMargin(double v) { m_topMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetBottomMargin(double v) { m_bottomMargin = pdf::cint16(v); }
void ZeltPDF::PDFSetCellMargin(double v) { m_cellMargin = pdf::cint16(v); }

// A right or bottom value of -1 copies the opposite side, so the call (1, 1, -1, -1) in PDFInit
// gives 1 on all four sides.
void ZeltPDF::PDFSetMargins(int left, int top, int right, int bottom)
{
    m_leftMargin = left;
    m_topMargin = top;
    m_rightMargin = right == -1 ? left : right;
    m_bottomMargin = bottom == -1 ? top : bottom;
}

int ZeltPDF::PDFGetX() const { return pdf::cint16(m_curX); }
int ZeltPDF::PDFGetY() const { return pdf::cint16(m_curY); }

} // namespace ombrix
