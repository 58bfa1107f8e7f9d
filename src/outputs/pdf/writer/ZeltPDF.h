#pragma once
// ZeltPDF: the program's own PDF writer. One object writes one PDF 1.3 file in a
// single pass, as CR LF text lines in Windows-1252, with numbered objects, a cross-reference table,
// pages with content streams, the standard Type1 fonts measured from AFM files, JPEG photos copied
// unchanged into DCTDecode image objects, link annotations and an outline tree.
//
// The members keep the names the layouts call them by (PDFBeginDoc, PDFTextOut, ...). Coordinates are user units from the top-left corner of the
// page, y growing downwards. Errors are VbError exceptions (number and description);
// the setters with a closed range tell their notice (`setTeller`) and go on with a fallback. The file is
// written through a temporary file that the end of the document puts in place: a writer released
// before its document ends (after an error or a cancel, say) leaves nothing at the target path.
// The writer never runs the window's events itself: a caller whose window answers while the
// document ends hands `PDFEndDoc` its turn (`between`), which the end takes between its units and
// while it waits for the disk, never in the middle of a write.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <utility>
#include <future>
#include <memory>

#include "outputs/pdf/writer/AfmMetrics.h"
#include "platform/files/SafeFileBatch.h"

namespace ombrix {

class AsideRun;
class VbError;

namespace pdf {
class PhotoFile;
}

class ZeltPDF {
public:
    ZeltPDF();
    ~ZeltPDF();
    ZeltPDF(const ZeltPDF &) = delete;
    ZeltPDF &operator=(const ZeltPDF &) = delete;

    // What the writer has to tell the user (a setting out of its range, replaced by its default; a
    // photo it cannot take, left out): a title and a text. The writer shows nothing itself: each
    // notice is kept in `notices()` and handed to the caller's teller, which shows it (its progress
    // window out of the way); the writer goes on with its fallback once the teller returns.
    struct Notice {
        QString title;
        QString text;
    };
    using Teller = std::function<void(const Notice &)>;
    void setTeller(Teller tell) { m_tell = std::move(tell); }
    const QList<Notice> &notices() const { return m_notices; }

    // The bytes of the file that may wait for the disk: as the file grows its disk writes are
    // started, and beyond this many bytes not yet on disk the older ones are waited for, a slice at
    // a time, so that no write and no final flush waits long, however large the document.
    void setWritebackLimit(qint64 bytes) { m_writebackLimit = std::max<qint64>(bytes, 1); }
    qint64 writebackLimit() const { return m_writebackLimit; }
    // The bytes written to the file that are not yet known to be on disk.
    qint64 bytesNotOnDisk() const { return m_fileBytes - m_onDiskTo; }
    // The finished file goes to `batch` (complete, its disk writes started) instead of being put in
    // place by the writer: the batch puts it in place with the other files of the job. Null: the
    // writer puts it in place itself. Set before `PDFFileName`: the file's bytes are then summed as
    // they are written (`SafeFileBatch::placed` gives each file's checksum).
    void setCommitBatch(SafeFileBatch *batch) { m_batch = batch; }
    // With a batch: `PDFEndDoc` leaves the last writes of the file to the writer's worker and
    // returns, and `PDFHandOver` waits for them and hands the file to the batch; the caller makes its
    // next document meanwhile (a card's last megabytes written while the next card is laid out).
    void setHandOverLater(bool later) { m_handOverLater = later; }

