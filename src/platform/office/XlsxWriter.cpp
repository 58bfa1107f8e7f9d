#include <QFile>
#include <xlsxwriter.h>

#include "platform/office/GridWriters.h"

namespace ombrix::office {

bool writeXlsx(const QString &path, const TextTable &rows, const QString &sheetName, QString *error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QString::fromUtf8("le classeur ne peut pas être créé.");
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *wrap = workbook_add_format(wb);
    format_set_text_wrap(wrap);
    QVector<int> widths;
    lxw_error failed = LXW_NO_ERROR;
    for (int r = 0; r < rows.size() && r < 1048576 && !failed; ++r)
        for (int c = 0; c < rows[r].size() && c < 16384; ++c) {
            const QString &text = rows[r][c];
            if (widths.size() <= c)
                widths.resize(c + 1);
            for (const QString &line : text.split(QLatin1Char('\n')))
                widths[c] = std::max(widths[c], int(line.size()));
            if (text.isEmpty())
                continue;
            failed = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(),
                                            r == 0 ? bold : (text.contains(QLatin1Char('\n')) ? wrap : nullptr));
            if (failed)
                break;
        }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c] + 2, 6, 80), nullptr);
    const lxw_error closed = workbook_close(wb);
    if (failed || closed) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(failed ? failed : closed));
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace ombrix::office
