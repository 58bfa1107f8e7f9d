/*
 * Draws one preview square and emits mouse events as twips measured from the picture's top-left
 * corner. The setters only store state and request a repaint; paintEvent later draws the picture,
 * then the red rectangle over it. Painting and mouse conversion share the offset from
 * placePixels(), so both use the same origin.
 */
#include "photos/forms/PhotoBox.h"

#include "photos/picture/ImagePrimitives.h"

#include <QMouseEvent>
#include <QPainter>

namespace ombrix::photos {

namespace {
constexpr double kTw = photo::kTwipsPerPixel;
} // namespace

PhotoBox::PhotoBox(QWidget *parent) : QWidget(parent)
{
    const int side = photo::kPreviewSide / photo::kTwipsPerPixel;
    setFixedSize(side, side);
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PhotoBox::sizeHint() const
{
    const int side = photo::kPreviewSide / photo::kTwipsPerPixel;
    return QSize(side, side);
}

void PhotoBox::setPicture(const QImage &picture, const QRectF &placeTwips)
{
    m_picture = picture;
    m_place = picture.isNull() ? QRectF() : placeTwips;
    // A new picture is shown even after setPictureVisible(false); the selection is left as it was.
    m_pictureVisible = true;
    update();
}

void PhotoBox::setSelection(const QRectF &twips, bool visible)
{
    m_sel = twips;
    m_selVisible = visible;
    update();
}

void PhotoBox::setPictureVisible(bool visible)
{
    m_pictureVisible = visible;
    update();
}

QRectF PhotoBox::placePixels() const
{
    return QRectF(m_place.x() / kTw, m_place.y() / kTw, m_place.width() / kTw, m_place.height() / kTw);
}

// With the picture placed 300 twips (20 pixels) from the left, a mouse x of 50 gives 450 twips;
// positions before the picture's corner come out negative.
QPointF PhotoBox::toTwips(QPointF p) const
{
    const QRectF r = placePixels();
    return QPointF((p.x() - r.x()) * kTw, (p.y() - r.y()) * kTw);
}

void PhotoBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!m_picture.isNull() && m_pictureVisible) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(placePixels(), m_picture);
    }
    if (m_selVisible) {
        const QRectF r = placePixels();
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r.x() + m_sel.x() / kTw, r.y() + m_sel.y() / kTw, m_sel.width() / kTw, m_sel.height() / kTw));
    }
}

void PhotoBox::mousePressEvent(QMouseEvent *e) { emit pressed(e->button(), toTwips(e->position())); }
void PhotoBox::mouseMoveEvent(QMouseEvent *e) { emit moved(e->buttons(), toTwips(e->position())); }
void PhotoBox::mouseReleaseEvent(QMouseEvent *e) { emit released(e->button(), toTwips(e->position())); }

} // namespace ombrix::photos
