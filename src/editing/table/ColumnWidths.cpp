/*
 * Fits grid columns to their widest text, and copies the selected block as tabbed text or as a
 * picture. Widths are held in twips while texts are measured and drawn in pixels, so values are
 * converted on the way in and out. Fitting changes the grid and, on request, the document; both
 * copies just read the grid.
 */
#include "editing/table/ColumnWidths.h"

#include "editing/table/TableColumns.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace ombrix::table {

namespace {
struct Block {
    int r1, r2, c1, c2;
};
// The anchor cell may lie below or to the right of the other end of the selection, so the corners
// are put in order here.
Block blockOf(const FlexGridModel &g)
{
    return {qMin(g.Row(), g.RowSel()), qMax(g.Row(), g.RowSel()), qMin(g.Col(), g.ColSel()), qMax(g.Col(), g.ColSel())};
}
// A column without a COL element, or whose mark is empty, counts as shown.
bool shown(const QDomElement &col)
{
    const QString checked = col.isNull() ? QString() : persons::childText(col, QStringLiteral("CheckedCOL"));
    return checked.isEmpty() || checked == QString::fromUtf8("þ");
}
} // namespace

void AutoSize_Colonnes(QDomDocument &doc, FlexGridModel &g, const AutoSizeInputs &in)
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    auto colOf = [&](int gc) {
        const int k = colPosition(gc);
        return k >= 0 && k < cols.size() ? cols[k] : QDomElement();
    };
    auto store = [&](const QDomElement &col, int twips) {
        if (in.memoriser && !col.isNull())
            persons::setChildText(col, QStringLiteral("WidthCOL"), QLatin1Char(' ') + QString::number(twips));
    };
    for (int c = qMax(0, in.first); c <= in.last && c < g.Cols(); ++c) {
        if (c == 5)
            continue;
        int w = 0;
        if (in.widest)
            w = in.widest(c);
        else
            for (int r = 0; r < g.Rows(); ++r)
                w = qMax(w, in.measure ? in.measure(g.TextMatrix(r, c)) : 0);
        // A column with nothing to measure gives 0 here and ends at 1000 twips.
        int twips = w > 0 ? int(std::lround(double(w + 10) * Units::kTwipsPerPixel)) : 0;
        if (twips > 12000)
            twips = 12000;
        if (twips <= 0)
            twips = 1000;
        const QDomElement col = colOf(c);
        store(col, twips);
        if (shown(col))
            g.setColWidth(c, twips);
    }
    // This must follow the loop, as it subtracts the widths just fitted. With a window of 12000
    // twips and columns 0 to 3 taking 6000 together, column 4 gets 12000 - 680 - 6000 = 5320, even
    // when it lies outside first..last.
    if (in.freeCount <= 2 && g.Cols() > 4) {
        int rest = in.windowWidthTwips - 680;
        for (int c = 0; c <= 3; ++c)
            rest -= g.ColWidth(c);
        rest = qMax(rest, 1000);
        const QDomElement col = colOf(4);
        store(col, rest);
        if (shown(col))
            g.setColWidth(4, rest);
    }
}

QString Copie_Texte_Grille(const FlexGridModel &g)
{
    const Block b = blockOf(g);
    auto line = [&](int r) {
        QString s = g.TextMatrix(r, b.c1);
        for (int c = b.c1 + 1; c <= b.c2; ++c)
            if (c != 5)
                s += QLatin1Char('\t') + g.TextMatrix(r, c);
        return s + QLatin1Char('\r');
    };
    QString text;
    // A single cell is copied without its title.
    if (b.r1 != b.r2 || b.c1 != b.c2)
        text += line(0);
    for (int r = b.r1; r <= b.r2; ++r)
        text += line(r);
    return text;
}

QImage Copie_Image_Grille(const FlexGridModel &g, const QFont &font)
{
    const Block b = blockOf(g);
    // Row 0 is put in first and the block starts at 1 or later, so a selection that includes the
    // titles does not draw them twice.
    QVector<int> rows{0};
    for (int r = qMax(b.r1, 1); r <= b.r2; ++r)
        rows << r;
    QVector<int> cols;
    for (int c = b.c1; c <= b.c2; ++c)
        if (c != 5 && g.ColWidth(c) > 0)
            cols << c;
    // Callers get a null image when each column of the block is hidden.
    if (cols.isEmpty())
        return QImage();
    auto px = [](int twips) { return qMax(1, int(std::lround(double(twips) / Units::kTwipsPerPixel))); };
    const QFontMetrics fm(font);
    const int rowH = fm.height() + 6;
    int width = 0;
    for (int c : cols)
        width += px(g.ColWidth(c));
    // The extra pixel each way holds the last right and bottom frame lines, which drawRect puts
    // just past the cell.
    QImage img(width + 1, rowH * int(rows.size()) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    int y = 0;
    for (int r : rows) {
        int x = 0;
        for (int c : cols) {
            const int w = px(g.ColWidth(c));
            const QRect cell(x, y, w, rowH);
            QColor back = r == 0 ? g.BackColorFixed() : g.CellBackColor(r, c);
            if (!back.isValid())
                back = g.BackColor();
            p.fillRect(cell, back);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(cell.adjusted(0, 0, 0, 0));
            QColor fore = g.CellForeColor(r, c);
            p.setPen(fore.isValid() ? fore : QColor(Qt::black));
            // The 6 pixels taken off the text width are the 3-pixel margins on both sides.
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextSingleLine,
                       fm.elidedText(g.TextMatrix(r, c), Qt::ElideRight, w - 6));
            x += w;
        }
        y += rowH;
    }
    // The painter has to let go of the image before it is returned.
    p.end();
    return img;
}

} // namespace ombrix::table
