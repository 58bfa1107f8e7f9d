// The viewer's arithmetic: zoom steps with their corrections, retries, scroll placement.
#include "outputs/views/orgchart/OrgZoom.h"

#include <QList>
#include <gtest/gtest.h>

using namespace ombrix::orgchart;

// Checks the zoom and scroll arithmetic with plain numbers, without opening a window. zoomedSize()
// turns a view, the current chart size and a factor into the next chart size; zoom() does the same
// around a drawing callback that may refuse a size. scrollOffset(), largeChange() and
// placeAfterZoom() work along one axis at a time, and viewRect() fits a rectangle of given
// proportions into a space.
TEST(Zoom, SizeForEachFactorAndRatio)
{
    const QSize view(1000, 800);
    // The 3.5 and 0.25 limits compare chart with view: 3600 across 1000 is 3.6, so doubling
    // becomes 3600 x 2 / 1.2 = 6000. In the last row the width is capped and the height follows
    // the 3:1 proportions.
    struct Case {
        const char *what;
        QSize chart;
        double factor;
        QSize expected;
    } cases[] = {
        {"fit ignores the chart", QSize(5000, 100), 1.0, QSize(1000 - kFitMargin, 800 - kFitMargin)},
        {"zoom in doubles", QSize(1000, 700), 2.0, QSize(2000, 1400)},
        {"zoom out", QSize(1000, 700), 0.8, QSize(800, 560)},
        {"zoom in above 3.5 gives 2/1.2", QSize(3600, 1200), 2.0, QSize(6000, 2000)},
        {"zoom out above 3.5 gives 0.8/1.2", QSize(3600, 1200), 0.8, QSize(2400, 800)},
        {"zoom out below 0.25 stays", QSize(200, 100), 0.8, QSize(200, 100)},
        {"zoom in below 0.25 gives 2.5", QSize(200, 100), 2.0, QSize(500, 250)},
        {"the bitmap stays within its bound", QSize(12000, 4000), 2.0, QSize(kMaxBitmapSide, 5461)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(zoomedSize(view, c.chart, c.factor), c.expected) << c.what;
}

TEST(Zoom, RepeatedZoomInFromAFittedChartSlowsAboveThreeAndAHalf)
{
    const QSize view(1000, 800);
    QSize chart = zoomedSize(view, QSize(), 1.0);
    QList<int> widths;
    // Each size feeds the next step: 973 fitted, doubled to 1946 and 3892, then 3.892 times the
    // view, so x 2 / 1.2 gives 6487 and 10812.
    for (int i = 0; i < 4; ++i)
        widths << (chart = zoomedSize(view, chart, 2.0)).width();
    EXPECT_EQ(widths, (QList<int>{1946, 3892, 6487, 10812}));
}

TEST(Zoom, AFailedDrawingIsRetriedAFewTimesOnly)
{
    const QSize view(1000, 800);
    int calls = 0;
    ZoomResult never = zoom(view, QSize(900, 700), 2.0, [&](QSize) { ++calls; return false; });
    EXPECT_FALSE(never.drawn);
    EXPECT_EQ(calls, kZoomRetries + 1);

    QList<QSize> sizes;
    ZoomResult second = zoom(view, QSize(900, 700), 2.0, [&](QSize s) { sizes << s; return sizes.size() == 2; });
    EXPECT_TRUE(second.drawn);
    // The failed size is divided by 4 and doubled again: half the first try.
    EXPECT_EQ(sizes, (QList<QSize>{QSize(1800, 1400), QSize(900, 700)}));
    EXPECT_EQ(second.chart, QSize(900, 700));
}

TEST(Zoom, ScrollPlacement)
{
    EXPECT_EQ(scrollOffset(500, 1500, 0), 0);
    // (500 - 1500) x 50 / 100 = -500; the same formula gives a smaller chart a positive offset.
    EXPECT_EQ(scrollOffset(500, 1500, 50), -500);
    EXPECT_EQ(scrollOffset(500, 1500, 100), -1000);
    EXPECT_EQ(scrollOffset(500, 300, 100), 200);
    EXPECT_EQ(largeChange(500, 1500), 33);

    const Placement larger = placeAfterZoom(500, 1500, 40);
    EXPECT_EQ(larger.destination, 0);
    EXPECT_EQ(larger.source, 400);
    EXPECT_EQ(larger.extent, 500);
    EXPECT_FALSE(larger.centre);
    // The chart fits, so position 90 has no effect: the spare 200 is split in two.
    const Placement smaller = placeAfterZoom(500, 300, 90);
    EXPECT_EQ(smaller.destination, 100);
    EXPECT_EQ(smaller.source, 0);
    EXPECT_EQ(smaller.extent, 300);
    EXPECT_TRUE(smaller.centre);
}

TEST(Zoom, ViewRectKeepsTheChartProportionsAndSkipsTinyWindows)
{
    const QRect wide = viewRect(QSize(1200, 900), 0, 16, 16, 140.0 / 300.0);
    EXPECT_EQ(wide.height(), 900 - 16 - 48);
    EXPECT_NEAR(double(wide.width()) / wide.height(), 140.0 / 300.0, 0.01);
    EXPECT_GE(wide.left(), 0);
    // Here the width is the limit, where the narrow shape above was limited by height.
    const QRect flat = viewRect(QSize(1200, 900), 0, 16, 16, 3.0);
    EXPECT_EQ(flat.width(), 1200 - 16 - 16);
    EXPECT_TRUE(viewRect(QSize(20, 20), 0, 16, 16, 1.0).isEmpty());
}
