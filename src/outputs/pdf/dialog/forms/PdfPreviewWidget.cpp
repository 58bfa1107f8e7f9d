/*
 * Draws the last preview it was given; setPreview keeps a copy and asks for a repaint, and
 * paintEvent scales it to the current size.
 */
#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"

#include <QPainter>

namespace ombrix::pdfdialog {

PdfPreviewWidget::PdfPreviewWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(110, 110);
}

QSize PdfPreviewWidget::sizeHint() const
{
    // At 15 twips a pixel.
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
    paintPdfPreview(p, m_preview, size());
}

} // namespace ombrix::pdfdialog
