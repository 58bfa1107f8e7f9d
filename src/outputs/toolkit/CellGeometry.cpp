/*
 * Turns page settings into cell sizes, a drawn preview page and cell rectangles. computeCellSize
 * holds the size arithmetic: PRINT_Actualiser_Apercu copies its result into the print state, and
 * validatePageLayout calls it to refuse layouts that leave the cells no room. The preview takes
 * its own path: PRINT_Apercu_Page draws the header blocks and returns where the cells begin, and
 * previewCellGrid needs that result to build a grid, which gridCellRect and plannedCellRects turn
 * into positions. Nothing is kept between calls except what applyCellSize writes into the caller's
 * PrintState.
 */
#include "outputs/toolkit/CellGeometry.h"

#include "outputs/toolkit/PrintText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrix::print {

namespace {
// Stands for the bottom edge of a header block that is not drawn: it loses every std::max, and a
// finite top always compares greater than it.
constexpr double kNoBlock = -std::numeric_limits<double>::infinity();

bool isCellsFormat(int format) { return format >= 0 && format <= 3; }

// The lines of a text cut at each carriage return, the character after it skipped as its line feed.
QStringList textLines(const QString &text)
{
    // "a\r\nb" gives "a" and "b"; an empty text gives one empty line, and a text ending in CR LF
    // gives an empty last line.
    QStringList lines;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\r')) {
            lines.append(cur);
            cur.clear();
            ++i; // the line feed
        } else {
            cur += text.at(i);
        }
    }
    lines.append(cur);
    return lines;
}
} // namespace

QString cellSizeCaption(double width, double height)
{
    return QStringLiteral("%1 x %2 mm")
        .arg(qint64(roundHalfEven(width)))
        .arg(qint64(roundHalfEven(height)));
}

CellSize computeCellSize(const PageLayoutSettings &s)
{
    CellSize c;
    c.across = s.across;
    c.down = s.down;
    const double left = s.margins[MarginLeft];
    const double right = s.margins[MarginRight];
    const double top = s.margins[MarginTop];
    const double bottom = s.margins[MarginBottom];
    const double vsp = s.margins[SpacingVertical];
    const double hsp = s.margins[SpacingHorizontal];

    // With a logo, the top margin cancels out and the height becomes paperHeight - logoHeight - 5
    // - bottom. On 210 x 297 paper with 20 mm margins, a square logo at 0 % would be 50 high, is
    // capped at 29.7, and excess is 14.7, leaving 242.3.
    double excess = 0;
    if (s.logo.present && s.logoInHeader && s.logo.boxWidth > 0) {
        const double logoWidth = 50.0 * (1.0 + enlargementPercent(s.logo.sizePosition) / 100.0);
        double logoHeight = s.logo.boxHeight * logoWidth / s.logo.boxWidth;
        if (logoHeight > s.paperHeight / 10.0)
            logoHeight = s.paperHeight / 10.0;
        excess = logoHeight - top + 5.0;
    }
    c.width = s.paperWidth - left - right;
    c.height = s.paperHeight - excess - top - bottom;

    // Guards the divisions below; with a count under 1 the size stays that of the whole usable
    // area.
    const bool countsOk = s.across >= 1 && s.down >= 1;
    const int fields = s.showLabels ? std::max(0, s.printedFields) : 0;
    if (countsOk) {
        if (isCellsFormat(s.format)) {
            // n cells have n - 1 gaps between them. With the default margins on 210 x 297 paper
            // and no logo, 3 across gives (170 - 10) / 3 = 53.33 and 4 down gives (257 - 15) / 4 =
            // 60.5, captioned "53 x 60 mm" because the half goes to the even neighbour.
            c.width = (c.width - (s.across - 1) * hsp) / s.across;
            c.height = (c.height - (s.down - 1) * vsp) / s.down;
        } else if (s.format == FormatColonnes) {
            c.height -= 8.0; // the table's header line
            // Here the fields, not s.across, set the number of columns: 170 mm with 3 printed
            // fields gives 170 / 5 = 34. The spacings play no part in this format or the next.
            c.width /= (fields + 2);
            c.height /= s.down;
        } else if (s.format == FormatRangees) {
            c.width -= 20.0; // the table's header column
            c.width /= s.across;
            c.height /= (fields + 2);
        }
    }
    c.caption = cellSizeCaption(c.width, c.height);
    return c;
}

