#pragma once
// The canvas over a QPainter: any paint device (a printer, a PDF writer, a picture) seen in
// millimetres. Text is measured with the device's own font metrics, so a preview picture measures
// in its own scale as the printer does in its own.
#include "outputs/toolkit/PrintCanvas.h"

#include <QFont>

class QPainter;
class QPaintDevice;

namespace ombrix::print {

// Stored face names ("Arial", "Tahoma", "MS Sans Serif", ...) mapped to installed families.
QString installedFontFamily(const QString &storedName);
// The QFont of a canvas font (size in points).
QFont toQFont(const CanvasFont &font);

class PainterCanvas : public PrintCanvas {
public:
    double textWidth(const QString &text) const override;
    double textHeight(const QString &text) const override;

    void drawLine(QPointF from, QPointF to, const QColor &color, LineStyle style = LineStyle::Solid) override;
    void drawRect(const QRectF &rect, const QColor &color, LineStyle style = LineStyle::Solid) override;
    void fillRect(const QRectF &rect, const QColor &color) override;
    void drawImage(const QImage &image, const QRectF &target) override;

protected:
    // The painter to draw with (a subclass may start its document here); null when it cannot draw.
    virtual QPainter *activePainter() = 0;
    // The device whose metrics measure text.
    virtual QPaintDevice *metricsDevice() const = 0;
    // Device units per millimetre, across and down.
    virtual double unitsPerMmX() const = 0;
    virtual double unitsPerMmY() const = 0;

    void drawTextLine(double x, double y, const QString &line) override;

    QPointF toDevice(QPointF mm) const { return {mm.x() * unitsPerMmX(), mm.y() * unitsPerMmY()}; }
    QRectF toDevice(const QRectF &mm) const;
};

// A preview picture: a QImage of a given pixel size standing for a page of a given size in mm.
class ImageCanvas : public PainterCanvas {
public:
    ImageCanvas(int widthPx, int heightPx, double pageWidthMm, double pageHeightMm);
    ~ImageCanvas() override;

    double scaleWidth() const override { return m_pageWidth; }
    double scaleHeight() const override { return m_pageHeight; }
    double resolution() const override { return unitsPerMmX() * 25.4; }
    void newPage() override {}
    bool endDoc() override;
    void killDoc() override {}
    void clear(const QColor &background = Qt::white);

    // The picture drawn so far.
    QImage image() const;

protected:
    QPainter *activePainter() override;
    QPaintDevice *metricsDevice() const override;
    double unitsPerMmX() const override;
    double unitsPerMmY() const override;

private:
    QImage m_image;
    QPainter *m_painter = nullptr;
    double m_pageWidth;
    double m_pageHeight;
};

} // namespace ombrix::print
