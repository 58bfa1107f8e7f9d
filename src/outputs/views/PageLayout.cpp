/*
 * Turns an ordered list of persons into one page of cells and paints that page. Affiche_Page_Diapo
 * works out the geometry, the fitted texts and the photo paths without touching a pixel;
 * drawPageOn then paints the result into an image and asks a callback for the photo of each cell,
 * decoded on the spot by loadCellPhoto or taken from elsewhere. Measuring and painting share
 * pageFont, so a line takes on the page the width it was fitted to. positionAt undoes the placing
 * of the cells, so its arithmetic on columns, rows and pages must change together with that of the
 * layout.
 */
#include "outputs/views/PageLayout.h"

#include "core/GridLayout.h"
#include "platform/pictures/UprightPhoto.h"
#include "sort/OrderedPersonList.h"
#include "platform/grid/FlexGrid.h"
#include "outputs/views/PersonCard.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ombrix::views {

// The style hint lets Qt choose another sans-serif face where Arial is not installed; measuring
// and drawing then both get that same substitute.
QFont pageFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

double FontMeasure::width(const QString &text, double pointSize, bool bold) const
{
    return QFontMetricsF(pageFont(pointSize, bold)).horizontalAdvance(text);
}

double FontMeasure::height(double pointSize, bool bold) const
{
    return QFontMetricsF(pageFont(pointSize, bold)).height();
}

QString cutToFit(const QString &text, double room, double pointSize, bool bold, const TextMeasure &m)
{
    if (m.width(text, pointSize, bold) <= room)
        return text;
    // Widths grow with the length: the longest fitting beginning by halving.
    int lo = 0, hi = int(text.size()) - 1; // lo fits (the empty beginning), hi is the longest candidate
    // Rounding mid up makes the range shrink at each turn: with lo = 2 and hi = 3, a mid rounded
    // down would be 2 and lo would stay there for ever. hi starts one short of the full length
    // because the whole text has just been found too wide.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (m.width(text.left(mid), pointSize, bold) <= room)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo == 0 ? text : text.left(lo);
}

FittedLine fitLine(const QString &text, double room, double floor, bool bold, const TextMeasure &m)
{
    FittedLine line;
    line.text = text;
    line.pointSize = kTextSize;
    // A text far wider than the room even at the floor (a pasted paragraph as a name) goes down to the
    // floor at once: only beginnings about twice the room wide are measured, whatever its length.
    bool tooWide = false;
    // The lengths tried double from 64, so a text of 1000 characters is measured at 64, 128, 256
    // and 512 at most, stopping at the first one too wide. A text of 64 characters or fewer skips
    // this test.
    for (qsizetype n = 64; n < text.size() && !tooWide; n *= 2)
        tooWide = m.width(text.left(n), floor, bold) > room;
    // Goes down by the same half points as the loop below instead of taking the floor itself, so
    // both ways end at the same size: from 8 with a floor of 3, ten steps to 3.0.
    if (tooWide)
        while (line.pointSize - 0.5 >= floor)
            line.pointSize -= 0.5;
    line.width = m.width(text, line.pointSize, bold);
    while (line.width > room && line.pointSize - 0.5 >= floor) {
        line.pointSize -= 0.5;
        line.width = m.width(text, line.pointSize, bold);
    }
    if (line.width > room) {
        line.text = cutToFit(text, room, line.pointSize, bold, m);
        // Measured again after the cut, since the caller centres the line by this width.
        line.width = m.width(line.text, line.pointSize, bold);
    }
    line.height = m.height(line.pointSize, bold);
    return line;
}

RowIndex::RowIndex(const FlexGridModel &grid)
    : m_rows(grid)
{
}

int RowIndex::rowOf(const QString &entry) const
{
    return m_rows.rowOfEntry(entry);
}

