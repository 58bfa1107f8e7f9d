/*
 * Draws the schematic page pictures of the print layouts onto a print canvas and returns a caption
 * giving one cell's size in millimetres. The four drawing functions take their geometry from the
 * settings and the preview page, wrap the canvas in a sink and pass both to the layout pictures
 * code, which draws through the sink's line, box and photo. Two of them repeat a portrait or
 * landscape cell over a grid; the other two draw one field table between two page guides. They
 * share one silhouette picture as the sample photo, loaded on first use and kept until the program
 * ends.
 */
#include "printdialog/LayoutPreviews.h"

#include "layoutpictures/LayoutPictures.h"
#include "platform/ProgramFolder.h"
#include "platform/UprightPhoto.h"
#include "print/PrintText.h"

#include <QPainter>
#include <cmath>

namespace ombrix::printdialog {

namespace {
const QColor kLabel(200, 200, 200);
const QString kMark = QStringLiteral("þ");

// Gives the number of ticked field rows, or 0 unless chkSousLabel is exactly 1. The table layouts
// add 2 to it, so three ticked fields make five columns or lines, and labels switched off leave
// two.
int shownFieldCount(const PrintSettings &s)
{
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
    // Keeps a reference, so the canvas must outlive the sink. The drawing functions meet this by
    // making the sink a local of the call that received the canvas.
    explicit CanvasSink(print::PrintCanvas &canvas) : m_canvas(canvas) {}
    void line(QPointF from, QPointF to, const QColor &pen, bool dotted) override
    {
        m_canvas.drawLine(from, to, pen, dotted ? print::LineStyle::Dot : print::LineStyle::Solid);
    }
    void box(const QRectF &rect, const QColor &fill, const QColor &pen) override
    {
        // An invalid colour means that this part of the box is left out. The fill comes first
        // because it would otherwise cover the inner half of the outline.
        if (fill.isValid())
            m_canvas.fillRect(rect, fill);
        if (pen.isValid())
            m_canvas.drawRect(rect, pen);
    }
    void photo(const QRectF &rect) override
    {
        if (rect.width() > 0 && rect.height() > 0)
            m_canvas.drawImage(previewSilhouette(), rect);
    }

private:
    print::PrintCanvas &m_canvas;
};

// Collects the settings that do not depend on the cell's size. The photo share arrives as a
// percentage and leaves as a fraction, so 60 becomes 0.6; the silhouette's pixel size serves as
// the photo's proportions.
layoutpictures::LayoutLook lookOf(const PrintSettings &s)
{
    layoutpictures::LayoutLook l;
    l.photoAspect = QSizeF(previewSilhouette().size());
    l.photoAlign = s.cboAlign[0];
    l.photoShare = s.tauxPhoto() / 100.0;
    l.framed = s.chkOption[4] == 1;
    l.portraitLabel = kLabel;
    return l;
}

// The preview's rows of cells, down to the foot of the paper.
layoutpictures::CellRows cellRowsOf(const print::CellGrid &g, const PrintSettings &s,
                                    const print::PageLayoutSettings &page)
{
    layoutpictures::CellRows rows;
    rows.left = g.left;
    rows.top = g.top;
    rows.cellWidth = g.cellWidth;
    rows.cellHeight = g.cellHeight;
    rows.hSpacing = g.hSpacing;
    rows.vSpacing = g.vSpacing;
    // A stored count of 0 is raised to 1, so the grid has at least one cell in both directions.
    rows.across = std::max(1, s.vsbNbrEtq[0]);
    rows.down = std::max(1, s.vsbNbrEtq[1]);
    rows.pageWidth = page.paperWidth;
    // The limit is the edge of the paper; the bottom margin plays no part in these rows.
    rows.lastTop = page.paperHeight;
    return rows;
}

// Rounds halves to the even number and puts a space where a minus sign would stand: 62.5 gives "
// 62", 63.5 gives " 64" and -3 gives "-3".
QString vbStr(double v)
{
    const qint64 r = qint64(print::roundHalfEven(v));
    return r < 0 ? QString::number(r) : QStringLiteral(" ") + QString::number(r);
}

// Formatted "000": at least three digits, halves away from zero.
QString padded(double v)
{
    // The minus sign is added outside the padding so that it does not use up one of the three
    // digits: 7.5 gives "008" and -7.5 gives "-008".
    const qint64 r = qint64(std::round(v));
    return r < 0 ? QStringLiteral("-") + QStringLiteral("%1").arg(-r, 3, 10, QLatin1Char('0'))
                 : QStringLiteral("%1").arg(r, 3, 10, QLatin1Char('0'));
}
} // namespace

// The sign space of vbStr stays in the text, so 63 by 88 reads " 63 mm x  88 mm", with two spaces
// before the second number.
QString portraitCaption(double width, double height)
{
    return vbStr(width) + QStringLiteral(" mm x ") + vbStr(height) + QStringLiteral(" mm");
}

// Uses the zero-padded form instead: 85 by 54.6 reads "085 mm x 055 mm".
QString paddedCaption(double width, double height)
{
    return padded(width) + QStringLiteral(" mm x ") + padded(height) + QStringLiteral(" mm");
}

// The static local is filled by the first call and the reference stays valid afterwards. A picture
// file replaced while the program runs is therefore not picked up. The result is not a null image,
// because a drawn figure stands in when the file cannot be read, so lookOf gets usable
// proportions.
const QImage &previewSilhouette()
{
    static const QImage image = [] {
        const QString file = ProgramFolder::path() + QStringLiteral("silhouette_homme.jpg");
        QImage img = readUprightPhoto(file); // null when it is missing or no picture
        if (img.isNull() || img.width() <= 0 || img.height() <= 0) {
            img = QImage(60, 80, QImage::Format_RGB32);
            img.fill(QColor(235, 235, 235));
            // The painter lives only in this block and so has finished with the image before it is
            // returned.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
            p.drawEllipse(QRectF(18, 10, 24, 28));
            // The shoulders reach from 42 to 82 on an image 80 high, so the lower edge cuts them
            // off like a portrait photo.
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
    // Only this one format puts the photo below; any other value that reaches this function draws
    // it above the label.
    const bool below = s.optFormat == print::FormatPortraitPhotoBelow;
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
    const bool photoRight = s.optFormat == print::FormatPaysagePhotoRight;
    layoutpictures::PaysageHeader header;
    // The header strip takes a fifth of the cell when the option is on, for example 10 mm of a 50
    // mm cell. A height of 0 stands for no strip.
    header.height = s.chkOption[8] == 1 ? 0.2 * g.cellHeight : 0;
    header.logo = page.logo.present;
    // An address made only of blanks counts as no address.
    header.address = !print::trimBlanks(s.txtAdresse).isEmpty();
    header.addressColor = page.addressColor;
    layoutpictures::drawCellRows(sink, cellRowsOf(g, s, page), [&](double x, double y, double w, double h) {
        layoutpictures::drawPaysageCell(sink, look, QRectF(x, y, w, h), photoRight, header);
    });
    return paddedCaption(g.cellWidth, g.cellHeight);
}

QString Apercu_PRINT_Modele2(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const double left = s.vsbMarge[0];
    const double right = s.vsbMarge[1];
    const double bottom = s.vsbMarge[3];
    const double hb = top.cellTop;
    CanvasSink sink(c);
    layoutpictures::pageGuide(sink, page.paperWidth, hb);
    layoutpictures::pageGuide(sink, page.paperWidth, page.paperHeight - bottom);
    const int C = shownFieldCount(s) + 2;
    const double W = (page.paperWidth - left - right) / C;
    const int rows = std::max(1, s.vsbNbrEtq[1]);
    // The 10 mm taken off here is the same 10 passed to the table below. With paper 297 high, a
    // bottom margin of 10, a top of 30 and 6 rows, R is (297 - 10 - 30 - 10) / 6, about 41.2 mm.
    const double R = (page.paperHeight - bottom - hb - 10) / rows;
    // When the margins leave no height, the table is asked for 0 rows instead of rows of negative
    // height.
    layoutpictures::drawFieldTable(sink, lookOf(s), {QPointF(left, hb), true, C, W, 10, R > 0 ? rows : 0, R});
    return paddedCaption(W, R);
}

// The transposed counterpart of Apercu_PRINT_Modele2: the fields run down the page as n lines, and
// the persons run across it as A columns after a 20 mm strip. With paper 210 wide, side margins of
// 10 and 4 persons, W is (210 - 10 - 10 - 20) / 4 = 42.5 mm.
QString Apercu_PRINT_Modele3(print::PrintCanvas &c, const PrintSettings &s, const print::PageLayoutSettings &page,
                             const print::PreviewPage &top)
{
    const double left = s.vsbMarge[0];
    const double right = s.vsbMarge[1];
    const double bottom = s.vsbMarge[3];
    const double hb = top.cellTop;
    CanvasSink sink(c);
    layoutpictures::pageGuide(sink, page.paperWidth, hb);
    layoutpictures::pageGuide(sink, page.paperWidth, page.paperHeight - bottom);
    const int n = shownFieldCount(s) + 2;
    const double R = (page.paperHeight - bottom - hb) / n;
    const int A = std::max(1, s.vsbNbrEtq[0]);
    const double W = (page.paperWidth - left - right - 20) / A;
    // Without any line height the table is skipped altogether, while the guides are already drawn
    // and the caption is still returned.
    if (R > 0)
        layoutpictures::drawFieldTable(sink, lookOf(s), {QPointF(left, hb), false, n, R, 20, W > 0 ? A : 0, W});
    return paddedCaption(W, R);
}

} // namespace ombrix::printdialog
