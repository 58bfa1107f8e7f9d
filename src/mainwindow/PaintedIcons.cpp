/*
 * Paints small button pictures with QPainter instead of loading them from files. Each public
 * function hands a drawing lambda to make(), which sets up the pixmap and the painter, runs the
 * lambda and wraps the result in a QIcon. drawPhoto and drawLens are shared pieces for the icons
 * that need them. Nothing is cached, so each call paints its picture anew.
 */
#include "mainwindow/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ombrix::PaintedIcons {

namespace {
// Side of the square canvas in pixels. The icons use absolute coordinates, so changing this alone
// would crop them or leave a margin, not scale them.
constexpr int kSize = 32;

void drawPhoto(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(r, 2, 2);
    // The landscape is placed by fractions of this inset, so it scales with the frame: a 26 x 22
    // frame leaves 20 x 16, and a sun of radius 2.
    const QRectF in = r.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 230));
    p.drawRect(in);
    QPainterPath hills;
    hills.moveTo(in.left(), in.bottom());
    hills.lineTo(in.left() + in.width() * 0.35, in.top() + in.height() * 0.45);
    hills.lineTo(in.left() + in.width() * 0.6, in.top() + in.height() * 0.75);
    hills.lineTo(in.left() + in.width() * 0.78, in.top() + in.height() * 0.55);
    hills.lineTo(in.right(), in.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(60, 150, 80));
    p.drawPath(hills);
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(in.right() - in.width() * 0.22, in.top() + in.height() * 0.25), in.width() * 0.1,
                  in.width() * 0.1);
}

void drawLens(QPainter &p, const QPointF &c, qreal radius)
{
    p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the glass, which then covers the handle's inner end: 0.7 on both axes is about
    // 0.99 radius from the centre, right at the rim.
    p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.8, radius * 1.8));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(220, 240, 255, 200));
    p.drawEllipse(c, radius, radius);
}

QIcon make(const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(kSize, kSize);
    // A new pixmap has undefined content; without this the background would not be transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Ends painting before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}
} // namespace

QIcon photo()
{
    return make([](QPainter &p) { drawPhoto(p, QRectF(3, 5, 26, 22)); });
}

QIcon photoSearch()
{
    return make([](QPainter &p) {
        drawPhoto(p, QRectF(2, 3, 22, 19));
        // The handle ends at 19 + 1.8 * 6.5 = 30.7, just within the 32-pixel canvas.
        drawLens(p, QPointF(19, 19), 6.5);
    });
}

QIcon findReplace()
{
    return make([](QPainter &p) {
        QFont f = p.font();
        f.setBold(true);
        // Sized in pixels, not points, so the letter fits its 14-pixel box whatever the screen
        // resolution.
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(QColor(30, 80, 160));
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(QColor(170, 40, 40));
        p.drawText(QRectF(15, 15, 14, 14), Qt::AlignCenter, QStringLiteral("B"));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        // An arrow from A to B: down, right, then two strokes that meet at its tip (15, 25).
        p.drawLine(QPointF(9, 18), QPointF(9, 25));
        p.drawLine(QPointF(9, 25), QPointF(15, 25));
        p.drawLine(QPointF(12, 22), QPointF(15, 25));
        p.drawLine(QPointF(12, 28), QPointF(15, 25));
        drawLens(p, QPointF(23, 7), 4.5);
    });
}

QIcon spreadsheet()
{
    return make([](QPainter &p) {
        p.setPen(QPen(QColor(30, 110, 60), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4, 26, 24));
        p.setBrush(QColor(33, 130, 70));
        p.drawRect(QRectF(3, 4, 26, 6));
        p.setPen(QPen(QColor(120, 170, 130), 1));
        for (qreal y : {16.0, 22.0})
            p.drawLine(QPointF(4, y), QPointF(28, y));
        for (qreal x : {11.0, 20.0})
            p.drawLine(QPointF(x, 10), QPointF(x, 27));
    });
}

QIcon pdfDocument()
{
    return make([](QPainter &p) {
        QPainterPath page;
        page.moveTo(6, 2);
        page.lineTo(21, 2);
        page.lineTo(27, 8);
        page.lineTo(27, 30);
        page.lineTo(6, 30);
        page.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        // The band starts 3 pixels left of the page, so it seems to wrap around its edge.
        p.drawRect(QRectF(3, 14, 22, 10));
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 14, 22, 10), Qt::AlignCenter, QStringLiteral("PDF"));
    });
}

} // namespace ombrix::PaintedIcons
