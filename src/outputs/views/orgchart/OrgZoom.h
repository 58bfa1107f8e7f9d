#pragma once
// The viewer's arithmetic, in screen pixels: the chart's size at each zoom, where the chart stands in
// the view for the scroll bars' values (0 to 100), and the view's place in the window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

namespace ombrix::orgchart {

constexpr int kScrollMax = 100;
constexpr int kMaxBitmapSide = 16384; // the chart's bitmap never grows beyond this a side
constexpr int kZoomRetries = 3;       // a failed drawing is tried again at most this often

// The view's margins around the fitted chart and the shadow's offset, in pixels (400 and 80 twips).
constexpr int kFitMargin = 27;
constexpr int kShadowOffset = 5;

// The chart's next size for a toolbar factor: 1.0 fits the view less the margin; any other factor
// first applies the corrections (ratio of widths above 3.5: divided by 1.2; below 0.25: by 0.8),
// then multiplies. The result keeps within kMaxBitmapSide a side (proportions kept) and 1 pixel.
QSize zoomedSize(QSize view, QSize chart, double factor);

struct ZoomResult {
    QSize chart;        // the size drawn last
    bool drawn = false; // false: every try failed
    int tries = 0;
};
// Zooms and draws (`draw` returns false when it could not make a picture); a failed drawing divides
// the size by factor² and starts again, at most kZoomRetries more times.
ZoomResult zoom(QSize view, QSize chart, double factor, const std::function<bool(QSize)> &draw);

// The chart's offset in one direction for a bar value: (view - chart) x value / 100.
int scrollOffset(int view, int chart, int value);
// The large change of a bar: view / chart x 100, rounded.
int largeChange(int view, int chart);

// After a zoom, in one direction: where the chart's visible part goes and which part it is.
struct Placement {
    int destination = 0;
    int source = 0;
    int extent = 0;
    bool centre = false; // the bar goes back to 50
};
Placement placeAfterZoom(int view, int chart, int value);

// The view's rectangle in a window of `window` (outer size) for a chart of proportions `ratio`
// (width / height); an empty rectangle when the window is too small to lay out.
QRect viewRect(QSize window, int toolbarHeight, int hBarHeight, int vBarWidth, double ratio);

} // namespace ombrix::orgchart
