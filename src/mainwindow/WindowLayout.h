#pragma once
// The main window's layout rule on resizing, in twips: the person grid keeps its left edge at 120
// and its top at its design place, takes the window's width less 360, and its height is the
// window's height less the preview frame (1575), the selection label (195), the status bar (375),
// 480, and 360 more while the menu bar shows.
#include <QSize>

namespace ombrix::WindowLayout {

constexpr int kGridLeft = 120;
constexpr int kGridTop = 1980;

inline QSize gridSizeTwips(int windowWidth, int windowHeight, bool menuVisible)
{
    int h = windowHeight - 1575 - 195 - 375 - 480;
    if (menuVisible)
        h -= 360;
    return QSize(windowWidth - 360, h);
}

} // namespace ombrix::WindowLayout
