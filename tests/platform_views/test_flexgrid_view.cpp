/*
 * Shows a real FlexGridView on a FlexGridModel and checks both directions: changes to the model
 * must appear in the view's geometry and pixels, and mouse, key and wheel events must come back as
 * model state and signals. The fixture lays out a fresh numbered grid before each of its tests;
 * the test of empty and header-only grids builds its own. Cell positions come from cellRect in the
 * view's coordinates: they are mapped to the viewport before a mouse event goes there, but used as
 * they are on a grab of the whole view.
 */
#include "NumberedGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/widgets/FlexGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <tuple>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

class FlexGridViewTest : public ::testing::Test {
protected:
    // Declared before the view, which is built on its address: members are destroyed in reverse
    // order, so the view goes first.
    FlexGridModel model;
    std::unique_ptr<FlexGridView> view;

    void SetUp() override
    {
        // Row 0 and column 0 are fixed, so the cells that scroll run from 1,1 to 29,4. At 100 by
        // 16 pixels a cell the grid takes 500 by 480 pixels, more than the view's 420 by 220, and
        // can scroll both ways.
        test::fillNumberedGrid(model, 30, 5, 1, 1);
        model.setRow(1);
        model.setCol(1);
        view = std::make_unique<FlexGridView>(&model);
        view->resize(420, 220);
        view->show();
        // Lets the show and resize events through, so that the layout is done before a test
        // measures cells.
        QApplication::processEvents();
    }
    QWidget *viewport() const { return view->table()->viewport(); }
    // The centre of a cell, in the viewport's coordinates (where the mouse goes).
    QPoint at(int row, int col) const
    {
        // The rectangle is empty for a cell that is hidden or scrolled away. EXPECT only records
        // that failure and the point is still returned, because an ASSERT cannot leave a function
        // that has a result.
        const QRect r = view->cellRect(row, col);
        EXPECT_FALSE(r.isEmpty()) << row << "," << col;
        return viewport()->mapFrom(view.get(), r.center());
    }
    QColor pixel(const QImage &img, int row, int col, int dx = 0, int dy = 0) const
    {
        // `img` must be a grab of the whole view, as the rectangle is not mapped to the viewport.
        // The offset moves the sample away from the centre of the cell.
        const QRect r = view->cellRect(row, col);
        return img.pixelColor(r.center() + QPoint(dx, dy));
    }
};

} // namespace

TEST_F(FlexGridViewTest, SizesComeFromTheModelInTwips)
{
    // 15 twips make a pixel: 1500 / 15 = 100 and, for the row, 240 / 15 = 16.
    EXPECT_EQ(view->table()->columnWidth(2), 100); // 1500 twips
    EXPECT_EQ(view->table()->rowHeight(3), 16);    // 240 twips
    model.setColWidth(2, 3000);
    model.setRowHeight(3, 480);
    EXPECT_EQ(view->table()->columnWidth(2), 200);
    EXPECT_EQ(view->table()->rowHeight(3), 32);
    // The distance between two left edges shows that the next column moved along with the new
    // width. No events are processed in between, so the view must follow the model at once.
    EXPECT_EQ(view->cellRect(1, 3).left() - view->cellRect(1, 2).left(), 200);
    model.setColWidth(3, 0); // a width of 0 hides the column
    EXPECT_TRUE(view->table()->isColumnHidden(3));
    EXPECT_TRUE(view->cellRect(1, 3).isEmpty());
    model.setColWidth(3, 750);
    EXPECT_FALSE(view->table()->isColumnHidden(3));
    EXPECT_EQ(view->table()->columnWidth(3), 50);
}

