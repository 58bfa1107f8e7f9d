/*
 * Records drawing calls as a list of operations instead of printing them, with text sizes computed
 * from simple proportional metrics. Each operation is stamped with the current page number and
 * appended in call order, so the list replays the document as it was drawn. Text operations also
 * copy the font and colour in force, which later changes do not affect. Ending or abandoning the
 * document adds a marker and clears nothing.
 */
#include "outputs/toolkit/RecordingCanvas.h"

#include <QStringList>
#include <algorithm>

namespace ombrix::print {

RecordingCanvas::RecordingCanvas(double printableWidth, double printableHeight)
    : m_width(printableWidth), m_height(printableHeight)
{
}

// Both factors are multiplied by the font size: with 0.2 per character, "abcd" at 10 points is 4 *
// 0.2 * 10 = 8 mm wide.
void RecordingCanvas::setMetrics(double charWidthPerPoint, double lineHeightPerPoint)
{
    m_charWidth = charWidthPerPoint;
    m_lineHeight = lineHeightPerPoint;
}

// The stored size is the portrait one. In landscape the two sides swap, so a 190 by 277 page
// reports a width of 277.
double RecordingCanvas::scaleWidth() const
{
    return orientation() == PageOrientation::Portrait ? m_width : m_height;
}

double RecordingCanvas::scaleHeight() const
{
    return orientation() == PageOrientation::Portrait ? m_height : m_width;
}

double RecordingCanvas::textWidth(const QString &text) const
{
    qsizetype widest = 0;
    // Each character counts the same, so the width depends on the longest line by length, not on
    // its letters or on bold.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        widest = std::max(widest, line.size());
    return double(widest) * m_charWidth * font().size;
}

double RecordingCanvas::textHeight(const QString &text) const
{
    // An empty text is one line high, and a trailing CR LF adds a line.
    const qsizetype lines = text.isEmpty() ? 1 : text.split(QStringLiteral("\r\n")).size();
    return double(lines) * m_lineHeight * font().size;
}

void RecordingCanvas::drawTextLine(double x, double y, const QString &line)
{
    CanvasOp op;
    op.kind = CanvasOp::Text;
    op.rect = QRectF(x, y, textWidth(line), textHeight(line));
    op.text = line;
    op.font = font();
    op.color = foreColor();
    op.page = m_page;
    m_ops.append(op);
}

void RecordingCanvas::drawLine(QPointF from, QPointF to, const QColor &color, LineStyle style)
{
    CanvasOp op;
    op.kind = CanvasOp::Line;
    // The corners are the two end points in the order given, so a line drawn leftwards or upwards
    // has a negative width or height. Normalizing the rectangle would lose the direction.
    op.rect = QRectF(from, to);
    op.color = color;
    op.style = style;
    op.page = m_page;
    m_ops.append(op);
}

void RecordingCanvas::drawRect(const QRectF &rect, const QColor &color, LineStyle style)
{
    CanvasOp op;
    op.kind = CanvasOp::Rect;
    op.rect = rect;
    op.color = color;
    op.style = style;
    op.page = m_page;
    m_ops.append(op);
}

void RecordingCanvas::fillRect(const QRectF &rect, const QColor &color)
{
    CanvasOp op;
    op.kind = CanvasOp::Fill;
    op.rect = rect;
    op.color = color;
    op.page = m_page;
    m_ops.append(op);
}

void RecordingCanvas::drawImage(const QImage &image, const QRectF &target)
{
    CanvasOp op;
    op.kind = CanvasOp::Image;
    op.rect = target;
    // The pixels are not kept; the text holds the source size, such as "640x480", while the
    // rectangle holds the target on the page.
    op.text = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    op.page = m_page;
    m_ops.append(op);
}

void RecordingCanvas::newPage()
{
    CanvasOp op;
    op.kind = CanvasOp::NewPage;
    // The marker carries the number of the page being left; the count rises afterwards, so later
    // operations belong to the new sheet.
    op.page = m_page;
    m_ops.append(op);
    ++m_page;
}

bool RecordingCanvas::endDoc()
{
    CanvasOp op;
    op.kind = CanvasOp::EndDoc;
    op.page = m_page;
    m_ops.append(op);
    // Recording cannot fail, so the result is true; the page number is not reset for a following
    // document.
    return true;
}

void RecordingCanvas::killDoc()
{
    CanvasOp op;
    op.kind = CanvasOp::KillDoc;
    op.page = m_page;
    m_ops.append(op);
}

// Returns copies in drawing order across all pages; the page of each text is in its `page` field.
QList<CanvasOp> RecordingCanvas::texts() const
{
    QList<CanvasOp> out;
    for (const CanvasOp &op : m_ops)
        if (op.kind == CanvasOp::Text)
            out.append(op);
    return out;
}

} // namespace ombrix::print
