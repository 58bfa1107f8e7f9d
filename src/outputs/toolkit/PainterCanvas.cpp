/*
 * Converts millimetre coordinates to device units and draws through the QPainter that the subclass
 * supplies, doing nothing when there is none. Text is measured in device units against the metrics
 * device and divided back to millimetres, which needs no painter. The picture canvas opens its
 * painter on the first drawing call and closes it before the picture is read, cleared or
 * destroyed; a later drawing call opens another.
 */
#include "outputs/toolkit/PainterCanvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>

namespace ombrix::print {

QString installedFontFamily(const QString &storedName)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    // The map's keys are lowercase, so the lookup must be too. An unmapped name passes through
    // trimmed, and a blank one becomes DejaVu Sans.
    const QString key = storedName.trimmed().toLower();
    return map.value(key, storedName.trimmed().isEmpty() ? QStringLiteral("DejaVu Sans") : storedName.trimmed());
}

QFont toQFont(const CanvasFont &font)
{
    QFont f(installedFontFamily(font.name));
    // Qt rejects point sizes of zero or less, so the size is held at 0.1 or above.
    f.setPointSizeF(std::max(0.1, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

double PainterCanvas::textWidth(const QString &text) const
{
    const QFontMetricsF fm(toQFont(font()), metricsDevice());
    double widest = 0;
    // Only a CR LF pair separates lines, as in printText; the widest line gives the width.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / unitsPerMmX();
}

double PainterCanvas::textHeight(const QString &text) const
{
    const QFontMetricsF fm(toQFont(font()), metricsDevice());
    // A trailing CR LF counts as one more line: "a\r\n" is two lines high.
    const qsizetype lines = text.isEmpty() ? 1 : text.split(QStringLiteral("\r\n")).size();
    return double(lines) * fm.height() / unitsPerMmY();
}

QRectF PainterCanvas::toDevice(const QRectF &mm) const
{
    // Normalizing lets a rectangle given with a negative width or height still cover the intended
    // area.
    return QRectF(toDevice(mm.topLeft()), toDevice(mm.bottomRight())).normalized();
}

void PainterCanvas::drawTextLine(double x, double y, const QString &line)
{
    QPainter *p = activePainter();
    if (!p)
        return;
    const QFont f = toQFont(font());
    p->setFont(f);
    p->setPen(foreColor());
    p->setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF fm(f, metricsDevice());
    const QPointF at = toDevice(QPointF(x, y));
    // drawText places the baseline, whereas y is the top of the line, so the ascent is added.
    p->drawText(QPointF(at.x(), at.y() + fm.ascent()), line);
}

static QPen penFor(const QColor &color, LineStyle style)
{
    QPen pen(color);
    pen.setWidthF(0); // cosmetic: one device pixel, as the printer's default line
    pen.setStyle(style == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

void PainterCanvas::drawLine(QPointF from, QPointF to, const QColor &color, LineStyle style)
{
    if (QPainter *p = activePainter()) {
        p->setPen(penFor(color, style));
        p->drawLine(toDevice(from), toDevice(to));
    }
}

void PainterCanvas::drawRect(const QRectF &rect, const QColor &color, LineStyle style)
{
    if (QPainter *p = activePainter()) {
        p->setPen(penFor(color, style));
        // The painter is reused between calls, so the brush is cleared to draw the outline alone.
        p->setBrush(Qt::NoBrush);
        p->drawRect(toDevice(rect));
    }
}

void PainterCanvas::fillRect(const QRectF &rect, const QColor &color)
{
    if (QPainter *p = activePainter())
        p->fillRect(toDevice(rect), color);
}

void PainterCanvas::drawImage(const QImage &image, const QRectF &target)
{
    // The whole image is stretched to the target; its proportions are kept only if the target has
    // the same ones.
    if (QPainter *p = activePainter())
        p->drawImage(toDevice(target), image);
}

ImageCanvas::ImageCanvas(int widthPx, int heightPx, double pageWidthMm, double pageHeightMm)
    : m_image(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32),
      m_pageWidth(pageWidthMm), m_pageHeight(pageHeightMm)
{
    // A new QImage holds uninitialised pixels until it is filled.
    m_image.fill(Qt::white);
}

ImageCanvas::~ImageCanvas()
{
    // The painter must end before m_image, the device it paints on, is destroyed with the members.
    endDoc();
}

bool ImageCanvas::endDoc()
{
    // Calling this again without drawing in between does nothing, so the destructor, clear and
    // image can all rely on it.
    if (m_painter) {
        m_painter->end();
        delete m_painter;
        m_painter = nullptr;
    }
    return true;
}

void ImageCanvas::clear(const QColor &background)
{
    endDoc();
    m_image.fill(background);
}

QImage ImageCanvas::image() const
{
    if (m_painter) {
        // Finish pending drawing so the copy is complete.
        const_cast<ImageCanvas *>(this)->endDoc();
    }
    return m_image;
}

QPainter *ImageCanvas::activePainter()
{
    if (!m_painter) {
        m_painter = new QPainter(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return m_painter;
}

QPaintDevice *ImageCanvas::metricsDevice() const
{
    return const_cast<QImage *>(&m_image);
}

double ImageCanvas::unitsPerMmX() const
{
    // A page of zero width falls back to one unit per millimetre, which avoids a division by zero
    // here and in textWidth. A picture 840 pixels wide for 210 mm gives 4 units per millimetre.
    return m_pageWidth != 0 ? m_image.width() / m_pageWidth : 1.0;
}

double ImageCanvas::unitsPerMmY() const
{
    return m_pageHeight != 0 ? m_image.height() / m_pageHeight : 1.0;
}

} // namespace ombrix::print
