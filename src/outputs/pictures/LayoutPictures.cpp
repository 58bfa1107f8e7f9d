/*
 * Works out the rectangles and lines of the layout previews and sends them to a LayoutPictureSink,
 * without painting anything itself. drawCellRows places the cells and hands each position to a
 * callback, for which the portrait and landscape functions can draw the content, while
 * drawFieldTable lays out a whole table. The photos are sized by fittedPhoto. No state is kept
 * between calls, so what is sent later is meant to lie over what came before.
 */
#include "outputs/pictures/LayoutPictures.h"

#include <algorithm>

namespace ombrix::layoutpictures {

namespace {
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
} // namespace

QRectF fittedPhoto(const LayoutLook &look, const QRectF &zone, double limit)
{
    // The width is tried first and the height limit corrects it: a 3:4 photo in a zone 30 wide
    // would be 40 high, and a limit of 20 brings it to 15 by 20. The aspect needs a width and a
    // height above zero.
    const QSizeF &a = look.photoAspect;
    double w = zone.width();
    double h = w * a.height() / a.width();
    if (h > limit) {
        h = limit;
        w = h * a.width() / a.height();
    }
    double top = zone.y() + (zone.height() - h) / 2;
    if (look.photoAlign == 1)
        top = zone.y();
    else if (look.photoAlign == 2)
        top = zone.y() + zone.height() - h;
    return QRectF(zone.x() + (zone.width() - w) / 2, top, w, h);
}

void pageGuide(LayoutPictureSink &sink, double pageWidth, double y)
{
    sink.line({0, y}, {pageWidth, y}, kGuide, true);
}

void drawCellRows(LayoutPictureSink &sink, const CellRows &g,
                  const std::function<void(double x, double y, double w, double h)> &cell)
{
    // Guides are sent for all the rows in a pass of their own, before any cell and regardless of
    // lastTop, so the cells come out on top of them.
    double y = g.top;
    for (int r = 0; r < g.down; ++r) {
        pageGuide(sink, g.pageWidth, y);
        pageGuide(sink, g.pageWidth, y + g.cellHeight);
        y += g.cellHeight + g.vSpacing;
    }
    y = g.top;
    // A row starting exactly at lastTop is still drawn. With top 10, height 50 and spacing 5 the
    // rows start at 10, 65 and 120, so a lastTop of 100 keeps two.
    for (int r = 0; r < g.down && y <= g.lastTop; ++r) {
        double x = g.left;
        for (int k = 0; k < g.across; ++k) {
            cell(x, y, g.cellWidth, g.cellHeight);
            x += g.cellWidth + g.hSpacing;
        }
        y += g.cellHeight + g.vSpacing;
    }
}

void drawPortraitCell(LayoutPictureSink &sink, const LayoutLook &look, const QRectF &cell, bool photoBelow)
{
    const double x = cell.x(), y = cell.y(), w = cell.width();
    const double labelHeight = (1 - look.photoShare) * cell.height();
    const double photoHeight = cell.height() - labelHeight;
    const QRectF label(x, photoBelow ? y : y + photoHeight, w, labelHeight);
    const QRectF photo(x, photoBelow ? y + labelHeight : y, w, photoHeight);
    sink.box(label, look.portraitLabel, QColor());
    sink.photo(fittedPhoto(look, photo, photoHeight));
    if (look.framed) {
        sink.box(label, QColor(), kBlack);
        sink.box(photo, QColor(), kBlack);
    }
}

void drawLandscapeCell(LayoutPictureSink &sink, const LayoutLook &look, const QRectF &cell, bool photoRight,
                     const PaysageHeader &header)
{
    const double x = cell.x(), y = cell.y(), w = cell.width(), h = cell.height();
    const double hh = header.height;
    const double labelWidth = (1 - look.photoShare) * w;
    const double photoWidth = w - labelWidth;
    const QRectF label(photoRight ? x : x + photoWidth, y + hh, labelWidth, h - hh);
    const QRectF photo(photoRight ? x + labelWidth : x, y + hh, photoWidth, h - hh);
    sink.box(label, kPaysageLabel, QColor());
    // The limit is 80 % of the zone's height: in a zone 50 high the photo is at most 40, which
    // leaves at least 5 above and below when centred.
    sink.photo(fittedPhoto(look, photo, 0.8 * (h - hh)));
    if (hh != 0) {
        // The logo is as wide as the header is high, up to a quarter of the cell: a header of 20
        // in a cell 60 wide gives 15. The address then starts at 18 and is (60 - 18) / 2 = 21
        // wide.
        const double logoWidth = header.logo ? std::min(hh, w / 4) : 0;
        if (header.logo)
            sink.box(QRectF(x, y, logoWidth, hh), kLogoBlock, kLogoBlock);
        if (header.address)
            sink.box(QRectF(x + 1.2 * logoWidth, y, (w - 1.2 * logoWidth) / 2, hh / 2), header.addressColor,
                     QColor());
    }
    // Frames come last so that the fills and the photo do not hide them.
    if (look.framed) {
        sink.box(label, QColor(), kBlack);
        sink.box(cell, QColor(), kBlack);
        if (hh != 0)
            sink.box(QRectF(x, y, w, hh), QColor(), kBlack);
    }
}

void drawFieldTable(LayoutPictureSink &sink, const LayoutLook &look, const FieldTable &t)
{
    const double ox = t.origin.x(), oy = t.origin.y();
    const double length = t.fields * t.fieldSize;
    sink.box(t.fieldsAcross ? QRectF(ox, oy, length, t.band) : QRectF(ox, oy, t.band, length), kWhite, kBlack);
    for (int i = 1; i <= t.fields; ++i) {
        const double at = i * t.fieldSize;
        if (t.fieldsAcross)
            sink.line({ox + at, oy}, {ox + at, oy + t.band}, kBlack, false);
        else
            sink.line({ox, oy + at}, {ox + t.band, oy + at}, kBlack, false);
    }
    // From here rows and columns are chosen by orientation, so a single loop serves both tables;
    // the body starts where the band ends.
    const double bodyLeft = t.fieldsAcross ? ox : ox + t.band;
    const double bodyTop = t.fieldsAcross ? oy + t.band : oy;
    const int rows = t.fieldsAcross ? t.entries : t.fields;
    const int columns = t.fieldsAcross ? t.fields : t.entries;
    const double rowHeight = t.fieldsAcross ? t.entrySize : t.fieldSize;
    const double columnWidth = t.fieldsAcross ? t.fieldSize : t.entrySize;
    for (int r = 0; r < rows; ++r) {
        const double y = bodyTop + r * rowHeight;
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(bodyLeft + c * columnWidth, y, columnWidth, rowHeight);
            // Fields count from 0, so 1 is the second. A field is a column when fieldsAcross is
            // set and a row otherwise; a table with one field shows no photo.
            if ((t.fieldsAcross ? c : r) == 1) {
                sink.photo(fittedPhoto(look, cell, rowHeight));
                sink.box(cell, QColor(), kBlack);
            } else {
                sink.box(cell, kTableCell, kBlack);
            }
        }
    }
}

} // namespace ombrix::layoutpictures
