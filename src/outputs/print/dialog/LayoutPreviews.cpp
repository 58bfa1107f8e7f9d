/*
 * Draws the sample cells of the print dialog's preview onto a canvas in mm and returns a caption
 * giving the cell size. Each Apercu function turns the settings into a look and a grid or table,
 * then passes them to the shared layout drawing code, whose output reaches the canvas through
 * CanvasSink. Portrait and landscape cells are drawn by a callback given to drawCellRows, while
 * COLONNES and RANGEES share tablePage. The sample photo also sets the aspect ratio of the photo
 * area, so both come from previewSilhouette.
 */
#include "outputs/print/dialog/LayoutPreviews.h"

#include "outputs/pictures/LayoutPictures.h"
#include "platform/files/ProgramFolder.h"
#include "platform/pictures/UprightPhoto.h"
#include "outputs/toolkit/PrintText.h"

#include <QPainter>
#include <cmath>

namespace ombrix::printdialog {

namespace {
const QColor kLabel(200, 200, 200);
const QString kMark = QStringLiteral("þ");

int shownFieldCount(const PrintSettings &s)
{
    // With the labels unticked no field counts, and tablePage is left with its two fixed entries.
    if (s.chkSousLabel != 1)
        return 0;
    int n = 0;
    for (const PrintFieldRow &r : s.flgNameCol)
        if (r.shown == kMark)
            ++n;
    return n;
}

// The print canvas under the layout pictures: the sample photo is the silhouette picture.
class CanvasSink : public layoutpictures::LayoutPictureSink {
public:
    explicit CanvasSink(print::PrintCanvas &canvas) : m_canvas(canvas) {}
    void line(QPointF from, QPointF to, const QColor &pen, bool dotted) override
    {
        m_canvas.drawLine(from, to, pen, dotted ? print::LineStyle::Dot : print::LineStyle::Solid);
    }
    void box(const QRectF &rect, const QColor &fill, const QColor &pen) override
    {
        // An invalid colour means that part is not wanted. The fill goes first so that it cannot
        // cover the outline.
        if (fill.isValid())
            m_canvas.fillRect(rect, fill);
        if (pen.isValid())
            m_canvas.drawRect(rect, pen);
    }
    void photo(const QRectF &rect) override
    {
        // A cell too small for its photo area gives an empty or negative rectangle, which is
        // skipped.
        if (rect.width() > 0 && rect.height() > 0)
            m_canvas.drawImage(previewSilhouette(), rect);
    }

private:
    // Borrowed, so the canvas must outlive the sink; each sink here is a local of the function
    // that received the canvas.
    print::PrintCanvas &m_canvas;
};

layoutpictures::LayoutLook lookOf(const PrintSettings &s)
{
    layoutpictures::LayoutLook l;
    // Only the ratio of these pixel sizes matters to an aspect; previewSilhouette guarantees that
    // neither is zero.
    l.photoAspect = QSizeF(previewSilhouette().size());
    l.photoAlign = s.cboAlign[0];
    // The percentage becomes a fraction: list position 12 is 10 + 5 * 12 = 70 %, hence 0.70.
    l.photoShare = s.tauxPhoto() / 100.0;
    l.framed = s.chkOption[4] == 1;
    l.portraitLabel = kLabel;
    return l;
}

// The preview's rows of cells, down to the foot of the paper.
layoutpictures::CellRows cellRowsOf(const print::CellGrid &g, const PrintSettings &s,
                                    const print::PageLayoutSettings &page)
{
    // The counts across and down are raised to at least 1, so a zero setting still asks for one
    // cell each way.
    return {g.left, g.top, g.cellWidth, g.cellHeight, g.hSpacing, g.vSpacing, std::max(1, s.vsbNbrEtq[0]),
            std::max(1, s.vsbNbrEtq[1]), page.paperWidth, page.paperHeight};
}

// The COLONNES page (`fieldsAcross`: the field boxes in a band 10 mm high, a row for each of the
// rows asked) or the RANGEES page (a band 20 mm wide, a column for each of the cells asked across),
// between the cell area's top and the bottom margin. Returns the caption of a cell's size.
QString tablePage(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                  const print::PreviewPage &top, bool fieldsAcross)
{
    const double left = s.vsbMarge[0];
    const double right = s.vsbMarge[1];
    const double bottom = s.vsbMarge[3];
    const double hb = top.cellTop;
    CanvasSink sink(c);
    layoutpictures::pageGuide(sink, page.paperWidth, hb);
    layoutpictures::pageGuide(sink, page.paperWidth, page.paperHeight - bottom);
    const double band = fieldsAcross ? 10 : 20;
    const double width = page.paperWidth - left - right;
    const double height = page.paperHeight - bottom - hb;
    // The shown fields plus two entries that are there whatever the grid says, so the divisor
    // below is never zero.
    const int fields = shownFieldCount(s) + 2;
    const int entries = std::max(1, s.vsbNbrEtq[fieldsAcross ? 1 : 0]);
    // Fields divide the full width (COLONNES) or height (RANGEES); entries divide the other
    // direction once the header band is taken off. On 210 x 297 paper with margins of 20, a cell
    // top of 40, three shown fields and four rows, COLONNES gives 170 / 5 = 34 mm by (237 - 10) /
    // 4 = 56.75 mm.
    const double fieldSize = (fieldsAcross ? width : height) / fields;
    const double entrySize = ((fieldsAcross ? height : width) - band) / entries;
    // RANGEES draws no table when no height is left between the guides. When the band uses up all
    // the room for entries, zero entries are passed instead of a negative size.
    if (fieldsAcross || fieldSize > 0)
        layoutpictures::drawFieldTable(sink, lookOf(s),
                                       {QPointF(left, hb), fieldsAcross, fields, fieldSize, band,
                                        entrySize > 0 ? entries : 0, entrySize});
    // Width comes first in the caption, so the two sizes swap places between the layouts. The
    // COLONNES example above reads "034 mm x 057 mm".
    return fieldsAcross ? paddedCaption(fieldSize, entrySize) : paddedCaption(entrySize, fieldSize);
}

QString vbStr(double v)
{
    // A half goes to the even number, so 62.5 gives " 62" here where padded gives "063". The sign
    // is tested after rounding: -0.4 becomes " 0".
    const qint64 r = qint64(print::roundHalfEven(v));
    return r < 0 ? QString::number(r) : QStringLiteral(" ") + QString::number(r);
}

// Formatted "000": at least three digits, halves away from zero.
QString padded(double v)
{
    // The minus sign is added outside the padding, so -5 gives "-005" and keeps its three digits.
    const qint64 r = qint64(std::round(v));
    return r < 0 ? QStringLiteral("-") + QStringLiteral("%1").arg(-r, 3, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}
} // namespace

QString portraitCaption(double width, double height)
{
    return vbStr(width) + QStringLiteral(" mm x ") + vbStr(height) + QStringLiteral(" mm");
}

QString paddedCaption(double width, double height)
{
    return padded(width) + QStringLiteral(" mm x ") + padded(height) + QStringLiteral(" mm");
}

const QImage &previewSilhouette()
{
    // Built on the first call and kept for the life of the program, so a picture file added or
    // replaced later is not picked up until a restart.
    static const QImage image = [] {
        const QString file = ProgramFolder::path() + QStringLiteral("silhouette_homme.jpg");
        QImage img = readUprightPhoto(file); // null when it is missing or no picture
        if (img.isNull() || img.width() <= 0 || img.height() <= 0) {
            img = QImage(60, 80, QImage::Format_RGB32);
            img.fill(QColor(235, 235, 235));
            // The painter lives only in this block, so it has finished with the image before the
            // image is returned.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
            p.drawEllipse(QRectF(18, 10, 24, 28));
            // The shoulders run to y = 82 in an image 80 high, so their lower edge is cut off by
            // the border.
            p.drawRoundedRect(QRectF(8, 42, 44, 40), 14, 14);
        }
        return img;
    }();
    return image;
}

QString Apercu_PRINT_Modele1(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const print::CellGrid g = print::previewCellGrid(page, top);
    CanvasSink sink(c);
    const layoutpictures::LayoutLook look = lookOf(s);
    const bool below = s.optFormat == print::FormatPortraitPhotoBelow;
    // The callback uses the sink, the look and the photo position by reference, and draws one cell
    // in the rectangle it is handed.
    layoutpictures::drawCellRows(sink, cellRowsOf(g, s, page), [&](double x, double y, double w, double h) {
        layoutpictures::drawPortraitCell(sink, look, QRectF(x, y, w, h), below);
    });
    return portraitCaption(g.cellWidth, g.cellHeight);
}

QString Apercu_PRINT_Modele_Paysage(print::PrintCanvas &c, const PrintSettings &s,
                                    const print::PageLayoutSettings &page, const print::PreviewPage &top)
{
    const print::CellGrid g = print::previewCellGrid(page, top);
    CanvasSink sink(c);
    const layoutpictures::LayoutLook look = lookOf(s);
    const bool photoRight = s.optFormat == print::FormatLandscapePhotoRight;
    layoutpictures::PaysageHeader header;
    // The header band takes a fifth of the cell height when ticked: 9 mm of a 45 mm cell.
    // Otherwise its height is 0.
    header.height = s.chkOption[8] == 1 ? 0.2 * g.cellHeight : 0;
    header.logo = page.logo.present;
    // An address made only of blanks counts as none.
    header.address = !print::trimBlanks(s.txtAdresse).isEmpty();
    header.addressColor = page.addressColor;
    layoutpictures::drawCellRows(sink, cellRowsOf(g, s, page), [&](double x, double y, double w, double h) {
        layoutpictures::drawLandscapeCell(sink, look, QRectF(x, y, w, h), photoRight, header);
    });
    return paddedCaption(g.cellWidth, g.cellHeight);
}

QString Apercu_PRINT_Modele2(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    return tablePage(c, s, page, top, true);
}

QString Apercu_PRINT_Modele3(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    return tablePage(c, s, page, top, false);
}

} // namespace ombrix::printdialog