TEST_F(FlexGridViewTest, TopRowScrollsWholeRowsUnderTheFixedRow)
{
    QSignalSpy scrolled(view.get(), &FlexGridView::Scroll);
    model.setTopRow(10);
    EXPECT_EQ(scrolled.count(), 1);
    const QRect title = view->cellRect(0, 2), first = view->cellRect(10, 2);
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(first.isEmpty());
    // QRect::bottom() is the last pixel inside, so rows that touch differ by 1; the limit of 2
    // leaves room for one line between them.
    EXPECT_LE(first.top() - title.bottom(), 2); // row 10 right under the titles
    EXPECT_TRUE(view->cellRect(5, 2).isEmpty());
    int r = -1, c = -1;
    view->cellAt(first.center(), &r, &c);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(c, 2);
    // `r` still holds 10 here, so -1 proves that cellAt writes its result for a point outside the
    // grid too.
    view->cellAt(QPoint(-5, -5), &r, &c);
    EXPECT_EQ(r, -1);
    // The fixed column stays while LeftCol moves.
    model.setLeftCol(3);
    EXPECT_FALSE(view->cellRect(10, 0).isEmpty());
    EXPECT_TRUE(view->cellRect(10, 1).isEmpty());
    EXPECT_FALSE(view->cellRect(10, 3).isEmpty());
    model.setTopRow(1);
    model.setLeftCol(1);
    EXPECT_FALSE(view->cellRect(1, 1).isEmpty());
    // About 13 rows of 16 pixels fit in a height of 220, titles included. The wide bounds hold
    // whatever the style takes for frames and scroll bars; 29 would mean that every row below the
    // titles is visible.
    EXPECT_GT(view->visibleRows(), 5);
    EXPECT_LT(view->visibleRows(), 29);
}

TEST_F(FlexGridViewTest, MouseMovesTheCurrentCellAndSelection)
{
    QSignalSpy down(view.get(), &FlexGridView::MouseDown);
    QSignalSpy click(view.get(), &FlexGridView::Click);
    QSignalSpy moved(view.get(), &FlexGridView::RowColChange);
    QSignalSpy sel(view.get(), &FlexGridView::SelChange);

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(3, 2));
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(model.Col(), 2);
    EXPECT_EQ(view->MouseRow(), 3);
    EXPECT_EQ(view->MouseCol(), 2);
    ASSERT_EQ(down.count(), 1);
    // The first argument is the button, 1 for the left one and 2 for the right one further down;
    // the second is 0 with no modifier held.
    EXPECT_EQ(down[0][0].toInt(), 1);
    EXPECT_EQ(down[0][1].toInt(), 0);
    EXPECT_EQ(click.count(), 1);
    // The click changes both row and column, from 1,1 to 3,2, yet this must be announced as one
    // move.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_GE(sel.count(), 1);

    // Shift extends the selection; the current cell stays.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, at(6, 4));
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(model.RowSel(), 6);
    EXPECT_EQ(model.ColSel(), 4);
    // The block runs from 3,2 to 6,4: 5,3 lies inside it, 7,3 below it and 5,1 to its left.
    EXPECT_TRUE(view->isSelected(5, 3));
    EXPECT_FALSE(view->isSelected(7, 3));
    EXPECT_FALSE(view->isSelected(5, 1));
    // The same two corners are read anew in the new mode without another click: row 5 lies between
    // 3 and 6, so its column 1 now counts.
    view->setSelectionMode(FlexGridView::SelectionByRow);
    EXPECT_TRUE(view->isSelected(5, 1));
    EXPECT_FALSE(view->isSelected(5, 0)); // fixed cells are never selected

    // A click on the titles or with the right button leaves the current cell alone.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(0, 2));
    EXPECT_EQ(view->MouseRow(), 0);
    EXPECT_EQ(model.Row(), 3);
    QTest::mouseClick(viewport(), Qt::RightButton, {}, at(8, 2));
    EXPECT_EQ(model.Row(), 3);
    EXPECT_EQ(down.last()[0].toInt(), 2);
    // The three are the plain click, the Shift click and the click on the titles, which makes a
    // Click although it moves nothing.
    EXPECT_EQ(click.count(), 3); // the right button makes no Click
}

