/*
 * Computes bitmap sizes, scroll offsets and window rectangles from plain numbers, touching no
 * widget. The zoom loop hands each size to the caller's drawing function and shrinks it after a
 * failure. Offsets and placements are worked out for one direction at a time, so callers ask once
 * for the width and once for the height.
 */
#include "outputs/views/orgchart/OrgZoom.h"

#include <algorithm>
#include <cmath>

namespace ombrix::orgchart {

namespace {
QSize bounded(double w, double h)
{
    // Both sides are divided by the same excess: 32768 x 8192 gives 2, hence 16384 x 4096.
    const double over = std::max(w, h) / kMaxBitmapSide;
    if (over > 1) {
        w /= over;
        h /= over;
    }
    return QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
}
} // namespace

QSize zoomedSize(QSize view, QSize chart, double factor)
{
    if (factor == 1.0)
        return bounded(view.width() - kFitMargin, view.height() - kFitMargin);
    double w = chart.width(), h = chart.height();
    const double ratio = view.width() > 0 ? w / view.width() : 0;
    if (ratio > 3.5) {
        w /= 1.2;
        h /= 1.2;
    } else if (ratio < 0.25) {
        w /= 0.8;
        h /= 0.8;
    }
    return bounded(w * factor, h * factor);
}

ZoomResult zoom(QSize view, QSize chart, double factor, const std::function<bool(QSize)> &draw)
{
    ZoomResult r;
    r.chart = chart;
    for (r.tries = 1; r.tries <= kZoomRetries + 1; ++r.tries) {
        r.chart = zoomedSize(view, r.chart, factor);
        if (draw(r.chart)) {
            r.drawn = true;
            return r;
        }
        // The next try multiplies by the factor again, so the square leaves one factor less than
        // the failed size: at 2.0 a failed 4000 becomes 1000, then 2000 if no correction applies.
        r.chart = bounded(r.chart.width() / (factor * factor), r.chart.height() / (factor * factor));
    }
    // The loop leaves the counter one past the tries made.
    r.tries = kZoomRetries + 1;
    return r;
}

// Negative when the chart is the larger: view 800, chart 2000, value 50 give -600. A smaller chart
// of 600 gets 100, which centres it.
int scrollOffset(int view, int chart, int value) { return (view - chart) * value / kScrollMax; }

int largeChange(int view, int chart) { return chart > 0 ? int(std::lround(double(view) / chart * 100)) : 0; }

Placement placeAfterZoom(int view, int chart, int value)
{
    Placement p;
    const int d = view - chart;
    if (d < 0) {
        p.destination = 0;
        p.source = std::abs(d * value / kScrollMax);
        p.extent = view;
    } else {
        p.destination = d / 2;
        p.centre = true;
        p.source = 0;
        p.extent = chart;
    }
    return p;
}

QRect viewRect(QSize window, int toolbarHeight, int hBarHeight, int vBarWidth, double ratio)
{
    if (ratio <= 0)
        return {};
    // 240, 720 and 120 twips of margins.
    double w = window.width() - vBarWidth - 16;
    double h = w / ratio;
    const double room = window.height() - toolbarHeight - hBarHeight - 48;
    // The full width is tried first; the height leads only when that overflows the room.
    if (float(room) < float(h)) {
        h = room;
        w = ratio * h;
    }
    if (w < 1 || h < 1)
        return {};
    const int iw = int(w), ih = int(h);
    const int left = (window.width() - 8 - iw - vBarWidth) / 2;
    const int top = std::max(toolbarHeight, (window.height() - ih - hBarHeight - 8) / 2);
    return QRect(left, top, iw, ih);
}

} // namespace ombrix::orgchart
