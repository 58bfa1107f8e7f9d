/*
 * Registers a callback that reads the current printer's name and settings, the numbers turned into
 * decimal text, for the board document.
 */
#include "mainwindow/commands/CurrentPrinter.h"

#include "core/board/BoardDocument.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"

namespace ombrix {

void installCurrentPrinterProvider()
{
    setCurrentPrinterProvider([]() -> std::optional<PrinterValues> {
        // Opened on each call and released on return: only the copied values outlive it.
        std::unique_ptr<print::PrinterCanvas> printer = print::CurrentPrinter::open();
        if (!printer)
            return std::nullopt;
        PrinterValues v;
        v.deviceName = printer->deviceName();
        v.quality = QString::number(printer->resolution());
        v.paperSize = QString::number(printer->paperCode());
        v.copies = QString::number(printer->copies());
        return v;
    });
}

} // namespace ombrix
