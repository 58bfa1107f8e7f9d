/*
 * Prepares what the furniture routines share and gives them their basic canvas operations.
 * Settings become printer fonts, a page selection, paper sizes and alignment offsets, which the
 * drawing routines then read from the context. Pictures are looked up in the job's image index, or
 * in an empty one when the job has none. The small functions at the end handle sheets, single
 * lines and fitting a line to a width.
 */
#include "outputs/print/furniture/PrintFurnitureContext.h"

#include "outputs/toolkit/PageSelection.h"
#include "platform/files/IniFile.h"
#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/print/layouts/PrintPhoto.h"

namespace ombrix::printfurniture {

// Without a settings file or a device name there is no section to read, and both offsets stay 0.
PrinterOffsets readPrinterOffsets(const QString &iniPath, const QString &deviceName, bool portrait)
{
    PrinterOffsets o;
    if (iniPath.isEmpty() || deviceName.isEmpty())
        return o;
    const QString kind = portrait ? QStringLiteral("Portrait") : QStringLiteral("Paysage");
    // An offset outside the alignment dialog's range is no offset a printer was given.
    auto read = [&](const QString &axis) {
        // Both limits are included: 254 is kept, 255 becomes 0 and is not clipped to 254.
        const double v = print::leadingNumber(LireINI(iniPath, deviceName, axis + QStringLiteral(" ") + kind));
        return (v >= -254 && v <= 254) ? v : 0.0;
    };
    o.H = read(QStringLiteral("Horizontal"));
    o.V = read(QStringLiteral("Vertical"));
    return o;
}

print::PrinterFontSet printerFontSet(const printdialog::PrintSettings &s)
{
    print::PrinterFontSet set;
    for (const printdialog::PrintFontChoice &f : s.fonts) {
        print::PrinterFontRecord r;
        r.name = f.name;
        // Text that is not wholly numeric falls back to the number it begins with.
        r.size = print::isNumericText(f.size) ? print::numericValue(f.size) : print::leadingNumber(f.size);
        r.bold = f.bold;
        r.italic = f.italic;
        // Keeps the low 24 bits, the three colour bytes: 0x01FF8040 becomes 0xFF8040.
        r.color = int(f.color & 0xFFFFFF);
        set.append(r);
    }
    return set;
}

// The settings pointer must be set first. The canvas may be null, which gives an empty device name
// and so zero offsets. The total, the entries, the plan and the images are not touched here.
void PrintFurnitureContext::setUp(const QString &iniPath)
{
    fonts = printerFontSet(*s);
    allPages = s->optPages == 0;
    parity = s->cboPagesPaires;
    // The typed page text is read only when a selection is in force.
    pageList = allPages ? QStringList() : buildPageList(s->txtPages);
    paperW = s->paperWidth;
    paperH = s->paperHeight;
    printableW = s->printableWidth;
    offsets = readPrinterOffsets(iniPath, canvas ? canvas->deviceName() : QString(), s->portrait());
}

bool PrintFurnitureContext::published(int page) const
{
    return PRINT_Page_A_Publier(allPages, parity, pageList, page);
}

void PrintFurnitureContext::applyFont(int n) const
{
    print::PRINT_Police_Imprimante(*canvas, fonts, n, s->niveauxDeGris());
}

double PrintFurnitureContext::pictureRatio(const QString &path) const
{
    return (categoryImages ? *categoryImages : m_none).pictureRatio(path);
}

QImage PrintFurnitureContext::picture(const QString &path, const QSizeF &mm) const
{
    const print::CategoryImageIndex &images = categoryImages ? *categoryImages : m_none;
    const QSize size = images.pictureSize(path);
    // Written as "not greater than 0" so that a NaN size is refused along with zero and negative
    // ones.
    if (!size.isValid() || !(mm.width() > 0) || !(mm.height() > 0))
        return QImage();
    // Without a canvas to ask for its resolution, 300 dpi is assumed.
    const double dpi = canvas ? printlayouts::printDpi(*canvas) : 300.0;
    return images.picture(path, printlayouts::printPixels(size, mm.width(), mm.height(), dpi));
}

QString PrintFurnitureContext::level1Column() const
{
    // value() returns an empty string for an index outside the list, such as the -1 of a combo box
    // with nothing chosen.
    return s->cboTriListe().value(s->cboTri[0]);
}

void beginPrinterPage(PrintFurnitureContext &c, bool published, bool &firstPage)
{
    if (!published)
        return;
    if (firstPage)
        firstPage = false;
    else
        c.canvas->newPage();
}

void printAt(print::PrintCanvas &canvas, double x, double y, const QString &line)
{
    if (line.isEmpty())
        return;
    canvas.setCurrentPosition(x, y);
    canvas.printText(line);
}

// The caller sets the font beforehand, as the search starts from the canvas's current size.
double fitOnCanvas(print::PrintCanvas &canvas, const QString &line, double step, double room)
{
    double width = 0;
    // Each trial size is put on the canvas because textWidth measures with the current font. The
    // size is set once more afterwards, so the canvas ends on the one returned.
    const double size = print::shrinkToFit(canvas.font().size, step, room, [&](double points) {
        canvas.setFontSize(points);
        return canvas.textWidth(line);
    }, width);
    canvas.setFontSize(size);
    return width;
}

} // namespace ombrix::printfurniture
