/*
 * Lays out the top of a printed page in a fixed order: logo and address, room for the cartouche,
 * title picture, category picture, title, category line, frame. The steps share one Header record,
 * in which each reads the widths and bottoms left by those before it, so they can't be reordered
 * freely. The body then starts under the lowest element reached. The cartouche is only measured
 * here while the header is built; a separate call draws it, from the same line builder and in the
 * same font.
 */
#include "outputs/print/furniture/PrintPageHeader.h"

#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintText.h"

#include <algorithm>

namespace ombrix::printfurniture {

using print::kUnset;

namespace {

// The working values of one header (mm).
struct Header {
    double D = 0;                  // room taken at the left by the logo and address
    double Wl = 0, Hl = 0;         // logo
    double logoBottom = kUnset;
    double addressY = kUnset;
    double Ch = 0, Cw = 0, C = 0;  // cartouche height, width and the room it keeps at the right
    double pictureBottom = kUnset; // title picture
    double Wi = 0, Hi = 0;         // category picture
    double y = kUnset;
    double blockTop = kUnset;

    // A title element that begins below the logo takes the whole width from there on.
    void roomRule(double top)
    {
        // With a logo 20 mm tall, logoBottom is 25: an element starting at 25 still stands beside
        // the logo, one starting at 26 gets the full width. D is not restored afterwards, so
        // everything placed later in the header is widened too.
        if (top > logoBottom)
            D = 0;
    }
};

// The header's category line: the category with chr(159) as spaces, when it prints.
QString headerCategoryLine(const printdialog::PrintSettings &s, const QString &category, int furniture)
{
    if (category.isEmpty())
        return {};
    // Index, cover and comments pages print their heading whatever is ticked. On pages of cells
    // the sort titles must be ticked, and the FormatRangees format also needs the page change at
    // each level-1 value, without which one page could hold several values.
    const bool shown = furniture == 1
                       || (furniture == 0 && s.chkTitre[1] == 1
                           && (s.optFormat != print::FormatRangees || s.chkTri[0] == 1));
    if (!shown)
        return {};
    QString line = print::trimBlanks(category);
    line.replace(print::kSepList, u' ');
    return line;
}

void logoAndAddress(PrintFurnitureContext &c, Header &h, int cover)
{
    const auto &s = *c.s;
    const bool shown = (cover == 0 && s.chkLogo[1] == 1) || (cover == 1 && s.chkOption[0] == 1 && s.chkLogo[0] == 1);
    if (!shown)
        return;
    print::PrintCanvas &canvas = *c.canvas;
    const double L = c.leftEdge(), R = c.rightAllowance();
    const double PW = c.paperWidth(), PH = c.paperHeight();
    const double ratio = c.pictureRatio(s.Chemin_Logo);
    // At scale 0 the logo is 50 mm wide. A square one on paper 297 mm high would be 50 mm tall, so
    // the cap below brings it to 29.7 by 29.7 mm. A ratio of 0 skips the division and loads no
    // picture.
    double Wl = 50 * (1 + s.logoScale() / 100.0), Hl = ratio > 0 ? Wl / ratio : 0;
    if (Hl > PH / 10) {
        Hl = PH / 10;
        Wl = Hl * ratio;
    }
    // Decoded at the size it prints.
    const QImage logo = ratio > 0 ? c.picture(s.Chemin_Logo, QSizeF(Wl, Hl)) : QImage();
    // The record is filled only once the picture has loaded; otherwise Wl stays 0 and the address
    // starts at the left edge.
    if (!logo.isNull()) {
        h.Wl = Wl;
        h.Hl = Hl;
        canvas.drawImage(logo, QRectF(L, 5, h.Wl, h.Hl));
        h.D = h.Wl + 5;
        h.logoBottom = h.Hl + 5;
    }
    if (print::trimBlanks(s.txtAdresse).isEmpty())
        return;
    c.applyFont(3);
    const double x = L + h.Wl;
    h.addressY = 5;
    double lastWidth = 0;
    for (const QString &line : print::textLines(s.txtAdresse)) {
        // Fitting a line can lower the font size, and the next line starts from that size rounded
        // to a whole point, so 8.5 becomes 8.
        canvas.setFontSize(print::roundHalfEven(canvas.font().size));
        lastWidth = line.isEmpty() ? 0 : fitOnCanvas(canvas, line, 1, PW - h.D - L - R);
        printAt(canvas, x, h.addressY, line);
        h.addressY += 1.2 * canvas.textHeight(line);
    }
    h.D += lastWidth + 5;
}

// Works out the room C to keep free at the right of the title. It changes the canvas font, so text
// printed afterwards has to apply its own record first.
void cartoucheRoom(PrintFurnitureContext &c, Header &h)
{
    const auto &s = *c.s;
    print::PrintCanvas &canvas = *c.canvas;
    canvas.setFont(print::CanvasFont{QStringLiteral("Tahoma"), 6, false, false});
    if (s.chkCartouche[0] == 1) {
        // Placeholder lines are measured because no real page number or count is passed here. The
        // font must stay the one PRINT_PiedPage uses, or the room would not match what is drawn.
        for (const QString &line : printCartoucheLines(s, 0, 0, true)) {
            h.Ch += 1.1 * canvas.textHeight(line);
            h.Cw = std::max(h.Cw, canvas.textWidth(line));
        }
        // Only the part of the cartouche reaching inside the right margin counts. With 210 mm
        // paper, 200 mm printable, a 30 mm cartouche, a 10 mm margin and no offset, C is 5 + 30 -
        // 10 + 1 = 26 mm.
        h.C = (c.paperWidth() - c.printableWidth()) / 2 + h.Cw - c.margin(1) - c.offsets.H + 1;
    }
    h.C = std::max(h.C, 0.0);
    // A cartouche that fits above the header keeps no room beside the title.
    if (c.margin(2) + 2 * c.offsets.V > h.Ch + 1)
        h.C = -c.offsets.H;
}

// Returns true when the picture takes its place in the header, which later adds the vertical gap
// above the body. On false the record is untouched, so the title starts as if no picture had been
// set.
bool titlePicture(PrintFurnitureContext &c, Header &h)
{
    const auto &s = *c.s;
    const double ratio = c.pictureRatio(s.picTitre);
    if (ratio <= 0)
        return false;
    const double L = c.leftEdge(), R = c.rightAllowance(), T = c.topEdge();
    const double PW = c.paperWidth(), PH = c.paperHeight();
    double Wt = PW / 2 * (1 + s.titleScale() / 100.0);
    double Ht = Wt / ratio;
    // The wanted width is half the paper at scale 0. When it does not fit beside the logo, the
    // picture shrinks to what is left after the cartouche room, and its height follows.
    if (PW - h.D - L - R >= Wt) {
        if (Ht > PH / 10) {
            Ht = PH / 10;
            Wt = Ht * ratio;
        }
    } else {
        Wt = std::max(PW - h.D - L - R - h.C, 0.0);
        Ht = Wt / ratio;
    }
    // Decoded at the size it prints.
    const QImage picture = Wt > 0 && Ht > 0 ? c.picture(s.picTitre, QSizeF(Wt, Ht)) : QImage();
    if (Wt > 0 && Ht > 0 && picture.isNull())
        return false;
    // Applied only after the picture has loaded, so that a failed load does not free the room
    // beside the logo.
    h.roomRule(T);
    double x;
    if (s.optPosTitre == 0)
        x = L + h.D + 1;
    else if (s.optPosTitre == 1)
        x = (PW - Wt + L + h.D - R) / 2;
    else
        x = PW - R - Wt - 1;
    if (Wt > 0 && Ht > 0)
        c.canvas->drawImage(picture, QRectF(x, T, Wt, Ht));
    h.pictureBottom = T + Ht;
    return true;
}

void categoryPicture(PrintFurnitureContext &c, Header &h, const QString &category)
{
    const auto &s = *c.s;
    // 15 mm at 0, 30 mm at 100. It is set before any picture is looked up, so the framed block
    // keeps this minimum height even when the category has none.
    h.Hi = 15 * (1 + s.sldIMAGE_Width / 100.0);
    const double top = std::max(c.topEdge(), h.pictureBottom);
    h.roomRule(top);
    if (!c.categoryImages)
        return;
    for (const QString &path : c.categoryImages->headerImages(c.level1Column(), category)) {
        const double ratio = c.pictureRatio(path);
        const QImage image = ratio > 0 ? c.picture(path, QSizeF(h.Hi * ratio, h.Hi)) : QImage();
        if (image.isNull())
            continue;
        h.Wi = h.Hi * ratio;
        c.canvas->drawImage(image, QRectF(c.leftEdge() + h.D, top, h.Wi, h.Hi));
    }
}

} // namespace

// Does not test chkCartouche[0], the switch of the whole cartouche: callers check it first.
QStringList printCartoucheLines(const printdialog::PrintSettings &s, int page, int count, bool placeholder)
{
    print::CartoucheFields f;
    f.pageNumber = s.chkCartouche[1] == 1;
    f.date = s.chkCartouche[2] == 1;
    f.texts = s.txtCartouche;
    return print::cartoucheLines(f, page, count, placeholder, QStringLiteral("Date d'édition : "));
}

void printTitleLines(PrintFurnitureContext &c, const QString &text, double left, double right, double &y, bool draw)
{
    print::PrintCanvas &canvas = *c.canvas;
    const QStringList pieces = print::cutLines(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        const QString line = last ? pieces[i] : print::trimBlanks(pieces[i]);
        if (!last && line.isEmpty())
            continue;
        // Must come before the height is read below: fitting may lower the font size, and y has to
        // advance by the height of the line as printed.
        const double w = line.isEmpty() ? 0 : fitOnCanvas(canvas, line, 0.5, right - left);
        double x;
        if (c.s->optPosTitre == 0)
            x = left + 1;
        else if (c.s->optPosTitre == 1)
            x = (left + right - w) / 2;
        else
            x = right - w - 1;
        if (draw)
            printAt(canvas, x, y, line);
        // Moves even when nothing is drawn, so an unprinted page gets the same positions as a
        // printed one. Two lines of 5 mm advance y by 11 with the final millimetre.
        y += canvas.textHeight(line);
    }
    y += 1;
}

void PRINT_Entete_Page(PrintFurnitureContext &c, const QString &category, double &bodyTop, int furniture, int cover,
                       bool publish)
{
    if (!publish)
        return;
    const auto &s = *c.s;
    QString cat = category;
    if (cat.isEmpty() && furniture == 0 && cover == 0)
        cat = print::kNonClasses;
    const QString categoryLine = headerCategoryLine(s, cat, furniture);
    const double L = c.leftEdge(), R = c.rightAllowance(), T = c.topEdge();
    const double PW = c.paperWidth();

    Header h;
    // The cartouche room has to be known before the title picture, whose reduced width subtracts
    // it, and the logo before both.
    logoAndAddress(c, h, cover);
    cartoucheRoom(c, h);
    const bool picture = titlePicture(c, h);
    if (s.chkIMAGES_View == 1 && !categoryLine.isEmpty() && furniture == 0)
        categoryPicture(c, h, cat);

    // The trimmed text only decides whether there is a title; the text as typed is what gets
    // printed.
    const QString title = print::trimBlanks(s.txtTitre);
    if (!title.isEmpty()) {
        c.applyFont(0);
        h.y = std::max(T, h.pictureBottom);
        h.roomRule(h.y);
        h.blockTop = h.y;
        printTitleLines(c, s.txtTitre, L + h.D + h.Wi, PW - R - h.C, h.y, true);
    }
    if (!categoryLine.isEmpty()) {
        c.applyFont(4);
        h.y = std::max({h.y, T, h.pictureBottom});
        // Under a title, the category line keeps the D the title used, so both lines and the frame
        // share one left edge.
        if (title.isEmpty())
            h.roomRule(h.y);
        if (h.blockTop == kUnset)
            h.blockTop = h.y;
        printTitleLines(c, categoryLine, L + h.D + h.Wi, PW - R - h.C, h.y, true);
    }

    // The framed block is at least as tall as the category picture.
    if (h.blockTop != kUnset && h.Hi + h.blockTop > h.y)
        h.y = h.Hi + h.blockTop;
    // Drawn last because the bottom is known only once both texts and the minimum height have been
    // counted.
    if (h.blockTop != kUnset && h.y - h.blockTop != 0 && s.chkTitre[0] == 1)
        c.canvas->drawRect(QRectF(QPointF(L + h.D, h.blockTop), QPointF(PW - c.margin(1) - h.C, h.y)),
                           c.canvas->foreColor());

    // With T 10, logo bottom 25, address bottom 19 and text bottom 22, the body starts at 25, plus
    // the vertical gap if there is a title, a title picture or a category line. A logo or address
    // alone adds no gap.
    bodyTop = std::max({T, h.logoBottom, h.addressY, h.y, h.pictureBottom});
    if (picture || !categoryLine.isEmpty() || !title.isEmpty())
        bodyTop += c.vspace();
}

// Leaves the canvas in black Tahoma 6; text printed after it must set its own font.
void PRINT_PiedPage(PrintFurnitureContext &c, int page, int count)
{
    const auto &s = *c.s;
    if (s.chkCartouche[0] != 1)
        return;
    print::PrintCanvas &canvas = *c.canvas;
    canvas.setForeColor(Qt::black);
    canvas.setFont(print::CanvasFont{QStringLiteral("Tahoma"), 6, false, false});
    double position = 0;
    for (const QString &line : printCartoucheLines(s, page, count, false)) {
        // Each position is rounded to the whole millimetre before the next line is added: steps of
        // 2.86 mm give 3, then 5.86 rounded to 6.
        position = print::roundHalfEven(position + 1.1 * canvas.textHeight(line));
        printAt(canvas, c.printableWidth() - canvas.textWidth(line), position, line);
    }
}

} // namespace ombrix::printfurniture