void applyCellSize(PrintState &state, const CellSize &size)
{
    state.Nbr_Cases[0] = size.across;
    state.Nbr_Cases[1] = size.down;
    state.Largeur_Case = size.width;
    state.Hauteur_Case = size.height;
}

CellSize PRINT_Actualiser_Apercu(PrintState &state, const PageLayoutSettings &settings)
{
    // The size is stored without being checked, so a zero or negative size reaches the state too;
    // validatePageLayout is a separate call.
    const CellSize size = computeCellSize(settings);
    applyCellSize(state, size);
    return size;
}

QString validatePageLayout(const PageLayoutSettings &s)
{
    // Written as !(x > 0) so that a value that is not a number is refused along with zero and
    // negatives.
    if (!(s.paperWidth > 0) || !(s.paperHeight > 0))
        return QStringLiteral("Le format du papier de l'imprimante n'est pas connu.");
    if (s.across < 1 || s.down < 1)
        return QStringLiteral("Le nombre de cases doit être d'au moins une case en largeur et en hauteur.");
    for (double m : s.margins)
        if (m < 0 || !std::isfinite(m))
            return QStringLiteral("Les marges et les espacements ne peuvent pas être négatifs.");
    // Comes after the count check, since computeCellSize skips its divisions for counts below 1
    // and could then return a positive size for an unusable layout.
    const CellSize c = computeCellSize(s);
    if (!(c.width > 0) || !(c.height > 0))
        return QStringLiteral("Les marges et les espacements sont trop grands pour la page : "
                              "les cases (%1) ne peuvent pas y tenir.").arg(c.caption);
    return QString();
}

QSizeF previewPictureSize(const PageLayoutSettings &s)
{
    const double w = s.portrait ? 1500.0 : 2121.0;
    // A 210 x 297 page in portrait gives 1500 x 2121.4; an unknown paper width gives a square
    // instead of a division by zero.
    const double h = s.paperWidth > 0 ? w * s.paperHeight / s.paperWidth : w;
    return QSizeF(w, h);
}