PageLayout Affiche_Page_Diapo(const PageInput &in, const TextMeasure &measure)
{
    PageLayout out;
    // At least one cell each way, so the divisions below cannot be by zero.
    const int X = qMax(1, in.across), Y = qMax(1, in.down);
    const double w = in.size.width() / X, h = in.size.height() / Y;
    out.cellWidth = w;
    out.cellHeight = h;
    const int n = in.list ? in.list->count() : 0;
    out.count = n;
    // Whole pages plus one for a remainder: on 5 x 4 cells, 40 persons give 2 pages, 41 give 3,
    // and none still gives 1.
    out.pages = qMax(1, n / X / Y + (n % (X * Y) ? 1 : 0));
    out.page = qBound(1, in.page, out.pages);
    out.statusPage = QStringLiteral("Page %1/%2").arg(out.page).arg(out.pages);
    out.statusCount = QString::fromUtf8("Nombre de personnes sélectionnées : ") + QString::number(n);
    const double th = measure.height(kTextSize, false);
    out.lineHeight = th;

    if (n > 0 && in.grid) {
        const RowIndex rows(*in.grid);
        // For the first three sort positions the second line shows grid column 2; for the others
        // it shows what groupAt gives for the entry.
        const bool nameValue = in.sortPosition >= 0 && in.sortPosition <= 2;
        for (int j = 0; j < Y; ++j) {
            for (int i = 0; i < X; ++i) {
                // Reading order, from 0 over the whole list: on page 2 of 5 x 4 cells, column 3 of
                // row 1 is 3 + 5 + 20 = 28.
                const int p = i + X * j + X * Y * (out.page - 1);
                if (p > n - 1)
                    break;
                PageCell cell;
                cell.position = p;
                cell.column = i;
                cell.row = j;
                cell.rect = QRectF(i * w, j * h, w, h);
                const QString &entry = in.list->entries[p];
                // May be -1 when the entry has no row; the cell still takes its place, so those
                // after it do not shift and positionAt stays right.
                cell.gridRow = rows.rowOf(entry);
                const FlexGridModel &g = *in.grid;
                cell.photoPath = g.TextMatrix(cell.gridRow, GridLayout::kColPhoto);
                // Two line heights are kept free at the bottom of the cell, the name's above the
                // value's. In a very low cell nothing is left for the photo, and photoRectInRoom
                // then gives an empty rectangle.
                cell.photoRoom = QRectF(i * w, j * h, w, h - 2 * th);
                // A photo read ahead is found by its path and room size, both set by now, so the
                // costly fitting of the texts can be left out.
                if (in.photosOnly) {
                    out.cells.append(cell);
                    continue;
                }
                cell.name = fitLine(g.TextMatrix(cell.gridRow, 0).toUpper() + QLatin1Char(' ')
                                        + g.TextMatrix(cell.gridRow, 1),
                                    w, kNameFloor, true, measure);
                // Centred on the middle of the cell, and within its own band of height th when the
                // text has shrunk. With h = 100 and th = 12, the band in row 0 runs from 76 to 88,
                // and a name 8 high starts at 78.
                cell.namePos = QPointF((i + 0.5) * w - cell.name.width / 2,
                                       (j + 1) * h - 2 * th + (th - cell.name.height) / 2);
                QString value = nameValue ? g.TextMatrix(cell.gridRow, 2) : groupAt(*in.list, p);
                value.replace(QChar(0x0178), QLatin1Char(' '));
                value.replace(QChar(0x00A4), QStringLiteral(", ")); // independent values of one cell
                cell.value = fitLine(value, w, kValueFloor, false, measure);
                cell.valuePos = QPointF((i + 0.5) * w - cell.value.width / 2,
                                        (j + 1) * h - th + (th - cell.value.height) / 2);
                out.cells.append(cell);
            }
            // The break above leaves just the current row; this one ends the rows once the last
            // person is placed.
            if (!out.cells.isEmpty() && out.cells.last().position >= n - 1)
                break;
        }
    }
    // Lines between cells, with no outer frame: 5 columns give 4 vertical lines.
    for (int k = 1; k < X; ++k)
        out.lines.append(QLineF(k * w, 0, k * w, in.size.height()));
    for (int k = 1; k < Y; ++k)
        out.lines.append(QLineF(0, k * h, in.size.width(), k * h));
    return out;
}

QRectF photoRectInRoom(const QSizeF &image, const QRectF &room)
{
    if (image.width() <= 0 || image.height() <= 0 || room.width() <= 0 || room.height() <= 0)
        return QRectF();
    // The full width is tried first. A 3000 x 4000 picture in a room of 200 x 160 would be about
    // 267 high, so the height becomes 160, the width 120, and 40 stays free on either side. A
    // small picture is enlarged by the same rule.
    double pw = room.width();
    double ph = image.height() * pw / image.width();
    if (room.height() < ph) {
        ph = room.height();
        pw = image.width() * ph / image.height();
    }
    return QRectF(room.left() + (room.width() - pw) / 2, room.top() + (room.height() - ph) / 2, pw, ph);
}