    // ---- document and page settings -------------------------------------------
    void PDFPathConfiguration(const QString &sPathConfig);
    void PDFSetViewerPreferences(qint32 pViewerPref);
    void PDFSetZoomMode(qint32 pZoomMode);
    qint32 PDFGetZoomMode() const { return m_zoomMode; }
    void PDFUseThumbs(bool boThumbs) { m_useThumbs = boThumbs; }
    void PDFUseOutlines(bool boOutlines) { m_useOutlines = boOutlines; }
    void PDFSetLayoutMode(qint32 pLayoutMode);
    qint32 PDFGetLayoutMode() const { return m_layoutMode; }
    void PDFSetUnit(qint32 str_Unite);
    QString PDFGetUnit() const;
    void PDFOrientation(qint32 str_Orientation);
    void PDFFormatPage(qint32 str_FormatPage);
    void PDFFormatPage(double width, double height); // the two-element form, in points
    // The portrait width and height in points of format `str_FormatPage` (0 to 8: A0 to A5, Letter,
    // Legal, the business card); A4's for any other.
    static std::pair<double, double> formatSize(qint32 str_FormatPage);
    int PDFPageNumber() const { return m_pageNumber; }
    int PDFNbPage() const;
    void PDFProducer(const QString &s) { m_infoProducer = s; }
    void PDFSubject(const QString &s) { m_infoSubject = s; }
    void PDFKeywords(const QString &s) { m_infoKeywords = s; }
    void PDFCreator(const QString &s) { m_infoCreator = s; }
    void PDFAuthor(const QString &s) { m_infoAuthor = s; }
    void PDFTitle(const QString &s) { m_infoTitle = s; }
    // Opens the output (a temporary file beside the target). A failure is kept and raised by the
    // first write of the document (`PDFBeginDoc`), so that the caller sees it where the writing starts.
    void PDFFileName(const QString &str_FileName);
    QString PDFGetFileName() const { return m_fileName; }
    void PDFConfirm(bool boConfirm) { m_confirm = boConfirm; }
    void PDFView(bool boView) { m_view = boView; }
    bool confirmFlag() const { return m_confirm; }
    bool viewFlag() const { return m_view; }
    void PDFPageHeight(double in_PageHeight);
    double PDFGetPageHeight() const { return m_pageHeights.value(m_sizeIndex - 1); }
    void PDFPageWidth(double in_PageWidth);
    double PDFGetPageWidth() const { return m_pageWidths.value(m_sizeIndex - 1); }
    QString pageOrientation() const { return m_pageOrientations.value(m_sizeIndex - 1); }
    int sizeIndex() const { return m_sizeIndex; }
    void PDFSetLeftMargin(double in_left);
    double PDFGetLeftMargin() const { return m_leftMargin; }
    void PDFSetRightMargin(double in_right);
    double PDFGetRightMargin() const { return m_rightMargin; }
    void PDFSetTopMargin(double in_top);
    double PDFGetTopMargin() const { return m_topMargin; }
    void PDFSetBottomMargin(double in_bottom);
    double PDFGetBottomMargin() const { return m_bottomMargin; }
    void PDFSetCellMargin(double in_cell);
    double PDFGetCellMargin() const { return m_cellMargin; }
    void PDFSetMargins(int left, int top, int right = -1, int bottom = -1);
    int PDFGetX() const;
    int PDFGetY() const;
    double curX() const { return m_curX; }
    double curY() const { return m_curY; }

    // ---- graphics and colours ---------------------------------------------------
    void PDFSetLineStyle(qint32 pLineStyle);
    void PDFSetLineWidth(double pLineWidth) { m_lineWidth = pLineWidth; }
    void PDFSetDrawMode(qint32 pDrawMode);
    void PDFDrawEllipse(double x, double y, double rx, double ry, const QString &URLLink = QString());
    void PDFDrawPolygon(const QList<double> &pParam);
    void PDFDrawLineHor(double x, double y, double w);
    void PDFDrawLineVer(double x, double y, double h);
    void PDFDrawLine(double X1, double Y1, double X2, double Y2);
    void PDFDrawRectangle(double x, double y, double w, double h, const QString &URLLink = QString());
    // The three colour forms: a colour number (red + 256 green + 65536 blue), an HTML text "#RRGGBB",
    // and three components.
    void PDFSetTextColor(double gColor);
    void PDFSetTextColor(const QString &gColor);
    void PDFSetTextColor(double red, double green, double blue);
    void PDFSetLineColor(double gColor);
    void PDFSetLineColor(const QString &gColor);
    void PDFSetLineColor(double red, double green, double blue);
    void PDFSetDrawColor(double gColor);
    void PDFSetDrawColor(const QString &gColor);
    void PDFSetDrawColor(double red, double green, double blue);
    // The colour operators the setters made ("0 g" for a new writer).
    QString PDFGetTextColor() const { return QString::fromLatin1(m_textColorOp); }
    QString PDFGetLineColor() const { return QString::fromLatin1(m_lineColorOp); }
    QString PDFGetDrawColor() const { return QString::fromLatin1(m_drawColorOp); }

