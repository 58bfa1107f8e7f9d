#pragma once
// A layout picture kept as a list of shapes in mm of the page (what the PDF dialog's preview holds
// and its tests read), and their painting onto any painter already scaled to the page's mm: the
// lines (dotted or solid), the boxes, and the sample photo as a head and shoulders in grey.
#include "outputs/pictures/LayoutPictures.h"

#include <QLineF>
#include <QVector>

class QPainter;

namespace ombrix::layoutpictures {

struct LayoutShape {
    enum Kind { Line, Rect, Silhouette };
    Kind kind = Line;
    QLineF line;       // Line
    QRectF rect;       // Rect, Silhouette
    bool dotted = false;
    QColor fill;       // invalid: not filled
    QColor pen;        // invalid: no outline
};

// The sink that records what is drawn, in order.
class ShapeList : public LayoutPictureSink {
public:
    explicit ShapeList(QVector<LayoutShape> &shapes) : m_shapes(shapes) {}
    void line(QPointF from, QPointF to, const QColor &pen, bool dotted) override;
    void box(const QRectF &rect, const QColor &fill, const QColor &pen) override;
    void photo(const QRectF &rect) override;

private:
    QVector<LayoutShape> &m_shapes;
};

// Paints the shapes in order; lines and outlines one pixel wide whatever the painter's scale.
void paintShapes(QPainter &painter, const QVector<LayoutShape> &shapes);

} // namespace ombrix::layoutpictures
