/*
 * Paints a picture at its own size in the middle of a frame, over a grey shadow. Both rectangles
 * are worked out from the current widget size, so a resize needs no extra step.
 */
#include "outputs/toolkit/canvas/PreviewFrame.h"

#include <QPainter>

namespace ombrix::print {

namespace {
constexpr int kShadowOffset = 4; // 60 twips
}

PreviewFrame::PreviewFrame(QWidget *parent) : QFrame(parent) {}

void PreviewFrame::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QRect PreviewFrame::pictureRect() const
{
    const QSize s = m_picture.size();
    // A picture larger than the frame is cropped evenly: 140 pixels in a width of 100 start at
    // -20.
    return QRect((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

QRect PreviewFrame::shadowRect() const
{
    return pictureRect().translated(kShadowOffset, kShadowOffset);
}

void PreviewFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.fillRect(shadowRect(), QColor(128, 128, 128));
    p.drawImage(pictureRect().topLeft(), m_picture);
}

} // namespace ombrix::print