    // ---- fonts and AFM metrics --------------------------------------------------
    void PDFSetFont(qint32 str_Fontname, int in_FontSize, qint32 str_Style);
    void PDFLoadAfm(const QString &sPathAFM);
    // Width in points. An empty name means the current font and a size of 0 the current size; the
    // reference form hands those current values back.
    double PDFGetStringWidth(const QString &str_Txt, QString &str_FName, int &in_FSize);
    double PDFGetStringWidth(const QString &str_Txt, const QString &str_FName = QString(), int in_FSize = 0);
    // The width of `text` in the font named (empty: the current one) in thousandths of the font size:
    // PDFGetStringWidth is this times the size over 1000. A whole figure, so that the units of a text
    // cut where nothing composes across the cut are the sum of its parts' units.
    qint64 PDFStringUnits(const QString &text, const QString &fontName = QString());
    QString fontName() const { return m_fontName; }
    int fontSize() const { return m_fontSize; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isUnderline() const { return m_underline; }
    QStringList afmFonts() const { return m_afmFonts; }
    QString afmFolder() const { return m_afmFolder; }

    // ---- text output --------------------------------------------------------------
    double PDFTextHeight() const { return m_fontSize * m_unitScale; }
    void PDFSetRotation(double pAngle) { m_rotation = -pAngle; }
    void PDFTextOut(const QString &str_Text, double x = 0, double y = 0);

    // ---- cells --------------------------------------------------------------------
    void PDFSetAlignement(qint32 gAlignement);
    QString PDFGetAlignement() const;
    void PDFSetBorder(qint32 gBorder);
    void PDFSetFill(bool bFill) { m_fillCells = bFill; }
    void PDFCell(const QString &str_Text, double x, double y, double w, double h,
                 const QString &URLLink = QString());
    QString border() const { return m_border; }
    QString alignment() const { return m_alignment; }

    // ---- JPEG images -------------------------------------------------------------
    double PDFImageWidth(const QString &pFileName);
    double PDFImageHeight(const QString &pFileName);
    void PDFImage(const QString &pFileName, double x, double y, double w = 0, double h = 0,
                  const QString &URLLink = QString());
    // Photos placed in the document (each is copied into the file when the document ends).
    int imageCount() const { return m_imageCount; }

    // ---- links --------------------------------------------------------------------
    void PDFLink(double x, double y, const QString &str_Text, const QString &str_Link);

    // ---- document and pages ---------------------------------------------
    void PDFBeginDoc();
    // Writes the rest of the file and puts it in place (or hands it to the commit batch, whose older
    // files are then waited for on the disk while too many bytes wait), in units: a megabyte of a
    // photo copied into the file, the rest of the file, the file put in place. Every wait for the
    // disk (the older bytes while more than the write-back limit wait, the last ones and the file
    // system's final commit) runs on a worker (an `AsideRun`): on a busy disk they take a second or
    // more. A large file replaced is freed on a thread left aside, which the end does not wait for. The caller's `between` runs on its thread before
    // each unit and every kAnswerSliceMs while the end waits for the disk; its false, before the file
    // is in place, gives the document up: false is returned, nothing is at the target (an older file
    // stays whole), and the end does not wait for the disk (the work file goes to a thread that
    // closes it). A writer released before its document ends does the same.
    bool PDFEndDoc(const std::function<bool()> &between = {});
    // After a `PDFEndDoc` that left its file's last writes under way (`setHandOverLater`): waits for
    // them and hands the file to the batch, `between` taken as by `PDFEndDoc` (its false gives the
    // document up), a failed write thrown as by `PDFEndDoc`. True at once when nothing is left to
    // hand over.
    bool PDFHandOver(const std::function<bool()> &between = {});
    // Whether the file waits for `PDFHandOver`.
    bool handOverPending() const { return m_handOverPending; }
    // Photos copied whole into the file so far by the end of the document.
    int photosWritten() const { return m_endImage; }
    // Whether the end of the document put the file in place (or handed it to its batch) already:
    // from then on `between` cannot give it up.
    bool fileInPlace() const { return m_inPlace; }
    void PDFEndPage();
    void PDFNewPage();
    void PDFInit();

    // ---- outlines -----------------------------------------------------------------
    void PDFSetBookmark(const QString &text, int iLevel, double y = -1);
    int bookmarkCount() const { return int(m_bookmarks.size()); }

    // The content of the current page as written so far (Windows-1252 bytes).
    const QByteArray &pageContent() const { return m_pageContent; }
    double unitScale() const { return m_unitScale; }

    // Private routines that are pure functions, public for the tests.
    static QByteArray PadOffset10(const QByteArray &text);
    static QByteArray PDFNumber(double value, int decimals);
    static void LongToRGB(double colour, int &red, int &green, int &blue);

private:
    struct ImageRecord {
        int width = 0;
        int height = 0;
        QString colorSpace;
        int bitsPerComponent = 8;
        int orientation = 1;   // EXIF orientation: the turn and mirror of the placement matrix
        bool inverted = false; // CMYK inks stored inverted (Adobe marker): written with a decode array
        QString path;      // the file, read again when the document is written
        qint64 length = 0; // its size at placement
        size_t proof = 0;  // a hash of its first and last bytes at placement, to prove it unchanged
    };
    struct Link {
        double x, y, w, h;
        QString uri;
    };
    struct BookmarkEntry {
        QString title;
        int level = 0;
        double y = 0;
        int page = 0;
        bool hasPrev = false, hasNext = false, hasFirst = false, hasLast = false;
        int first = 0, next = 0, prev = 0, last = 0;
        int parent = 0;
    };

    // writing machinery
    static void PDFAppendLine(QByteArray &buffer, const QByteArray &text);
    void PDFNewObjectOffset(qint64 length);
    void recordAndWrite(const QByteArray &buffer);
    void writeRaw(const char *data, qint64 length);
    void writeRaw(const QByteArray &bytes) { writeRaw(bytes.constData(), bytes.size()); }
    char *outputSpace(qint64 length); // room for `length` bytes at the end of the output buffer
    // `last`: the document's end, which starts the disk writes of the rest itself.
    void flushOutput(bool last = false);
    // The worker that waits for the disk (made with the first wait).
    AsideRun &disk();
    // The worker that writes the full output buffers to the file, in order, while this thread fills
    // the next ones (made with the first write). This thread waits for it only when kWritesAhead
    // buffers are not written yet, before a wait for the disk of bytes it has not written, and at the
    // end of the file. A write into a busy disk's cache can itself wait (the kernel holds back a
    // program that makes pages dirty faster than the disk takes them): the end of the document
    // waits with the caller's turn running, before each photo slice (for room for it) and at the
    // end of the file; the pages' writes, made in the middle of the layouts' work, answer nothing. A
    // failed write is its unit's error, thrown on this thread by the next buffer handed over or
    // wait, and it ends the output as a failed write does.
    AsideRun &writer();
    // Waits until the writer has written the bytes before `to`, `answer` (when given) running every
    // kAnswerSliceMs meanwhile.
    void writtenTo(qint64 to, const std::function<void()> &answer = {});
    // Waits, `answer` running, until the writer takes a photo slice without a wait.
    void roomToWrite(const std::function<void()> &answer);
    // The bytes whose disk writes were started, beyond the write-back limit, handed to the worker to
    // be waited for (a megabyte at least, or all of them once the limit is passed).
    void queueSettle();
    // Waits, `answer` running every kAnswerSliceMs, until the worker holds `bytes` bytes at most
    // (everything, for -1).
    void waitForDisk(qint64 bytes, const std::function<void()> &answer);
    // The end of the document after the photos: the tail written, the file put in place or handed
    // to the batch. `turn` is the caller's turn (it throws to give the document up).
    void endFile(const std::function<void()> &turn);
    // The batch's file handed over once its writes have ended (the last part of `endFile`).
    void handOver(const std::function<void()> &turn);
    // Runs `body` as the end of the document runs: `between`'s false gives the document up (false),
    // a failed write ends the output and is thrown; the output goes afterwards unless it waits for
    // `PDFHandOver`.
    bool ending(const std::function<bool()> &between, const std::function<void(const std::function<void()> &)> &body);
    // The writer's output released; an unfinished work file is given up without waiting for the
    // disk: its name goes now, and a thread of its own ends the wait under way and closes it.
    void dropOutput();
    // A failed write of the output (system error `systemError`, 0 when unknown): the file is given
    // up and the failure raised, naming the file and the cause ("Disque plein.").
    [[noreturn]] void failWrite(int systemError);
    // The error of a failed write of `path` (system error `systemError`, 0 when unknown).
    static VbError writeFailure(const QString &path, int systemError);
    void beginObject();
    void PDFOutHeader();
    void PDFOutInfo();
    void PDFOutResources();
    void PDFOutCatalog();
    void PDFOutXrefTrailer();
    // pages
    void PDFOpenStream();
    void PDFCloseStream();
    void PDFOutPages();
    void PDFOutPage(int page);
    void growSizeTables();
    double pageHeight() const;
    // fonts
    void PDFOutFonts();
    const pdf::AfmWidths &afmFor(const QString &fontName);
    int fontNumber() const;
    // outlines
    void PDFOutOutlines();
    // graphics
    QByteArray PDFDashPattern(qint32 style) const;
    QByteArray point(double x, double y) const;
    QByteArray PDFCurveOp(double x1, double y1, double x2, double y2, double x3, double y3) const;
    QByteArray paintColourLines() const;
    void colourFromNumber(QByteArray &op, double colour, bool stroke);
    void colourFromHtml(QByteArray &op, const QString &colour, bool stroke, const QString &title,
                        const QString &message);
    void colourFromRgb(QByteArray &op, double r, double g, double b, bool stroke);
    static QByteArray PDFColorOp(int r, int g, int b, bool stroke);
    // text and cells
    QByteArray PDFUnderline(int mode, const QString &text, double x, double y);
    void PDFRotationMatrix(double angle, double x, double y);
    void PDFCellLine(const QString &t, double x, double y, double w, double h);
    // images and links
    bool imageExtensionOk(const QString &path, bool english);
    bool JPEGReadHeader(const QString &path, ImageRecord &record);
    void writePhotoSlice(); // the next megabyte of the photo being copied into the file
    void PDFObjectLink(const QString &URLLink, const QString &kind, double x, double y);
    void PDFAddLink(double x, double y, double w, double h, const QString &text, const QString &link);
    void tell(const QString &text, const QString &title);

    Teller m_tell;
    QList<Notice> m_notices;

    // output and objects
    std::unique_ptr<SafeFile> m_output;
    SafeFileBatch *m_batch = nullptr;
    qint64 m_writebackLimit = kDefaultWritebackLimit;
    // The writer's failure: its errors are thrown, and one that ended the output (a file that could
    // not be made, a failed write) is thrown again by every later write of the document.
    std::exception_ptr m_failure;
    QString m_fileName, m_outputPath;
    QByteArray m_objectBuffer, m_pageContent;
    // Written bytes wait in one large buffer and go to the file in large writes; a photo is read
    // straight into it. It holds 1 MiB, or the largest photo object when that is larger.
    std::unique_ptr<char[]> m_outputData;
    qint64 m_outputCapacity = 0, m_outputUsed = 0;
    // The buffers the writer is done with, taken again for the next bytes.
    std::vector<std::unique_ptr<char[]>> m_spareBuffers;
    qint64 m_fileBytes = 0, m_writebackFrom = 0; // bytes in the file; start of the range not yet sent to disk
    qint64 m_onDiskTo = 0;                       // the bytes before it are known to be on disk
    int m_objectCount = 0;
    qint64 m_bytesWritten = 0;
    QVector<qint64> m_objectOffsets; // index k - 1 holds objectOffsets(k)
    int m_offsetIndex = 1;
    qint64 m_streamHeaderLength = 0;
    int m_pagesObjectNumber = 0, m_resourcesObjectNumber = 0, m_catalogObjectNumber = 0;

    // information and viewing
    QString m_infoTitle, m_infoAuthor, m_infoCreator, m_infoKeywords, m_infoSubject, m_infoProducer;
    qint32 m_zoomMode = 0, m_layoutMode = 0, m_viewerPrefs = 0;
    bool m_viewerPrefsSet = false, m_useThumbs = false, m_useOutlines = false;
    bool m_confirm = false, m_view = false;

    // geometry and pages
    double m_unitScale = 72.0 / 2.54;
    QVector<double> m_pageWidths, m_pageHeights; // index k - 1 holds entry k
    QVector<QString> m_pageOrientations;
    int m_sizeIndex = 1;
    int m_pageNumber = 0;
    double m_curX = 0, m_curY = 0;
    int m_leftMargin = 1, m_topMargin = 1, m_rightMargin = 1, m_bottomMargin = 1, m_cellMargin = 3;
    QVector<int> m_contentObjectNumbers;
    bool m_contentTableEmpty = true; // the "-1" upper bound of a new writer
    QVector<double> m_treeWidths, m_treeHeights;
    int m_pageSlot = 1;
    int m_pagesWritten = 0;
    QVector<int> m_pageObjectNumbers;

    // fonts
    QString m_afmFolder;
    QStringList m_afmFonts;
    QHash<QString, pdf::AfmWidths> m_afmCache;
    // The metrics of the last few fonts measured, at hand without building their file path.
    struct RecentAfm {
        QString font, folder;
        pdf::AfmWidths widths;
    };
    std::array<RecentAfm, 4> m_recentAfm;
    int m_recentAfmNext = 0;
    QString m_fontName;
    int m_fontSize = 0;
    bool m_italic = false, m_bold = false, m_underline = false;
    int m_fontObjectCount = 0, m_fontSlot = 1;
    QVector<int> m_fontObjectNumbers;

    // drawing and text
    QByteArray m_textColorOp = "0 g", m_lineColorOp = "0 G", m_drawColorOp = "0 g";
    QByteArray m_dashOp, m_drawModeOp;
    double m_lineWidth = 0.567;
    double m_rotation = 0;
    QString m_alignment, m_border;
    bool m_fillCells = false;
    double m_wordSpacing = 0;

    // images and links
    QVector<ImageRecord> m_images; // index n - 1 holds record n
    int m_imageCount = 0;
    double m_lastImageWidth = 0, m_lastImageHeight = 0;
    QHash<int, QVector<Link>> m_linkTable; // by page
    QVector<bool> m_pageHasLinks;
    QVector<int> m_pageLinkCounts;
    int m_pageLinkCount = 0;
    QString m_linkText, m_linkObjectKind;
    qint64 m_linkRectWidth = 0;
    bool m_imageLink = false;

    // outlines
    QVector<BookmarkEntry> m_bookmarks;
    int m_bookmarkCount = 0;

    // the end of the document
    // The waits for the disk, in order on a worker: the older bytes beyond the write-back limit,
    // then the rest of the file and its flush, then the freeing of a large file it replaced.
    // While the end of the document waits between two units, the caller's turn runs meanwhile;
    // in the middle of a write, nothing.
    std::unique_ptr<AsideRun> m_disk;
    std::unique_ptr<AsideRun> m_writer;
    qint64 m_queuedTo = 0;                  // the bytes before it were handed to the worker
    bool m_inPlace = false;                 // the end put the file in place (or in its batch)
    bool m_handOverLater = false;           // the batch takes the file at PDFHandOver
    bool m_handOverPending = false;         // PDFEndDoc left the file's last writes under way
    int m_endImage = 0;                     // photos copied whole
    std::unique_ptr<pdf::PhotoFile> m_photo; // the photo being copied
    qint64 m_photoDone = 0;                 // its bytes copied so far
    size_t m_photoProof = 0;                // the proof of its first bytes
};

} // namespace ombrix
