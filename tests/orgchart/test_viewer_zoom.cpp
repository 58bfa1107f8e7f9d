// The viewer zoomed in again and again: it draws only the part of the chart inside its view, and
// every person box drawn there is the first zoom's box scaled, its photo upright.
#include "OrgBoardFixture.h"

#include "PhonePhotos.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace ombrix;
using namespace ombrix::orgchart;
using namespace orgtest;

namespace {
// The bar value (0 to 100) that brings the chart's pixel `at` nearest to the view's left or top.
int barValueFor(double at, int chart, int view)
{
    if (chart <= view)
        return 50;
    return std::clamp(int(std::floor(at * 100.0 / (chart - view))), 0, 100);
}
} // namespace

TEST_F(OrgBoard, TwelveZoomsDrawEachBoxAsTheFirstZoomsBoxScaled)
{
    QString why;
    ASSERT_FALSE(testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const QStringList photos = {"o1", "o3", "o6", "o8"};
    std::vector<Person> persons;
    for (int i = 0; i < 8; ++i)
        persons.push_back({QStringLiteral("Nom%1").arg(i), QStringLiteral("Prénom%1").arg(i),
                           {{2, i % 2 ? QStringLiteral("Accueil") : QStringLiteral("Direction")},
                            {4, testsupport::phonePhoto(photos[i % 4])}}});
    makeBoard(persons, {{2, QStringLiteral("Direction") + kAssistedList + QStringLiteral("Accueil")}});
    loadChart(b, 2);

    FrmOrgaView view(b, 2);
    view.setWindowState(Qt::WindowNoState);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    QAction *zoomIn = view.findChild<QAction *>("ZoomIn");
    ASSERT_NE(zoomIn, nullptr);
    const QSize v = view.view()->size();

    zoomIn->trigger();
    const QSize first = view.view()->chartSize();
    const QList<QRectF> firstBoxes = personBoxes(first, view.inputs());
    ASSERT_EQ(firstBoxes.size(), 8);
    const QImage firstChart = renderChart(first, view.inputs());
    ASSERT_FALSE(firstChart.isNull());
    // The photo of the first box shows upright: a 3 x 4 portrait 9 units wide from 1.125, 1 below
    // the top of a box of 45 x 20 units.
    const QRectF b0 = firstBoxes[0];
    const QRectF photo(b0.left() + b0.width() * 1.125 / 45, b0.top() + b0.height() / 20, b0.width() * 9 / 45,
                       b0.height() * 12 / 20);
    testsupport::expectShownAsViewersShow(firstChart.copy(photo.toAlignedRect().adjusted(2, 2, -2, -2)), photos[0],
                                          QStringLiteral("org chart, first zoom"));

    QSize previous = first;
    int compared = 0;
    for (int zoom = 2; zoom <= 12; ++zoom) {
        SCOPED_TRACE(zoom);
        zoomIn->trigger();
        const QSize chart = view.view()->chartSize();
        EXPECT_GE(chart.width(), previous.width());
        EXPECT_LE(std::max(chart.width(), chart.height()), 16384);
        previous = chart;
        const double fx = double(chart.width()) / first.width(), fy = double(chart.height()) / first.height();
        EXPECT_NEAR(fx, fy, 0.01 * fx); // proportions kept
        // The boxes stand where the first zoom's boxes stand, scaled.
        const QList<QRectF> boxes = personBoxes(chart, view.inputs());
        ASSERT_EQ(boxes.size(), firstBoxes.size());
        for (int k = 0; k < boxes.size(); ++k) {
            EXPECT_NEAR(boxes[k].left(), firstBoxes[k].left() * fx, 1.0) << k;
            EXPECT_NEAR(boxes[k].top(), firstBoxes[k].top() * fy, 1.0) << k;
            EXPECT_NEAR(boxes[k].width(), firstBoxes[k].width() * fx, 1.0) << k;
        }
        // The view holds only what it shows.
        EXPECT_LE(view.view()->shown().width(), v.width());
        EXPECT_LE(view.view()->shown().height(), v.height());
        // Scrolled to each box in turn: what the view shows of it is the first zoom's box scaled
        // (compared at the first zoom's size, where both are sharp).
        for (int k : {0, 5}) {
            const QRectF box = boxes[k];
            view.hBar()->setValue(barValueFor(box.left(), chart.width(), v.width()));
            view.vBar()->setValue(barValueFor(box.top(), chart.height(), v.height()));
            const QRect part = view.view()->visiblePart();
            const QRect seen = box.toAlignedRect().intersected(part).adjusted(2, 2, -2, -2);
            ASSERT_FALSE(seen.isEmpty()) << k;
            const QImage drawn = view.view()->shown().copy(seen.translated(-part.topLeft()));
            // The same part of the first zoom's chart, and the drawn part brought to that size.
            const QRectF back(seen.left() / fx, seen.top() / fy, seen.width() / fx, seen.height() / fy);
            const QRect small = back.toAlignedRect();
            if (small.width() < 4 || small.height() < 4)
                continue; // too small a piece of the first zoom to compare
            const QImage want = firstChart.copy(small);
            const QImage got = drawn.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double d = testsupport::meanDifference(got, want);
            EXPECT_GE(d, 0) << k;
            EXPECT_LT(d, 20) << "box " << k << " differs from the first zoom's by " << d;
            ++compared;
        }
    }
    EXPECT_GE(compared, 16); // most zooms compared both boxes
}
