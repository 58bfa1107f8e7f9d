// Reading .xls workbooks (the binary format of 1997 to 2003) through libfreexl. A compound file
// that holds an encrypted package (a workbook saved with a password) is told apart from one that
// is damaged.
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

#include "platform/office/CellText.h"
#include "platform/office/Spreadsheet.h"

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

class XlsReader final : public WorkbookReader {
public:
    explicit XlsReader(const QString &path) : m_path(path) {}
    ~XlsReader() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    bool load(SheetError &err)
    {
        if (QFileInfo(m_path).size() > kMaxXlsBytes) {
            err = tooLarge();
            return false;
        }
        const int rc = freexl_open(QFile::encodeName(m_path).constData(), &m_handle);
        if (rc != FREEXL_OK) {
            err = namesEncryption(m_path) ? protectedWorkbook(m_path)
                                          : unreadable(m_path, u("le fichier est endommagé ou d'un autre format."));
            return false;
        }
        unsigned int info = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN) {
            err = protectedWorkbook(m_path);
            return false;
        }
        if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0) {
            err = unreadable(m_path, u("le classeur ne contient aucune feuille."));
            return false;
        }
        m_sheets = int(info);
        return true;
    }

    int sheetCount() const override { return m_sheets; }

    bool readSheet(int n, SheetCells &cells, SheetError &err) override
    {
        cells.clear();
        if (freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(n - 1)) != FREEXL_OK) {
            err = noSuchSheet();
            return false;
        }
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(m_handle, &rows, &cols) != FREEXL_OK) {
            err = unreadable(m_path, u("une feuille du classeur est endommagée."));
            return false;
        }
        rows = std::min<unsigned int>(rows, kRowHorizon);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK)
                    continue;
                if (!cells.set(int(r) + 1, int(c) + 1, shown(v))) {
                    err = tooLarge();
                    return false;
                }
            }
        return true;
    }

private:
    static QString shown(const FreeXL_CellValue &v)
    {
        switch (v.type) {
        case FREEXL_CELL_INT: return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE: return frenchNumber(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: return v.value.text_value ? frenchIsoDate(QString::fromUtf8(v.value.text_value)) : QString();
        case FREEXL_CELL_TIME: return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        default: return {};
        }
    }

    QString m_path;
    const void *m_handle = nullptr;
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
