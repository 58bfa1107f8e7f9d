// libFuzzer entry for the workbook readers: any bytes, written as a file, are opened and every
// sheet read; the readers must neither crash nor grow without bound. libfreexl runs in this
// process, behind the same structure check as in the program, so that a fault in it is a crash of
// the run with its input; the bounds are lowered so that a sheet claiming the whole grid is "too
// large" after a few thousand cells instead of two million.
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
    ombrix::office::ReadOptions options;
    options.maxCells = 20000;
    options.maxXlsPlaces = 1 << 16;
    options.xlsInProcess = true;
    ombrix::office::Spreadsheet book;
    book.setOptions(options);
    if (book.open(f.fileName()))
        for (int n = 1; n <= std::min(book.sheetCount(), 4); ++n)
            if (book.selectSheet(n))
                (void)book.sheet().currentRegionColumns(1, 1);
    return 0;
}