CellPhoto loadCellPhoto(const QString &path, const QRectF &room)
{
    CellPhoto out;
    PhotoReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return out;
    out.rect = photoRectInRoom(size, room);
    if (out.rect.isEmpty())
        return out;
    // A very flat picture can round to 0 pixels on one side; the size asked for is kept at 1 or
    // more.
    out.image = reader.read(out.rect.size().toSize().expandedTo(QSize(1, 1)));
    if (out.image.isNull())
        out.rect = QRectF();
    if (reader.tooLarge())
        out.tooLarge = reader.errorString();
    return out;
}

QImage drawPage(const PageLayout &l, const QSize &size, const QColor &back, const QColor &ink)
{
    // This callback gives a photo for each cell, even if its image is null, so no placeholder is
    // drawn.
    return drawPage(l, size, back, ink, [](const PageCell &c) { return loadCellPhoto(c.photoPath, c.photoRoom); });
}

QImage drawPage(const PageLayout &l, const QSize &size, const QColor &back, const QColor &ink,
                const CellPhotoOf &photoOf)
{
    QImage picture;
    drawPageOn(picture, l, size, back, ink, photoOf);
    return picture;
}

int drawPageOn(QImage &picture, const PageLayout &l, const QSize &size, const QColor &back, const QColor &ink,
                const CellPhotoOf &photoOf)
{
    // At least 1 x 1, because a painter cannot work on a null image.
    if (picture.size() != size.expandedTo(QSize(1, 1)) || picture.format() != QImage::Format_RGB32)
        picture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // A picture used again still holds the page before, so all of it is covered first.
    picture.fill(back);
    QPainter p(&picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(ink);
    int placeholders = 0;
    // Seven parts of the back colour to one of the text colour: white with black gives a grey of
    // 223.
    const QColor tint((back.red() * 7 + ink.red()) / 8, (back.green() * 7 + ink.green()) / 8,
                      (back.blue() * 7 + ink.blue()) / 8);
    for (const PageCell &c : l.cells) {
        p.setFont(pageFont(c.name.pointSize, true));
        // Text drawn in a rectangle is clipped to it; the 2 extra pixels leave some room beyond
        // the measured width.
        p.drawText(QRectF(c.namePos, QSizeF(c.name.width + 2, c.name.height)), Qt::AlignLeft | Qt::AlignTop,
                   c.name.text);
        p.setFont(pageFont(c.value.pointSize, false));
        p.drawText(QRectF(c.valuePos, QSizeF(c.value.width + 2, c.value.height)), Qt::AlignLeft | Qt::AlignTop,
                   c.value.text);
        // Three answers are told apart: nothing yet draws a placeholder, a null image with a
        // reason draws that reason, and a null image without one leaves the room blank.
        const std::optional<CellPhoto> photo = photoOf(c);
        // Decoded at its drawn size: placed pixel for pixel, with no further scaling.
        if (photo && !photo->image.isNull())
            p.drawImage(photo->rect.topLeft().toPoint(), photo->image);
        else if (photo && !photo->tooLarge.isEmpty()) {
            // A photo too large to be shown says so in its room.
            p.setFont(pageFont(qMax(6.0, c.value.pointSize), false));
            p.drawText(c.photoRoom, Qt::AlignCenter | Qt::TextWordWrap, photo->tooLarge);
        } else if (!photo) {
            p.fillRect(photoRectInRoom(QSizeF(3, 4), c.photoRoom).toRect(), tint);
            ++placeholders;
        }
    }
    // Drawn last, so that the lines lie over the edges of the photos.
    p.setPen(QPen(Qt::black, 2));
    for (const QLineF &line : l.lines)
        p.drawLine(line);
    return placeholders;
}

int positionAt(const QPointF &point, const QSizeF &size, int across, int down, int page, int count)
{
    if (size.width() <= 0 || size.height() <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int X = qMax(1, across), Y = qMax(1, down);
    // A point on the right edge would give column X, one too many, so it is held to the last
    // column; rows likewise. At (650, 250) on a page of 1000 x 800 with 5 x 4 cells, the column is
    // 3 and the row 1.
    const int column = qMin(X - 1, int(point.x() / size.width() * X));
    const int row = qMin(Y - 1, int(point.y() / size.height() * Y));
    const int p = row * X + column + X * Y * (page - 1);
    return p > count - 1 ? -1 : p;
}

} // namespace ombrix::views
