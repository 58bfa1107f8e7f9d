/*
 * Keeps one printer choice for the whole process, opens canvases with it, and matches sizes in
 * millimetres to the codes of the paper table. `set` stores the choice without looking at the
 * installed queues; `deviceName` does that at each call, and `open` builds the canvas and then
 * applies the stored settings if that canvas is on the chosen printer. The paper functions compare
 * what Qt reports of a printer with codes 1 to 41.
 */
#include "outputs/toolkit/canvas/CurrentPrinter.h"

#include "outputs/toolkit/PaperSizes.h"

#include <QPageSize>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace ombrix::print {

namespace {
PrinterChoice &stored()
{
    // Built on first use and shared by reference. Nothing locks it, so reads and writes belong on
    // one thread.
    static PrinterChoice choice;
    return choice;
}

bool installed(const QString &name) { return !name.isEmpty() && PrinterCanvas::installedPrinters().contains(name); }
} // namespace

namespace CurrentPrinter {

PrinterChoice choice() { return stored(); }

void set(const PrinterChoice &choice)
{
    PrinterChoice c = choice;
    // 0 copies become 1 and 40000 become 32767. A negative quality becomes 0, which `open` takes
    // as the driver's own resolution.
    c.copies = std::clamp(c.copies, 1, 32767);
    c.quality = std::max(0, c.quality);
    stored() = c;
}

void reset() { stored() = PrinterChoice(); }

QString deviceName()
{
    const QStringList all = PrinterCanvas::installedPrinters();
    if (all.isEmpty())
        return QString();
    // A missing printer is passed over but stays stored, so it becomes current again once it is
    // back in the list.
    if (all.contains(stored().deviceName))
        return stored().deviceName;
    const QString system = QPrinterInfo::defaultPrinterName();
    return all.contains(system) ? system : all.first();
}

std::unique_ptr<PrinterCanvas> open(QString *error) { return open(deviceName(), error); }

std::unique_ptr<PrinterCanvas> open(const QString &name, QString *error)
{
    if (!PrinterCanvas::printerInstalled()) {
        if (error)
            *error = PrinterCanvas::noPrinterMessage();
        return nullptr;
    }
    std::unique_ptr<PrinterCanvas> canvas = PrinterCanvas::forPrinter(name, error);
    if (!canvas)
        return nullptr;
    const PrinterChoice &c = stored();
    // The chosen settings belong to the chosen printer only; a printer chosen before that is no
    // longer installed leaves the current one (the default) with its own settings.
    if (installed(c.deviceName) && canvas->deviceName() == c.deviceName) {
        // Zero means "leave the driver's value", hence the tests. Copies, orientation and colour
        // have no such value and are set each time.
        if (c.quality > 0)
            canvas->setResolution(c.quality);
        if (c.paperCode > 0)
            canvas->setPaperCode(c.paperCode);
        canvas->setCopies(c.copies);
        canvas->setOrientation(c.orientation);
        canvas->setColorMode(c.colour);
    }
    return canvas;
}

} // namespace CurrentPrinter

QString printerDriverName(const QString &deviceName)
{
    return QPrinterInfo::printerInfo(deviceName).makeAndModel();
}

namespace {
bool sameSize(const PaperFormat &f, double widthMm, double heightMm)
{
    // Each side must differ by less than 1 mm. A 210 x 297 format matches 296.9 x 210.2 through
    // `turned`, with differences of 0.2 and 0.1.
    const bool upright = std::abs(f.widthMm - widthMm) < 1.0 && std::abs(f.heightMm - heightMm) < 1.0;
    const bool turned = std::abs(f.widthMm - heightMm) < 1.0 && std::abs(f.heightMm - widthMm) < 1.0;
    return f.hasSize() && (upright || turned);
}
} // namespace

int paperCodeOfSize(double widthMm, double heightMm)
{
    // When two codes share a size, the lower one is returned.
    for (int code = 1; code <= 41; ++code)
        if (sameSize(paperFormat(code), widthMm, heightMm))
            return code;
    return 0;
}

QList<int> printerPaperCodes(const QString &deviceName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    QList<int> codes;
    if (info.isNull())
        return codes;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    for (int code = 1; code <= 41; ++code) {
        const PaperFormat f = paperFormat(code);
        if (!f.hasSize())
            continue;
        for (const QPageSize &size : sizes) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            if (sameSize(f, mm.width(), mm.height())) {
                codes << code;
                // One match is enough: leaving here lists a code once even if several of the
                // printer's sizes fit it.
                break;
            }
        }
    }
    return codes;
}

int printerDefaultPaperCode(const QString &deviceName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    if (info.isNull())
        return 0;
    const QSizeF mm = info.defaultPageSize().size(QPageSize::Millimeter);
    return paperCodeOfSize(mm.width(), mm.height());
}

} // namespace ombrix::print