TEST_F(FlexGridViewTest, KeysMoveTheCurrentCellUnlessTheOwnerTakesThem)
{
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_Down);
    EXPECT_EQ(model.Row(), 2);
    QTest::keyClick(view->table(), Qt::Key_Right);
    EXPECT_EQ(model.Col(), 2);
    QTest::keyClick(view->table(), Qt::Key_Up);
    QTest::keyClick(view->table(), Qt::Key_Up); // not into the fixed row
    EXPECT_EQ(model.Row(), 1);

    // Down to the last row: the grid scrolls so that the current row stays in view.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(view->table(), Qt::Key_Down);
    // 28 steps lead from row 1 to row 29; the remaining 12 presses must stay on the last row.
    EXPECT_EQ(model.Row(), 29);
    EXPECT_GT(model.TopRow(), 1);
    const QRect last = view->cellRect(29, 2);
    ASSERT_FALSE(last.isEmpty());
    // A row cut off at the bottom would have a rectangle too, so its lower edge is compared with
    // the viewport's height.
    EXPECT_LE(view->table()->viewport()->mapFrom(view.get(), last.bottomLeft()).y(), view->table()->viewport()->height());
    QTest::keyClick(view->table(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(model.Row(), 1);
    EXPECT_EQ(model.TopRow(), 1);

    // The owner cancels a key by setting its code to 0, and sees typed characters.
    int typed = 0;
    // The key is passed by reference and the slot runs during the emit, so the view reads the
    // changed code afterwards. Down arrives as 40.
    QObject::connect(view.get(), &FlexGridView::KeyDown, [](int &key, int) {
        if (key == 40)
            key = 0;
    });
    QObject::connect(view.get(), &FlexGridView::KeyPress, [&typed](int &ascii) { typed = ascii; });
    QTest::keyClick(view->table(), Qt::Key_Down);
    EXPECT_EQ(model.Row(), 1);
    QTest::keyClick(view->table(), Qt::Key_A);
    // KeyPress carries the character, 97 for an unshifted A, and not the key's code, 65.
    EXPECT_EQ(typed, int('a'));
}

TEST_F(FlexGridViewTest, ColoursPicturesAndSelectionAreDrawn)
{
    model.setBackColorFixed(QColor(41, 194, 118));
    model.setBackColorBkg(QColor(136, 153, 193));
    model.setCellBackColor(2, 2, QColor(255, 255, 0));
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    model.setCellPicture(3, 3, blue);
    model.setRow(4);
    model.setCol(1);
    // The far corner is set last: setting Row or Col draws the selection back to the current cell.
    model.setRowSel(5);
    model.setColSel(2);
    // 8 rows of 16 pixels end at about 128 of the 220 pixels, so the sample 40 pixels below the
    // centre of row 7 falls on the bare background.
    model.setRows(8); // leaves room below the last row
    QApplication::processEvents();
    const QImage img = view->grab().toImage();

    EXPECT_EQ(pixel(img, 0, 2), QColor(41, 194, 118));
    EXPECT_EQ(pixel(img, 2, 0), QColor(41, 194, 118));
    // 30 pixels to the right of the centre is still inside a cell 100 pixels wide, and clear of
    // short text at its left or middle.
    EXPECT_EQ(pixel(img, 2, 2, 30, 0), QColor(255, 255, 0));
    const QRect lastRow = view->cellRect(7, 2);
    EXPECT_EQ(img.pixelColor(lastRow.center() + QPoint(0, 40)), QColor(136, 153, 193));
    // The selection (but the current cell) is highlighted.
    EXPECT_EQ(pixel(img, 5, 2, 30, 0), view->table()->palette().color(QPalette::Highlight));
    EXPECT_NE(pixel(img, 4, 1, 30, 0), view->table()->palette().color(QPalette::Highlight));
    // The picture stands in its cell.
    const QRect pic = view->cellRect(3, 3);
    // Where in the cell the picture stands is left open: one pure blue pixel anywhere in it is
    // enough.
    bool found = false;
    for (int x = pic.left(); x <= pic.right() && !found; ++x)
        for (int y = pic.top(); y <= pic.bottom() && !found; ++y)
            found = img.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_TRUE(found);
}

TEST_F(FlexGridViewTest, DraggingAColumnBorderInTheTitlesResizesIt)
{
    QSignalSpy resized(view.get(), &FlexGridView::ColumnResized);
    const QRect title = view->cellRect(0, 2);
    // right() is the last pixel inside the title, so one more lands on the border.
    const QPoint border = viewport()->mapFrom(view.get(), QPoint(title.right() + 1, title.center().y()));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, border);
    // A move has no button of its own; the left button among the held ones is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(30, 0)), viewport()->mapToGlobal(QPointF(border + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    // 100 pixels plus the drag of 30 make 130, or 1950 twips; the tolerance is two pixels.
    EXPECT_NEAR(model.ColWidth(2), 130 * 15, 2 * 15);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized[0][0].toInt(), 2);
    EXPECT_EQ(model.Row(), 1); // the drag selected nothing

    view->setAllowUserResizing(false);
    const int before = model.ColWidth(2);
    // The border is looked up again because the first drag has moved it.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, viewport()->mapFrom(view.get(), QPoint(view->cellRect(0, 2).right() + 1, title.center().y())));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
    EXPECT_EQ(model.ColWidth(2), before);
}

