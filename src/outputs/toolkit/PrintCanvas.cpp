/*
 * Keeps the current font and text position for the concrete canvases, which draw the lines and
 * learn of font changes through fontChanged, called once the new value is stored.
 */
#include "outputs/toolkit/PrintCanvas.h"

#include <QStringList>

namespace ombrix::print {

PrintCanvas::~PrintCanvas() = default;

void PrintCanvas::setFont(const CanvasFont &font)
{
    m_font = font;
    fontChanged();
}

void PrintCanvas::setFontName(const QString &name)
{
    m_font.name = name;
    fontChanged();
}

void PrintCanvas::setFontSize(double points)
{
    m_font.size = points;
    fontChanged();
}

void PrintCanvas::setFontBold(bool bold)
{
    m_font.bold = bold;
    fontChanged();
}

void PrintCanvas::setFontItalic(bool italic)
{
    m_font.italic = italic;
    fontChanged();
}

void PrintCanvas::printText(const QString &text)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        drawTextLine(m_currentX, m_currentY, line);
        // An empty line is measured as a space so that it still moves the position down.
        m_currentY += textHeight(line.isEmpty() ? QStringLiteral(" ") : line);
    }
    // Lines of one text share their starting X; the next text starts at the left edge.
    m_currentX = 0;
}

} // namespace ombrix::print
