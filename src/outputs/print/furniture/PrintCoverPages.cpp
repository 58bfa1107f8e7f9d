/*
 * Prints the cover and the comments page of a board. Both follow the same course: leave if the
 * page is not wanted, take a page number, leave if the selection excludes it, then start the
 * sheet, draw header and footer, and place the text. The number is taken before the selection
 * test, so numbering is the same whichever pages are printed. Lines too wide for the space between
 * the margins are reduced in size one by one.
 */
#include "outputs/print/furniture/PrintCoverPages.h"

#include "outputs/print/furniture/PrintPageHeader.h"
#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"

namespace ombrix::printfurniture {

namespace {

// Every line starts again at `size`, lowered one point at a time (never below 1 point) while it is
// wider than `room`. Returns its width.
double fittedLine(print::PrintCanvas &canvas, const QString &line, double size, double room)
{
    // The size is set again for each line because fitOnCanvas leaves its reduced size in force,
    // and a long line would otherwise shrink those after it.
    canvas.setFontSize(size);
    if (line.isEmpty())
        return 0;
    return fitOnCanvas(canvas, line, 1, room);
}

} // namespace

// A cover that is not ticked takes no page number, while a ticked one outside the selection does.
void PRINT_Page_Garde(PrintFurnitureContext &c, int &page, bool &firstPage)
{
    const auto &s = *c.s;
    if (s.chkOption[0] != 1)
        return;
    ++page;
    if (!c.published(page))
        return;
    beginPrinterPage(c, true, firstPage);
    double y = c.topEdge();
    PRINT_Entete_Page(c, QString(), y, 1, 1, true);
    PRINT_PiedPage(c, page, c.total);

    print::PrintCanvas &canvas = *c.canvas;
    const double PW = c.paperWidth();
    const double room = PW - c.leftEdge() - c.rightAllowance();
    canvas.setFont(print::CanvasFont{QStringLiteral("Tahoma"), 24, false, false});
    canvas.setForeColor(Qt::black);
    const QStringList lines = print::cutLines(print::trimBlanks(s.txtTitrePageGarde));
    // Replaces the y left by the header. The block starts its own height above the middle of the
    // paper: on 297 mm with a 20 mm block, it runs from 128.5 to 148.5. The height is measured at
    // 24 points, so reduced lines end a little higher.
    y = c.paperHeight() / 2 - canvas.textHeight(lines.join(QStringLiteral("\r\n")));
    for (const QString &piece : lines) {
        const QString line = print::trimBlanks(piece);
        // The width is that of the reduced line, so centring stays exact after shrinking.
        const double w = fittedLine(canvas, line, 24, room);
        printAt(canvas, (PW - w) / 2, y, line);
        y += canvas.textHeight(line);
    }
    firstPage = false;
}

void PRINT_Page_Commentaires(PrintFurnitureContext &c, int &page, bool &firstPage)
{
    const auto &s = *c.s;
    if (print::trimBlanks(s.txtCommentaires).isEmpty())
        return;
    ++page;
    if (!c.published(page))
        return;
    beginPrinterPage(c, true, firstPage);
    // Cutting at the carriage return leaves the line feed of a CR LF pair at the start of the next
    // piece, so it is removed below.
    QStringList lines = print::splitNonEmpty(s.txtCommentaires, QStringLiteral("\r"));
    for (QString &line : lines)
        line.remove(u'\n');
    double y = c.topEdge();
    PRINT_Entete_Page(c, QString(), y, 1, 0, true);
    PRINT_PiedPage(c, page, c.total);

    print::PrintCanvas &canvas = *c.canvas;
    const double PW = c.paperWidth(), PH = c.paperHeight();
    // A slider value under the smallest font size is raised to it.
    const double size = std::max(double(s.sldSizeFont_Comment), print::kMinFontSize);
    canvas.setFont(print::CanvasFont{QStringLiteral("Tahoma"), size, false, false});
    canvas.setForeColor(Qt::black);
    // An estimate from the first line at full size, made before any line is reduced; it serves
    // only to place the middle and bottom zones.
    const double block = canvas.textHeight(lines.value(0)) * double(lines.size());
    // Zones 0-2 top, 3-5 middle, 6-8 bottom; 0, 3, 6 left, 1, 4, 7 centred, 2, 5, 8 right; a zone
    // that is none of them reads as bottom right.
    const int zone = (s.picAlign >= 0 && s.picAlign <= 8) ? s.picAlign : 8;
    // Zone / 3 gives the row and zone % 3 the column: zone 7 is bottom (2) and centred (1). The
    // top row keeps the y that the header left.
    if (zone / 3 == 1)
        y = (PH - block) / 2;
    else if (zone / 3 == 2)
        y = PH - c.bottomAllowance() - block;
    const double room = PW - c.leftEdge() - c.rightAllowance();
    for (const QString &piece : lines) {
        const QString line = print::trimBlanks(piece);
        const double w = fittedLine(canvas, line, size, room);
        double x;
        if (zone % 3 == 0)
            x = c.leftEdge();
        else if (zone % 3 == 1)
            x = (PW - w) / 2;
        else
            x = PW - c.rightAllowance() - w;
        // x was worked out from the reduced width, so right-aligned lines all end at the right
        // margin.
        printAt(canvas, x, y, line);
        y += canvas.textHeight(line);
    }
    firstPage = false;
}

} // namespace ombrix::printfurniture
