/*
 * Records drawing calls as a list of plain shapes and later replays them on a QPainter. ShapeList
 * only appends, and paintShapes goes through the list in the same order, so later shapes cover
 * earlier ones. The coordinates are passed on unchanged, which leaves scaling to the painter's
 * transform.
 */
#include "outputs/pictures/LayoutShapes.h"

#include <QPainter>
#include <QPainterPath>

namespace ombrix::layoutpictures {

void ShapeList::line(QPointF from, QPointF to, const QColor &pen, bool dotted)
{
    m_shapes.append({LayoutShape::Line, QLineF(from, to), QRectF(), dotted, QColor(), pen});
}

void ShapeList::box(const QRectF &rect, const QColor &fill, const QColor &pen)
{
    m_shapes.append({LayoutShape::Rect, QLineF(), rect, false, fill, pen});
}

void ShapeList::photo(const QRectF &rect)
{
    m_shapes.append({LayoutShape::Silhouette, QLineF(), rect, false, QColor(), QColor()});
}

void paintShapes(QPainter &p, const QVector<LayoutShape> &shapes)
{
    for (const LayoutShape &s : shapes) {
        QPen pen(s.pen.isValid() ? s.pen : Qt::transparent);
        // A cosmetic pen keeps its width on screen whatever the painter's scale, so outlines do
        // not thicken with the picture.
        pen.setCosmetic(true);
        pen.setStyle(s.dotted ? Qt::DotLine : Qt::SolidLine);
        switch (s.kind) {
        case LayoutShape::Line:
            p.setPen(pen);
            p.drawLine(s.line);
            break;
        case LayoutShape::Rect:
            // Pen and brush are both set for each box, since the painter would otherwise keep
            // those of the previous shape.
            p.setPen(s.pen.isValid() ? pen : QPen(Qt::NoPen));
            p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            p.drawRect(s.rect);
            break;
        case LayoutShape::Silhouette: {
            // A head and shoulders in grey.
            const QRectF r = s.rect;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
            // The head takes 45 % of the width, centred, from 10 % to 50 % of the height; the
            // shoulders fill 55 % to the bottom.
            const double hw = r.width() * 0.45;
            p.drawEllipse(QRectF(r.center().x() - hw / 2, r.top() + r.height() * 0.1, hw, r.height() * 0.4));
            QPainterPath body;
            body.addRoundedRect(QRectF(r.left() + r.width() * 0.1, r.top() + r.height() * 0.55, r.width() * 0.8,
                                       r.height() * 0.45),
                                r.width() * 0.3, r.height() * 0.2);
            p.drawPath(body);
            break;
        }
        }
    }
}

} // namespace ombrix::layoutpictures