TEST_F(FlexGridViewTest, FollowsTheModelWhenRowsComeAndGo)
{
    // Scrolled down first, so that cutting the grid to 4 rows leaves the top row beyond the end.
    model.setTopRow(20);
    model.setRows(4); // TopRow falls back into range
    QApplication::processEvents();
    EXPECT_LE(model.TopRow(), 3);
    // TopRow may settle anywhere up to 3, so it is enough that one of the two rows shows.
    EXPECT_FALSE(view->cellRect(1, 1).isEmpty() && view->cellRect(3, 1).isEmpty());
    model.AddItem({"new", "a", "b"});
    EXPECT_EQ(view->table()->model()->rowCount(), 5);
    EXPECT_FALSE(view->cellRect(4, 1).isEmpty());
    model.setRedraw(false);
    model.setRows(50);
    // Turning Redraw on again must catch up with the rows added while it was off, their heights
    // included.
    model.setRedraw(true);
    EXPECT_EQ(view->table()->model()->rowCount(), 50);
    EXPECT_EQ(view->table()->rowHeight(49), 16);
}

TEST(FlexGridViewEdges, EmptyAndHeaderOnlyGridsTakeInputWithoutHarm)
{
    // In turn: no cells at all, a title row alone, two rows under the titles with only the fixed
    // column, and a grid with nothing fixed.
    for (const auto &[rows, cols, fixedRows, fixedCols] : {std::tuple{0, 0, 0, 0}, std::tuple{1, 3, 1, 0},
                                                            std::tuple{3, 1, 1, 1}, std::tuple{2, 2, 0, 0}}) {
        FlexGridModel model;
        model.setRows(rows);
        model.setCols(cols);
        model.setFixedRows(fixedRows);
        model.setFixedCols(fixedCols);
        FlexGridView view(&model);
        view.resize(300, 150);
        view.show();
        QApplication::processEvents();
        QWidget *vp = view.table()->viewport();
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home})
            QTest::keyClick(view.table(), k);
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(10, 5));
        // Below the last row of each of these grids, which have at most 3 rows.
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(290, 140));
        // A wheel notch is 120, so this turns three notches down.
        QWheelEvent wheel(QPointF(20, 20), vp->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &wheel);
        EXPECT_FALSE(view.grab().isNull());
        // Whatever happened, the current cell stays inside the grid.
        EXPECT_GE(model.Row(), 0);
        // With no rows the highest allowed value is 0, not -1.
        EXPECT_LE(model.Row(), qMax(0, rows - 1));
        EXPECT_LE(model.Col(), qMax(0, cols - 1));
        EXPECT_LE(model.TopRow(), qMax(0, rows - 1));
    }
}

namespace {
// The rectangle of the dark pixels (text) of `img` inside `r`; empty when there are none.
QRect inkIn(const QImage &img, const QRect &r)
{
    // Starts null: uniting it with the first dark pixel gives that pixel's rectangle, and later
    // ones widen it.
    QRect ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // All three channels must be dark, so a pale background and the light edges of
            // smoothed letters do not count.
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}
} // namespace

// A title wider than its column is shown from its start, elided at its end, on one line inside its
// cell, and its whole text is the cell's tooltip; a title that fits has no tooltip.
TEST_F(FlexGridViewTest, ATitleWiderThanItsColumnIsElidedAtItsEndWithItsTooltip)
{
    const QString title = QStringLiteral("Téléphone des parents");
    model.setTextMatrix(0, 2, title);
    model.setColWidth(2, 1050); // 70 pixels
    model.setBackColorFixed(QColor(200, 220, 200));
    QApplication::processEvents();
    const QImage img = view->grab().toImage();
    const QRect cell = view->cellRect(0, 2);
    const QRect ink = inkIn(img, cell);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), cell.left() + 1);
    EXPECT_LT(ink.right(), cell.right() - 1);
    EXPECT_GT(ink.top(), cell.top());
    EXPECT_LT(ink.bottom(), cell.bottom());

    const auto tipAt = [&](int col) {
        // Tooltips are shared by the whole application and do not vanish at once. Without the
        // wait, the tip of an earlier call could be taken for this cell's.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent help(QEvent::ToolTip, at(0, col), viewport()->mapToGlobal(at(0, col)));
        QApplication::sendEvent(viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(2), title);
    EXPECT_EQ(tipAt(3), QString()); // "0,3" fits
    QToolTip::hideText();
}
