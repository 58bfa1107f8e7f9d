#pragma once
// A canvas that draws nothing and records every operation, with fixed, predictable metrics: each
// character is `charWidthPerPoint` x size wide and each line `lineHeightPerPoint` x size high (mm),
// whatever the face. Tests use it to check geometry and label fitting; with no printer installed it
// also serves the paths that only need measures.
#include "outputs/toolkit/PrintCanvas.h"

#include <QList>

namespace ombrix::print {

struct CanvasOp {
    enum Kind { Text, Line, Rect, Fill, Image, NewPage, EndDoc, KillDoc };
    Kind kind = Text;
    QRectF rect;     // Text: top-left and measured size; Line: from top-left to bottom-right corner
    QString text;    // Text only
    CanvasFont font; // Text only
    QColor color;
    LineStyle style = LineStyle::Solid;
    int page = 0;    // page number (from 0) on which the operation happened
};

class RecordingCanvas : public PrintCanvas {
public:
    // A page of the given printable size (mm) in portrait; landscape swaps the two.
    explicit RecordingCanvas(double printableWidth = 200.0, double printableHeight = 287.0);

    void setMetrics(double charWidthPerPoint, double lineHeightPerPoint);
    void setHasDevice(bool device) { m_hasDevice = device; }

    bool hasDevice() const override { return m_hasDevice; }
    QString deviceName() const override { return m_hasDevice ? QStringLiteral("Recording") : QString(); }
    double scaleWidth() const override;
    double scaleHeight() const override;

    double textWidth(const QString &text) const override;
    double textHeight(const QString &text) const override;

    void drawLine(QPointF from, QPointF to, const QColor &color, LineStyle style = LineStyle::Solid) override;
    void drawRect(const QRectF &rect, const QColor &color, LineStyle style = LineStyle::Solid) override;
    void fillRect(const QRectF &rect, const QColor &color) override;
    void drawImage(const QImage &image, const QRectF &target) override;
    void newPage() override;
    bool endDoc() override;
    void killDoc() override;

    const QList<CanvasOp> &ops() const { return m_ops; }
    // The texts printed, in order.
    QList<CanvasOp> texts() const;
    void clear() { m_ops.clear(); }
    int pageCount() const { return m_page + 1; }

protected:
    void drawTextLine(double x, double y, const QString &line) override;

private:
    double m_width;
    double m_height;
    double m_charWidth = 0.2;  // mm per character per point: 10 pt gives 2 mm a character
    double m_lineHeight = 0.4; // mm per point: 10 pt gives lines 4 mm high
    bool m_hasDevice = true;
    int m_page = 0;
    QList<CanvasOp> m_ops;
};

} // namespace ombrix::print
