// Reading .xls workbooks (the binary format of 1997 to 2003) through libfreexl. A compound file
// that holds an encrypted package (a workbook saved with a password) is told apart from one that
// is damaged.
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/xml/Utf8.h"
#include "platform/office/CellText.h"
#include "platform/office/Spreadsheet.h"
#include "platform/office/XlsChild.h"
#include "platform/office/XlsStructure.h"

namespace ombrix::office::detail {

namespace {
// The largest .xls file read: libfreexl holds the whole file in memory.
constexpr qint64 kMaxXlsBytes = 200ll * 1024 * 1024;

// The file's first kMaxXlsBytes + 1 bytes. QIODevice::read(n) sets aside n bytes before it reads,
// so the read is sized by the file, not by the bound: a small file costs little.
bool readBounded(const QString &path, QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte past the size, so a 1000-byte file is asked for 1001 bytes and yields
    // 1000, while a file over the bound yields the bound plus one.
    bytes = f.read(std::min(f.size(), kMaxXlsBytes) + 1);
    return true;
}

// Whether a compound file names an encryption stream ("EncryptionInfo", UTF-16 in its directory).
bool namesEncryption(const QString &path)
{
    // "EncryptionInfo" has 14 letters, so 28 bytes without the terminator. fromRawData keeps a
    // pointer instead of copying, which holds because a literal lives for the whole run.
    static const QByteArray needle = QByteArray::fromRawData(
        reinterpret_cast<const char *>(u"EncryptionInfo"), 28);
    QByteArray bytes;
    // The name is searched anywhere in the bytes, without walking the directory, so this also
    // works on a file whose structure was refused. A file that cannot be opened counts as naming
    // no encryption.
    return readBounded(path, bytes) && bytes.left(kMaxXlsBytes).contains(needle);
}

// The structure of the file as it is now (see XlsStructure.h).
XlsCheck checkedStructure(const QString &path)
{
    QByteArray bytes;
    // A file that cannot be opened is reported as Damaged, so callers have a single failure to
    // handle.
    return readBounded(path, bytes) ? checkXlsStructure(bytes) : XlsCheck::Damaged;
}

// The error of a child stopped by the deadline or "Annuler"; `fallback` for any other failure.
SheetError stoppedOr(ChildEnd end, const QString &path, const ReadOptions &options, const SheetError &fallback)
{
    if (end == ChildEnd::Cancelled)
        return unreadable(path, u("sa lecture a été annulée."));
    // The deadline is rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, and 2000
    // ms gives 2 as well.
    if (end == ChildEnd::TimedOut)
        return unreadable(path, u("sa lecture a dépassé %1 secondes.").arg((options.xlsDeadlineMs + 999) / 1000));
    // Reached for Failed, and also for Answered when the caller found the answer itself unusable.
    return fallback;
}

// Reads what a child sent, in order; `ok()` is false once the answer ran short.
class Answer {
public:
    explicit Answer(const QByteArray &bytes) : m_bytes(bytes) {}
    // Copies the raw bytes of a value as Sink::put wrote them, so the type asked for must be the
    // type sent. memcpy is used because a value may start at any offset, aligned or not.
    template<typename T> T get()
    {
        T v{};
        if (m_pos + qsizetype(sizeof v) > m_bytes.size()) {
            // A short read yields zero and moves to the end, so every later read fails too.
            // Callers may therefore read several values and test ok() once, but must test it
            // before relying on a zero.
            m_ok = false;
            m_pos = m_bytes.size();
            return v;
        }
        std::memcpy(&v, m_bytes.constData() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    // Expects a 32-bit length, then that many bytes of UTF-8.
    QString text()
    {
        const quint32 len = get<quint32>();
        // The length comes from the child, so it is compared with what is left before any byte is
        // read: a length of 50 with 20 bytes left fails the answer.
        if (!m_ok || qsizetype(len) > m_bytes.size() - m_pos) {
            m_ok = false;
            m_pos = m_bytes.size();
            return {};
        }
        const QString t = QString::fromUtf8(m_bytes.constData() + m_pos, qsizetype(len));
        m_pos += len;
        return t;
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    bool ok() const { return m_ok; }

private:
    // Only a reference: the byte array must outlive this object.
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// kCellBeyond ends a sheet whose places walked passed ReadOptions::maxXlsPlaces.
enum : quint8 { kCellEnd = 0, kCellInt, kCellDouble, kCellText, kCellDate, kCellTime, kCellBeyond };
// The status that opens a sheet's answer. Cells follow it only after kSheetOk.
enum : qint32 { kSheetOk = 0, kSheetMissing = 1, kSheetDamaged = 2 };

// Keeps no libfreexl handle between calls: load() and each readSheet() open the file anew inside
// runIsolated, so the path must stay readable as long as sheets are wanted. load() must succeed
// first, since it sets the sheet count that readSheet() checks against.
class XlsReader final : public WorkbookReader {
public:
    XlsReader(const QString &path, const ReadOptions &options)
        : m_path(path), m_name(QFile::encodeName(path)), m_options(options)
    {
    }

    bool load(SheetError &err)
    {
        // Tested before anything is read, so an oversized file is told "too large" and not
        // "damaged".
        if (QFileInfo(m_path).size() > kMaxXlsBytes) {
            err = tooLarge();
            return false;
        }
        switch (checkedStructure(m_path)) {
        case XlsCheck::Readable: break;
        case XlsCheck::Protected: err = protectedWorkbook(m_path); return false;
        case XlsCheck::Damaged:
            // A password-protected package is a compound file without a workbook stream, which the
            // structure check calls Damaged. The stream name tells the two apart for the message.
            err = namesEncryption(m_path) ? protectedWorkbook(m_path)
                                          : unreadable(m_path, u("le fichier est endommagé ou d'un autre format."));
            return false;
        }
        const QByteArray name = m_name;
        QByteArray bytes;
        const ChildEnd ended = runIsolated(
            [&name](Sink &out) {
                // The values go out in the order load() reads them back below: the result of the
                // opening, then password result and value, then sheet count result and value.
                // After a failed opening only the first is sent.
                const void *handle = nullptr;
                const qint32 rc = freexl_open(name.constData(), &handle);
                out.put(rc);
                if (rc != FREEXL_OK)
                    return;
                unsigned int password = 0, sheets = 0;
                const qint32 p = freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
                const qint32 c = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
                out.put(p);
                out.put(quint32(password));
                out.put(c);
                out.put(quint32(sheets));
                freexl_close(handle);
            },
            bytes, m_options, m_path);
        // Handled before the answer is looked at, since a stopped child may have sent only part of
        // it. The empty fallback is never used here: both ends have their own message.
        if (ended == ChildEnd::Cancelled || ended == ChildEnd::TimedOut) {
            err = stoppedOr(ended, m_path, m_options, {});
            return false;
        }
        Answer a(bytes);
        const qint32 rc = a.get<qint32>();
        // a.ok() matters as much as rc: an empty answer reads as 0, which is also the value of
        // FREEXL_OK.
        if (ended != ChildEnd::Answered || !a.ok() || rc != FREEXL_OK) {
            err = namesEncryption(m_path) ? protectedWorkbook(m_path)
                                          : unreadable(m_path, u("le fichier est endommagé ou d'un autre format."));
            return false;
        }
        const qint32 p = a.get<qint32>();
        const quint32 password = a.get<quint32>();
        const qint32 c = a.get<qint32>();
        const quint32 sheets = a.get<quint32>();
        if (!a.ok()) {
            err = unreadable(m_path, u("le fichier est endommagé ou d'un autre format."));
            return false;
        }
        if (p == FREEXL_OK && password != FREEXL_BIFF_PLAIN) {
            err = protectedWorkbook(m_path);
            return false;
        }
        // readSheet() hands libfreexl the sheet index as an unsigned short; with at most 65535
        // sheets the highest index is 65534, which fits.
        if (c != FREEXL_OK || sheets == 0 || sheets > 65535) {
            err = unreadable(m_path, u("le classeur ne contient aucune feuille."));
            return false;
        }
        m_sheets = int(sheets);
        return true;
    }

    int sheetCount() const override { return m_sheets; }

    bool readSheet(int n, SheetCells &cells, SheetError &err) override
    {
        cells.clear();
        // Sheets are numbered from 1 here, and from 0 in libfreexl.
        if (n < 1 || n > m_sheets) {
            err = noSuchSheet();
            return false;
        }
        if (checkedStructure(m_path) != XlsCheck::Readable) { // changed since it was opened
            err = unreadable(m_path, u("une feuille du classeur est endommagée."));
            return false;
        }
        const QByteArray name = m_name;
        QByteArray bytes;
        const int maxCells = cells.limit();
        const qint64 maxPlaces = m_options.maxXlsPlaces;
        const ChildEnd ended = runIsolated([&](Sink &out) { sendSheet(out, name, n, maxCells, maxPlaces); }, bytes,
                                           m_options, m_path);
        Answer a(bytes);
        const qint32 status = a.get<qint32>();
        // "Missing" is believed only from a child that ended normally and whose status arrived
        // whole; otherwise the case below reports the failure.
        if (ended == ChildEnd::Answered && a.ok() && status == kSheetMissing) {
            err = noSuchSheet();
            return false;
        }
        // An empty answer would read as kSheetOk, which is 0, hence the test of a.ok().
        // stoppedOr() picks the message for a stopped child and keeps "damaged" for the rest.
        if (ended != ChildEnd::Answered || !a.ok() || status != kSheetOk) {
            err = stoppedOr(ended, m_path, m_options, unreadable(m_path, u("une feuille du classeur est endommagée.")));
            return false;
        }
        for (;;) {
            const quint8 type = a.get<quint8>();
            // Leaves the loop both at the end marker and on a short answer; the test of a.ok()
            // after the loop separates them.
            if (!a.ok() || type == kCellEnd)
                break;
            if (type == kCellBeyond) {
                err = tooLarge();
                return false;
            }
            // Each cell is its type, a 32-bit row, a 16-bit column, then the value, in the order
            // sendSheet() writes them.
            const quint32 r = a.get<quint32>();
            const quint16 c = a.get<quint16>();
            QString text;
            switch (type) {
            case kCellInt: text = QString::number(a.get<qint32>()); break;
            case kCellDouble: text = frenchNumber(a.get<double>()); break;
            case kCellDate: text = frenchIsoDate(a.text()); break;
            // Text and time cells both land here and keep their text as libfreexl gave it.
            default: text = a.text(); break;
            }
            // Stops before a value cut short is stored as a zero or an empty text.
            if (!a.ok())
                break;
            // Rows and columns arrive counted from 0 and are stored from 1: the first cell, (0,
            // 0), becomes (1, 1).
            if (!cells.set(int(r) + 1, int(c) + 1, text)) {
                err = tooLarge();
                return false;
            }
        }
        if (!a.ok()) {
            err = unreadable(m_path, u("une feuille du classeur est endommagée."));
            return false;
        }
        return true;
    }

private:
    // In the child: sheet n's cells, row by row, up to the row horizon and one cell past the most a
    // sheet may hold (the parent then says the sheet is too large); with `maxPlaces`, the walk ends
    // with kCellBeyond past that many places.
    static void sendSheet(Sink &out, const QByteArray &name, int n, int maxCells, qint64 maxPlaces)
    {
        const void *handle = nullptr;
        if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
            out.put(qint32(kSheetDamaged));
            return;
        }
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(n - 1)) != FREEXL_OK) {
            out.put(qint32(kSheetMissing));
            freexl_close(handle);
            return;
        }
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            out.put(qint32(kSheetDamaged));
            freexl_close(handle);
            return;
        }
        // Sent before the cells, so nothing found later can change the status; the closing marker
        // tells how the walk ended.
        out.put(qint32(kSheetOk));
        rows = std::min<unsigned int>(rows, kRowHorizon);
        qint64 sent = 0;
        qint64 walked = 0;
        // With maxCells at 3, the walk goes on until 4 cells are sent.
        for (unsigned int r = 0; r < rows && sent <= maxCells; ++r)
            for (unsigned short c = 0; c < cols && sent <= maxCells; ++c) {
                // Counts places, empty ones included, because a nearly empty sheet may still
                // declare 65536 rows of 256 columns, over 16 million places to visit. A limit of 0
                // turns the bound off.
                if (maxPlaces > 0 && ++walked > maxPlaces) {
                    out.put(quint8(kCellBeyond));
                    freexl_close(handle);
                    return;
                }
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK)
                    continue;
                quint8 type = kCellEnd;
                switch (v.type) {
                case FREEXL_CELL_INT: type = kCellInt; break;
                case FREEXL_CELL_DOUBLE: type = kCellDouble; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: type = kCellText; break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: type = kCellDate; break;
                case FREEXL_CELL_TIME: type = kCellTime; break;
                // Continues the column loop, not the switch: empty cells and types not listed send
                // nothing and do not count as sent.
                default: continue;
                }
                // Absent or empty texts are dropped before the cell's header is written, so the
                // parent never receives a cell without a value.
                if ((type == kCellText || type == kCellDate || type == kCellTime)
                    && (!v.value.text_value || !*v.value.text_value))
                    continue;
                out.put(type);
                out.put(quint32(r));
                out.put(quint16(c));
                if (type == kCellInt)
                    out.put(qint32(v.value.int_value));
                else if (type == kCellDouble)
                    out.put(v.value.double_value);
                else
                    out.putText(v.value.text_value);
                ++sent;
            }
        // Without this marker the parent would run out of bytes and report the sheet as damaged,
        // which is how a cut answer is noticed.
        out.put(quint8(kCellEnd));
        freexl_close(handle);
    }

    QString m_path;
    QByteArray m_name;
    ReadOptions m_options;
    // Stays 0 until load() succeeds, so readSheet() refuses any number before that.
    int m_sheets = 0;
};
} // namespace

std::unique_ptr<WorkbookReader> openXls(const QString &path, const ReadOptions &options, SheetError &err)
{
    // On failure the reader is destroyed and `err` holds the reason.
    auto r = std::make_unique<XlsReader>(path, options);
    if (!r->load(err))
        return nullptr;
    return r;
}

} // namespace ombrix::office::detail
