// Reading .xls workbooks (the binary format of 1997 to 2003) through libfreexl. A compound file
// that holds an encrypted package (a workbook saved with a password) is told apart from one that
// is damaged.
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/office/CellText.h"
#include "platform/office/Spreadsheet.h"
#include "platform/office/XlsStructure.h"

namespace ombrix::office::detail {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The largest .xls file read: libfreexl holds the whole file in memory.
constexpr qint64 kMaxXlsBytes = 200ll * 1024 * 1024;

// Whether a compound file names an encryption stream ("EncryptionInfo", UTF-16 in its directory).
bool namesEncryption(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray needle = QByteArray::fromRawData(
        reinterpret_cast<const char *>(u"EncryptionInfo"), 28);
    const QByteArray bytes = f.read(kMaxXlsBytes);
    return bytes.contains(needle);
}

// The structure of the file as it is now (see XlsStructure.h).
XlsCheck checkedStructure(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return XlsCheck::Damaged;
    return checkXlsStructure(f.read(kMaxXlsBytes + 1));
}

// libfreexl is given only files whose structure was checked first, and it still runs in a child
// process of its own: should a file the check let through mislead it into reading past its
// buffers, only the child goes down. The child reads what is asked and sends it back through a
// pipe; a child that dies or answers wrongly makes the file "damaged", nothing more.
//
// Runs `work` in a child process, with the write end of a pipe; returns what it wrote when it ended
// normally with status 0.
bool runIsolated(const std::function<void(int)> &work, QByteArray &answer)
{
    answer.clear();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0) {
            answer.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes to the pipe, whole; the child ends at once when the reading side is gone.
void put(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(3);
        p += n;
        size -= size_t(n);
    }
}
template<typename T> void put(int fd, T value) { put(fd, &value, sizeof value); }
void putText(int fd, const char *text)
{
    const quint32 len = text ? quint32(std::strlen(text)) : 0;
    put(fd, len);
    put(fd, text, len);
}

// Reads what a child sent, in order; `ok()` is false once the answer ran short.
class Answer {
public:
    explicit Answer(const QByteArray &bytes) : m_bytes(bytes) {}
    template<typename T> T get()
    {
        T v{};
        if (m_pos + qsizetype(sizeof v) > m_bytes.size()) {
            m_ok = false;
            m_pos = m_bytes.size();
            return v;
        }
        std::memcpy(&v, m_bytes.constData() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    QString text()
    {
        const quint32 len = get<quint32>();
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
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

enum : quint8 { kCellEnd = 0, kCellInt, kCellDouble, kCellText, kCellDate, kCellTime };
enum : qint32 { kSheetOk = 0, kSheetMissing = 1, kSheetDamaged = 2 };

class XlsReader final : public WorkbookReader {
public:
    explicit XlsReader(const QString &path) : m_path(path), m_name(QFile::encodeName(path)) {}

    bool load(SheetError &err)
    {
        if (QFileInfo(m_path).size() > kMaxXlsBytes) {
            err = tooLarge();
            return false;
        }
        switch (checkedStructure(m_path)) {
        case XlsCheck::Readable: break;
        case XlsCheck::Protected: err = protectedWorkbook(m_path); return false;
        case XlsCheck::Damaged:
            err = namesEncryption(m_path) ? protectedWorkbook(m_path)
                                          : unreadable(m_path, u("le fichier est endommagé ou d'un autre format."));
            return false;
        }
        const QByteArray name = m_name;
        QByteArray bytes;
        const bool ended = runIsolated(
            [&name](int fd) {
                const void *handle = nullptr;
                const qint32 rc = freexl_open(name.constData(), &handle);
                put(fd, rc);
                if (rc != FREEXL_OK)
                    return;
                unsigned int password = 0, sheets = 0;
                const qint32 p = freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
                const qint32 c = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
                put(fd, p);
                put(fd, quint32(password));
                put(fd, c);
                put(fd, quint32(sheets));
                freexl_close(handle);
            },
            bytes);
        Answer a(bytes);
        const qint32 rc = a.get<qint32>();
        if (!ended || !a.ok() || rc != FREEXL_OK) {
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
        const bool ended = runIsolated([&name, n](int fd) { sendSheet(fd, name, n); }, bytes);
        Answer a(bytes);
        const qint32 status = a.get<qint32>();
        if (ended && a.ok() && status == kSheetMissing) {
            err = noSuchSheet();
            return false;
        }
        if (!ended || !a.ok() || status != kSheetOk) {
            err = unreadable(m_path, u("une feuille du classeur est endommagée."));
            return false;
        }
        for (;;) {
            const quint8 type = a.get<quint8>();
            if (!a.ok() || type == kCellEnd)
                break;
            const quint32 r = a.get<quint32>();
            const quint16 c = a.get<quint16>();
            QString text;
            switch (type) {
            case kCellInt: text = QString::number(a.get<qint32>()); break;
            case kCellDouble: text = frenchNumber(a.get<double>()); break;
            case kCellDate: text = frenchIsoDate(a.text()); break;
            default: text = a.text(); break;
            }
            if (!a.ok())
                break;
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
    // sheet may hold (the parent then says the sheet is too large).
    static void sendSheet(int fd, const QByteArray &name, int n)
    {
        const void *handle = nullptr;
        if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
            put(fd, qint32(kSheetDamaged));
            return;
        }
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(n - 1)) != FREEXL_OK) {
            put(fd, qint32(kSheetMissing));
            return;
        }
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            put(fd, qint32(kSheetDamaged));
            return;
        }
        put(fd, qint32(kSheetOk));
        rows = std::min<unsigned int>(rows, kRowHorizon);
        qint64 sent = 0;
        for (unsigned int r = 0; r < rows && sent <= kMaxCells; ++r)
            for (unsigned short c = 0; c < cols && sent <= kMaxCells; ++c) {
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
                default: continue;
                }
                if ((type == kCellText || type == kCellDate || type == kCellTime)
                    && (!v.value.text_value || !*v.value.text_value))
                    continue;
                put(fd, type);
                put(fd, quint32(r));
                put(fd, quint16(c));
                if (type == kCellInt)
                    put(fd, qint32(v.value.int_value));
                else if (type == kCellDouble)
                    put(fd, v.value.double_value);
                else
                    putText(fd, v.value.text_value);
                ++sent;
            }
        put(fd, quint8(kCellEnd));
        freexl_close(handle);
    }

    QString m_path;
    QByteArray m_name;
    int m_sheets = 0;
};
} // namespace

std::unique_ptr<WorkbookReader> openXls(const QString &path, SheetError &err)
{
    auto r = std::make_unique<XlsReader>(path);
    if (!r->load(err))
        return nullptr;
    return r;
}

} // namespace ombrix::office::detail
