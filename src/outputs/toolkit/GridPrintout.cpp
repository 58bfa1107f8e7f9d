/*
 * Prints a grid in one downward pass, keeping the current height in twips and turning the page
 * when the next row would start too low. Horizontal lengths go through a factor worked out once
 * from the column widths, so it has to be set before a row or rule is drawn. The outline and
 * column rules come last on each page, once the bottom of its table is known. A failed page change
 * ends the pass.
 */
#include "outputs/toolkit/GridPrintout.h"

#include "platform/grid/FlexGrid.h"

#include <algorithm>

namespace ombrix::print {

namespace {
constexpr int kColumns = 5;    // name, first name, two more columns and the photo path
constexpr double kGap = 60;    // between a rule and the text, on each side (twips)
constexpr double kMmPerTwip = 25.4 / 1440.0;

// The table's units: twips down; across, the page's width is the table's width plus one gap.
struct Units {
    PrintCanvas &t;
    double mmPerUnitX = kMmPerTwip;
    double x(double u) const { return u * mmPerUnitX; }
    static double y(double u) { return u * kMmPerTwip; }
    double scaleHeight() const { return t.scaleHeight() / kMmPerTwip; }
    void line(double x1, double y1, double x2, double y2) const
    {
        t.drawLine(QPointF(x(x1), y(y1)), QPointF(x(x2), y(y2)), Qt::black);
    }
};

double columnWidth(const FlexGridModel &grid, int c) { return grid.ColWidth(c); }

void printRow(Units &u, const FlexGridModel &grid, int row, double left, double y)
{
    double x = left + kGap;
    for (int c = 0; c < kColumns; ++c) {
        const double w = columnWidth(grid, c);
        // Measured in the font in force, so bold or regular must be set before the row is printed.
        // The gaps are not part of the width a text may take.
        const QString text = Tronquer_Texte_Colonne(u.t, grid.TextMatrix(row, c), u.x(w));
        if (!text.isEmpty()) {
            u.t.setCurrentPosition(u.x(x), Units::y(y));
            u.t.printText(text);
        }
        x += w + 2 * kGap;
    }
}

// The table's outline from the top to `bottom` and the rules between its columns.
void frame(Units &u, const FlexGridModel &grid, double left, double top, double xmax, double bottom)
{
    u.t.drawRect(QRectF(QPointF(u.x(left), Units::y(top)), QPointF(u.x(xmax), Units::y(bottom))), Qt::black);
    double x = left;
    // Stops one column short because the outline already closes the last one on the right.
    for (int c = 0; c < kColumns - 1; ++c) {
        x += columnWidth(grid, c) + 2 * kGap;
        u.line(x, top, x, bottom);
    }
}

// The edition date at the bottom right corner, the page number centred at the same height.
void pageFoot(PrintCanvas &t, int page, const QDate &today)
{
    t.setForeColor(Qt::black);
    t.setFontBold(false);
    const QString date = QStringLiteral("Date d'édition : ") + today.toString(QStringLiteral("dd/MM/yyyy"));
    t.setCurrentPosition(t.scaleWidth() - t.textWidth(date), t.scaleHeight() - t.textHeight(date));
    t.printText(date);
    const QString number = QStringLiteral("Page %1").arg(page);
    t.setCurrentPosition(t.scaleWidth() / 2 - t.textWidth(number) / 2, t.scaleHeight() - t.textHeight(number));
    t.printText(number);
}
} // namespace

QString Tronquer_Texte_Colonne(const PrintCanvas &target, const QString &text, double widthMm)
{
    QString t = text;
    while (!t.isEmpty() && target.textWidth(t) > widthMm)
        t.chop(1);
    return t;
}

GridPrintout Imprimer_Grille(PrintCanvas &target, const FlexGridModel &grid, double left, double top,
                             const CanvasFont &gridFont, const QDate &today)
{
    GridPrintout result;
    target.setOrientation(PageOrientation::Landscape);
    CanvasFont font = gridFont;
    font.bold = false;
    target.setFont(font);

    // Starts one gap in, on top of the two gaps of each column: with `left` 0 and five columns of
    // 1000, xmax is 60 + 5 * 1120 = 5660, and the page's width then stands for 5720 units.
    double xmax = left + kGap;
    for (int c = 0; c < kColumns; ++c)
        xmax += columnWidth(grid, c) + 2 * kGap;
    Units u{target};
    u.mmPerUnitX = target.scaleWidth() / std::max(1.0, xmax + kGap);
    // Measured once in the regular font; bold rows move down by the same height.
    const double lineHeight = target.textHeight(QStringLiteral("X")) / kMmPerTwip;
    double y = top;
    int page = 1;

    for (int r = 0; r < grid.Rows(); ++r) {
        if (r > 0)
            u.line(left, y, xmax, y);
        y += kGap;
        if (y > u.scaleHeight() - top) {
            // Taking back the gap just added puts the frame's bottom on the rule drawn above the
            // row that moves to the next page.
            frame(u, grid, left, top, xmax, y - kGap);
            pageFoot(target, page, today);
            target.newPage();
            // Leaving before the count goes up keeps `pages` at the sheets drawn, the last of
            // which already has its frame and foot.
            if (!target.failure().isEmpty())
                break;
            ++page;
            y = top + kGap;
            target.setFontBold(true);
            printRow(u, grid, 0, left, y);
            y += kGap + lineHeight;
            u.line(left, y, xmax, y);
            y += kGap;
        }
        // Set again for every row, since the repeated title leaves the font bold.
        target.setFontBold(r == 0);
        printRow(u, grid, r, left, y);
        y += kGap + lineHeight;
    }
    if (target.failure().isEmpty()) {
        // Closes the last page. A grid without rows comes here too, with a frame of no height and
        // a count of one page.
        frame(u, grid, left, top, xmax, y);
        pageFoot(target, page, today);
    }
    result.pages = page;
    result.failure = target.failure();
    return result;
}

} // namespace ombrix::print