PreviewPage PRINT_Apercu_Page(PrintCanvas &c, const PageLayoutSettings &s)
{
    PreviewPage out;
    const double W = s.paperWidth;
    const double H = s.paperHeight;
    const double left = s.margins[MarginLeft];
    const double right = s.margins[MarginRight];
    const double top = s.margins[MarginTop];
    const double vsp = s.margins[SpacingVertical];
    const double hsp = s.margins[SpacingHorizontal];
    const QColor guide(200, 200, 200);
    // The preview can be drawn from settings that were not validated, so the divisor is kept at 1
    // or more.
    const int across = std::max(1, s.across);

    out.cellWidth = (W - left - right - (across - 1) * hsp) / across;

    if (isCellsFormat(s.format)) {
        double x = left;
        for (int k = 0; k < across; ++k) {
            c.drawLine({x, 0}, {x, H}, guide, LineStyle::Dot);
            x += out.cellWidth;
            c.drawLine({x, 0}, {x, H}, guide, LineStyle::Dot);
            x += hsp;
        }
    } else if (s.format == FormatColonnes || s.format == FormatRangees) {
        c.drawLine({left, 0}, {left, H}, guide, LineStyle::Dot);
        c.drawLine({W - right, 0}, {W - right, H}, guide, LineStyle::Dot);
    }
    c.drawLine({0, top}, {W, top}, guide, LineStyle::Dot);

    const bool logo = s.logoInHeader && s.logo.present && s.logo.boxWidth > 0 && s.logo.boxHeight > 0;
    double logoWidth = 0;
    double logoHeight = 0;
    double logoBottom = kNoBlock;
    // Horizontal room already taken in the header, counted from the left margin. The logo and then
    // the address add to it, and the picture and title start after it unless it is reset.
    double offset = 0;
    if (logo) {
        logoWidth = 50.0 * (1.0 + enlargementPercent(s.logo.sizePosition) / 100.0);
        logoHeight = s.logo.boxHeight * logoWidth / s.logo.boxWidth;
        if (logoHeight > H / 10.0) {
            logoHeight = H / 10.0;
            // The width follows the capped height to keep the proportions: a 50 x 50 logo on 297
            // mm paper becomes 29.7 x 29.7, so logoBottom and offset are both 34.7.
            logoWidth = s.logo.boxWidth * logoHeight / s.logo.boxHeight;
        }
        logoBottom = logoHeight + 5.0;
        offset = logoWidth + 5.0;
    }

    CanvasFont small;
    small.name = QStringLiteral("Tahoma");
    small.size = 1;
    small.bold = false;
    c.setFont(small);

    double addressBottom = kNoBlock;
    if (s.logoInHeader && !trimBlanks(s.address).isEmpty()) {
        double blockWidth = 0;
        double blockHeight = 0;
        for (const QString &line : textLines(s.address)) {
            blockWidth = std::max(blockWidth, c.textWidth(line));
            blockHeight += c.textHeight(line);
        }
        c.fillRect(QRectF(left + offset, 5.0, blockWidth / 2.0, blockHeight), s.addressColor);
        addressBottom = 5.0 + blockHeight;
        offset += blockWidth / 2.0 + 5.0;
    }

    double pictureBottom = kNoBlock;
    const HeaderPicture &tp = s.titlePicture;
    if (tp.present && tp.boxWidth > 0 && tp.boxHeight > 0) {
        double w = W / 2.0 * (1.0 + enlargementPercent(tp.sizePosition) / 100.0);
        double h = tp.boxHeight * w / tp.boxWidth;
        // Measured before offset may be reset below, so the picture's width limit still allows for
        // the logo and the address even when the picture then starts at the left margin.
        const double room = 0.8 * (W - offset - left - right);
        if (w > room) {
            w = room;
            h = tp.boxHeight * w / tp.boxWidth;
        }
        if (h > H / 5.0) {
            h = H / 5.0;
            w = tp.boxWidth * h / tp.boxHeight;
        }
        // The picture starts lower than the logo's bottom, so it need not stand to its right.
        // Without a logo this holds for any finite top, through kNoBlock.
        if (top > logoBottom)
            offset = 0;
        double x = left + offset;
        // Centres between left + offset and W - right, not on the whole page: with W 210, margins
        // 20, offset 0 and w 100, x is 55.
        if (s.titlePosition == 1)
            x = (W - w + left + offset - right) / 2.0;
        else if (s.titlePosition == 2)
            x = W - right - w;
        c.fillRect(QRectF(x, top, w, h), QColor(100, 170, 80));
        pictureBottom = top + h;
    }

    QString title = trimBlanks(s.title);
    if (s.showSortTitles)
        title = title.isEmpty() ? QStringLiteral("Colonne n°") : title + QStringLiteral("\r\nColonne n°");
    double bandBottom = kNoBlock;
    if (!title.isEmpty()) {
        c.setFont(small);
        // The title goes under the picture when there is one, so the test against the logo is made
        // again with this lower top.
        const double bandTop = std::max(top, pictureBottom);
        if (bandTop > logoBottom)
            offset = 0;
        double bandHeight = 0;
        for (const QString &line : textLines(title))
            bandHeight += c.textHeight(line);
        const double bandWidth = W - offset - left - right;
        c.fillRect(QRectF(left + offset, bandTop, bandWidth, bandHeight), s.titleColor);
        bandBottom = bandTop + bandHeight;
        // The guide would cross the logo or the address if the band ended higher than either of
        // them.
        if (bandBottom > logoBottom && bandBottom > addressBottom)
            c.drawLine({0, bandBottom}, {W, bandBottom}, guide, LineStyle::Dot);
    }

    // The cells start under the lowest header block, or at the top margin if that is lower; absent
    // blocks drop out through kNoBlock.
    out.cellTop = std::max({top, logoBottom, addressBottom, bandBottom, pictureBottom});
    if (!title.isEmpty()) {
        c.drawLine({0, out.cellTop}, {W, out.cellTop}, guide, LineStyle::Dot);
        // Added after the guide is drawn, so the line marks the end of the header and the spacing
        // separates it from the first row.
        out.cellTop += vsp;
    }

    // Painted last, so the logo covers whatever block overlaps it.
    if (logo)
        c.fillRect(QRectF(left, 5.0, logoWidth, logoHeight), QColor(0, 0, 255));
    return out;
}

