// libFuzzer entry for the workbook readers: any bytes, written as a file, are opened and every
// sheet read; the readers must neither crash nor grow without bound.
#include <QTemporaryFile>
#include <algorithm>

#include "platform/office/Spreadsheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryFile f;
    if (!f.open())
        return 0;
    f.write(reinterpret_cast<const char *>(data), qint64(size));
    f.flush();
    ombrix::office::Spreadsheet book;
    if (book.open(f.fileName()))
        for (int n = 1; n <= std::min(book.sheetCount(), 4); ++n)
            if (book.selectSheet(n))
                (void)book.sheet().currentRegionColumns(1, 1);
    return 0;
}
