/*
 * Hands the program the default printer's settings as text. The installed callback asks the system
 * again at each call, so a newly chosen default printer is picked up without installing anything
 * twice; with no default printer it returns an empty optional.
 */
#include "mainwindow/CurrentPrinter.h"

#include "core/board/BoardDocument.h"
#include "print/PaperSizes.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace ombrix {

namespace {
// The paper-table code whose size matches the page size (either way round), 0 when none does.
int paperCodeOf(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    for (int code = 1; code <= 41; ++code) {
        const print::PaperFormat f = print::paperFormat(code);
        if (f.code == 0 || f.widthMm <= 0)
            continue;
        // Both sides must differ by less than 1 mm, so a page reported as 209.9 x 297.0 still
        // matches a 210 x 297 entry.
        const bool same = std::abs(f.widthMm - mm.width()) < 1.0 && std::abs(f.heightMm - mm.height()) < 1.0;
        const bool turned = std::abs(f.widthMm - mm.height()) < 1.0 && std::abs(f.heightMm - mm.width()) < 1.0;
        if (same || turned)
            return code;
    }
    return 0;
}
} // namespace

void installCurrentPrinterProvider()
{
    setCurrentPrinterProvider([]() -> std::optional<PrinterValues> {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return std::nullopt;
        QPrinter printer(info, QPrinter::HighResolution);
        PrinterValues v;
        v.deviceName = info.printerName();
        v.quality = QString::number(printer.resolution());
        // Becomes "0" when the default page size is in no table entry.
        v.paperSize = QString::number(paperCodeOf(info.defaultPageSize()));
        v.copies = QString::number(qMax(1, printer.copyCount()));
        return v;
    });
}

} // namespace ombrix