CellGrid previewCellGrid(const PageLayoutSettings &s, const PreviewPage &page)
{
    CellGrid g;
    g.left = s.margins[MarginLeft];
    g.top = page.cellTop;
    g.cellWidth = page.cellWidth;
    g.hSpacing = s.margins[SpacingHorizontal];
    g.vSpacing = s.margins[SpacingVertical];
    g.across = s.across;
    g.down = s.down;
    const int down = std::max(1, s.down);
    // Uses the cellTop found while drawing, so the header blocks are already taken off. With
    // cellTop 20, 4 rows on 297 mm paper give (297 - 20 - 20 - 15) / 4 = 60.5.
    g.cellHeight = (s.paperHeight - page.cellTop - s.margins[MarginBottom] - (down - 1) * g.vSpacing) / down;
    return g;
}

double printedCellHeight(double paperHeight, double cellTop, double bottomMargin, double titlesHeight, int down)
{
    double available = paperHeight - cellTop - bottomMargin - titlesHeight;
    // The floor applies to the whole column of rows, not to each cell: with 4 rows the smallest
    // result is 2.5 mm.
    if (!(available >= 10.0)) // also catches a value that is not a number
        available = 10.0;
    return available / std::max(1, down);
}

QRectF gridCellRect(const CellGrid &g, int line, int column)
{
    // Line and column count from 1, so cell (1, 1) sits exactly at the grid's left and top.
    return QRectF(g.left + (column - 1) * (g.cellWidth + g.hSpacing),
                  g.top + (line - 1) * (g.cellHeight + g.vSpacing), g.cellWidth, g.cellHeight);
}

QList<QRectF> plannedCellRects(const QList<PlannedCell> &pageCells, const CellGrid &g, double bandHeight)
{
    QList<QRectF> rects;
    rects.reserve(pageCells.size());
    double y = g.top;
    bool first = true;
    for (const PlannedCell &cell : pageCells) {
        // The first cell stays at g.top whatever its flags say, so a sort-title band above it must
        // already be included in g.top. Later, with cells 60.5 high, spacing 5 and a band of 8, a
        // new line moves down 65.5, or 78.5 when it carries a title.
        if (!first && cell.startsLine) {
            y += g.cellHeight + g.vSpacing;
            if (cell.sortTitleBefore)
                y += bandHeight + g.vSpacing;
        }
        first = false;
        rects.append(QRectF(g.left + (cell.column - 1) * (g.cellWidth + g.hSpacing), y, g.cellWidth, g.cellHeight));
    }
    return rects;
}

QSizeF fitPicture(double pw, double ph, double w, double h)
{
    // A picture without proportions gives an invalid QSizeF and avoids the divisions by pw and ph.
    if (!(pw > 0) || !(ph > 0))
        return QSizeF();
    double fw = w;
    double fh = ph * w / pw;
    // A 40 x 30 picture in a 50 x 30 box first becomes 50 x 37.5, which is too high, and ends as
    // 40 x 30.
    if (fh > h) {
        fh = h;
        fw = pw * fh / ph;
    }
    return QSizeF(fw, fh);
}

double alignedTop(int align, double top, double room, double h)
{
    if (align == 1)
        return top;
    if (align == 2)
        return top + room - h;
    // When h exceeds room the picture overflows equally above and below: room 30 and h 40 start it
    // 5 above top.
    return top + (room - h) / 2;
}

} // namespace ombrix::print
