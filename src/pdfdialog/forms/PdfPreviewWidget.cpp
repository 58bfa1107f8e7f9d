/*
 * Draws a scaled page preview from the PdfPreview handed over by setPreview. The widget keeps its
 * own copy in m_preview and asks for a repaint; paintEvent then centres the box, paints its shadow
 * and white ground, and draws the shapes in list order, later ones covering earlier ones.
 */
#include "pdfdialog/forms/PdfPreviewWidget.h"

#include <QPainter>
#include <QPainterPath>

namespace ombrix::pdfdialog {

PdfPreviewWidget::PdfPreviewWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(110, 110);
}

QSize PdfPreviewWidget::sizeHint() const
{
    return QSize(181, 205); // the preview frame, 2715 x 3075 twips
}

void PdfPreviewWidget::setPreview(const PdfPreview &preview)
{
    m_preview = preview;
    update();
}

void PdfPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!m_preview.drawn || m_preview.W <= 0 || m_preview.H <= 0)
        return;
    // The box in pixels (15 twips a pixel), centred, with its shadow 4 pixels off.
    const double bw = m_preview.boxWidth / 15.0, bh = m_preview.boxHeight / 15.0;
    // The 8 pixels kept free leave 4 on each side of the centred box, just enough for the shadow.
    // Capped at 1, so a box shrinks but is not enlarged: 2715 twips are 181 pixels, and a
    // 110-pixel width gives 102 / 181, about 0.56.
    const double scale = qMin(1.0, qMin((width() - 8) / bw, (height() - 8) / bh));
    const QRectF box((width() - bw * scale) / 2, (height() - bh * scale) / 2, bw * scale, bh * scale);
    p.fillRect(box.translated(4, 4), QColor(128, 128, 128));
    p.fillRect(box, Qt::white);
    p.save();
    p.setClipRect(box);
    p.translate(box.topLeft());
    // Shapes keep their 0..W by 0..H units; the two axes scale separately to fill the box.
    p.scale(box.width() / m_preview.W, box.height() / m_preview.H);
    for (const PdfPreviewShape &s : m_preview.shapes) {
        QPen pen(s.pen.isValid() ? s.pen : Qt::transparent);
        // A cosmetic pen ignores the scale above, so lines keep the same width.
        pen.setCosmetic(true);
        pen.setStyle(s.dotted ? Qt::DotLine : Qt::SolidLine);
        switch (s.kind) {
        case PdfPreviewShape::Line:
            p.setPen(pen);
            p.drawLine(s.line);
            break;
        case PdfPreviewShape::Rect:
            p.setPen(s.pen.isValid() ? pen : QPen(Qt::NoPen));
            p.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            p.drawRect(s.rect);
            break;
        case PdfPreviewShape::Silhouette: {
            // A head and shoulders in grey.
            const QRectF r = s.rect;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 150, 150));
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
    p.restore();
}

} // namespace ombrix::pdfdialog
