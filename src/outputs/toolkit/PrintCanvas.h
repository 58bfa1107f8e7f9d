#pragma once
// The drawing surface of the print engine, in millimetres: the printer's page (origin at the top-left
// corner of the printable area, x to the right, y downwards) or a preview picture scaled to the paper.
// It keeps the printer-object state the layouts rely on: the current font (face, size in points, bold,
// italic), the text colour and the current position; text is measured in the current font.
#include "platform/jobs/WorkAside.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>
#include <utility>

namespace ombrix::print {

enum class PageOrientation { Portrait = 1, Landscape = 2 };
enum class LineStyle { Solid, Dot };

struct CanvasFont {
    QString name = QStringLiteral("Tahoma");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const CanvasFont &) const = default;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas();

    // Whether the canvas prints to a real device; a canvas made with no printer installed measures
    // and records but prints nothing.
    virtual bool hasDevice() const { return true; }
    virtual QString deviceName() const { return QString(); }
    // The device's dots per inch, 0 when the canvas has none (a recording).
    virtual double resolution() const { return 0; }

    virtual void setOrientation(PageOrientation orientation) { m_orientation = orientation; }
    PageOrientation orientation() const { return m_orientation; }
    // Printable area of the page in the current orientation (the printer object's scale width and
    // height), in mm.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    // Device settings a print job asks for; a canvas that cannot honour them ignores them.
    virtual void setDuplex(bool /*twoSided*/) {}
    virtual void setColorMode(bool /*colour*/) {}
    virtual void setCopies(int /*copies*/) {}

    // Font and colour of the next texts.
    void setFont(const CanvasFont &font);
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    const CanvasFont &font() const { return m_font; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    QColor foreColor() const { return m_foreColor; }

    // Width and height (mm) of a text in the current font; a text of several lines (CR LF) is as
    // high as its lines together and as wide as its widest line.
    virtual double textWidth(const QString &text) const = 0;
    virtual double textHeight(const QString &text) const = 0;

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentPosition(double x, double y)
    {
        m_currentX = x;
        m_currentY = y;
    }

    // Prints a text with the top-left of its first line at the current position, with a transparent
    // background; the position then goes to the start of the next line (as the printer's Print does).
    void printText(const QString &text);

    virtual void drawLine(QPointF from, QPointF to, const QColor &color, LineStyle style = LineStyle::Solid) = 0;
    // Outline of a rectangle.
    virtual void drawRect(const QRectF &rect, const QColor &color, LineStyle style = LineStyle::Solid) = 0;
    // A box filled with a colour (no separate outline).
    virtual void fillRect(const QRectF &rect, const QColor &color) = 0;
    // A picture scaled into a rectangle.
    virtual void drawImage(const QImage &image, const QRectF &target) = 0;

    // Starts a new sheet; ends the document (sends it); abandons it.
    virtual void newPage() = 0;
    virtual bool endDoc() = 0;
    virtual void killDoc() = 0;
    // Why the device failed (it could not start the document or a new sheet), or an empty text.
    virtual QString failure() const { return QString(); }

    // What the job does while a finished document is handed over (endDoc: a printer's queue takes
    // it): `answer` runs the window's events meanwhile, so the window, its "Annuler" and a screen
    // reader keep answering; `cancelled`, asked on the window's thread after each answer, withdraws
    // the document when it turns true. Without an answer the hand-over holds the calling thread.
    struct HandOver {
        std::function<void()> answer;
        std::function<bool()> cancelled;
    };
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    // Whether the last endDoc ended because `cancelled` withdrew the document (nothing prints).
    virtual bool withdrawn() const { return false; }

protected:
    // Runs the hand-over `work(stop)` of endDoc on a worker thread while the hand-over's answer runs
    // the window's events; `stop` turns true once `cancelled` did, and the work then withdraws the
    // document. Without an answer the work runs on this thread.
    template <class Work>
    auto handOverAside(Work &&work)
    {
        std::atomic<bool> stop{m_handOver.cancelled && m_handOver.cancelled()};
        if (!m_handOver.answer)
            return work(stop);
        const auto answer = [this, &stop] {
            m_handOver.answer();
            if (m_handOver.cancelled && m_handOver.cancelled())
                stop = true;
        };
        return runAside([&work, &stop] { return work(stop); }, answer);
    }

    // Draws one line of text with its top-left corner at (x, y), in the current font and colour.
    virtual void drawTextLine(double x, double y, const QString &line) = 0;
    virtual void fontChanged() {}

private:
    CanvasFont m_font;
    QColor m_foreColor = Qt::black;
    double m_currentX = 0;
    double m_currentY = 0;
    PageOrientation m_orientation = PageOrientation::Portrait;
    HandOver m_handOver;
};

} // namespace ombrix::print
