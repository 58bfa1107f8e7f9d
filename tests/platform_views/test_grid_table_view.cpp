// The table view whose header is a grid's title row (GridTableView, here as the dialogs'
// TitledGridView): it shows the grid's current cell and selection as its own, maps its indexes to the
// grid's rows, and shows the grid's column widths in twips as FlexGridView's table does.
#include "NumberedGrid.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/widgets/FlexGridView.h"
#include "platform/grid/widgets/TitledGridView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

class GridTableViewTest : public ::testing::Test {
protected:
    GridTableViewTest()
    {
        test::fillNumberedGrid(model, 8, 3, 1, 0);
        for (int c = 0; c < model.Cols(); ++c)
            model.setColWidth(c, 1500);
        model.setRow(1);
        view = std::make_unique<TitledGridView>(&model);
        view->resize(400, 300);
        view->show();
        QApplication::processEvents();
    }

    FlexGridModel model;
    std::unique_ptr<TitledGridView> view;

    // The grid cells (row, col) that the table shows selected.
    QList<QPair<int, int>> selectedCells() const
    {
        QList<QPair<int, int>> cells;
        for (const QModelIndex &i : view->selectionModel()->selectedIndexes())
            cells << qMakePair(view->rows()->gridRow(i.row()), i.column());
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

} // namespace

// The table's current cell and selection are the grid's: Row, Col to RowSel, ColSel, rows below the
// titles only, however the grid's cell was set.
TEST_F(GridTableViewTest, FollowsTheGridsCurrentCellAndSelection)
{
    struct Case {
        const char *what;
        int row, col, rowSel, colSel;
        QList<QPair<int, int>> selected;
    };
    const Case cases[] = {
        {"one cell", 3, 1, 3, 1, {{3, 1}}},
        {"a block down and right", 2, 0, 3, 1, {{2, 0}, {2, 1}, {3, 0}, {3, 1}}},
        {"a block up and left", 5, 2, 4, 1, {{4, 1}, {4, 2}, {5, 1}, {5, 2}}},
        {"from the titles: the rows below them", 0, 1, 2, 1, {{1, 1}, {2, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model.setRow(c.row);
        model.setCol(c.col);
        model.setRowSel(c.rowSel);
        model.setColSel(c.colSel);
        QApplication::processEvents();
        EXPECT_EQ(view->currentIndex(), view->cellIndex(c.row, c.col));
        EXPECT_EQ(selectedCells(), c.selected);
    }
    // The grid's current cell on the titles: the table has none.
    model.setRow(0);
    model.setCol(2);
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_TRUE(selectedCells().isEmpty());
}

// A column's width in twips is shown in pixels (15 twips a pixel); a width of 0 hides the column,
// and the next width shows it again at that width, in this table and in FlexGridView's.
TEST_F(GridTableViewTest, ColumnWidthsComeFromTheGridInTwips)
{
    FlexGridView flex(&model);
    flex.resize(400, 300);
    flex.show();
    QApplication::processEvents();
    for (QTableView *table : {static_cast<QTableView *>(view.get()), flex.table()}) {
        SCOPED_TRACE(table->metaObject()->className());
        model.setColWidth(1, 1500);
        EXPECT_FALSE(table->isColumnHidden(1));
        EXPECT_EQ(table->columnWidth(1), 100);
        model.setColWidth(1, 0);
        EXPECT_TRUE(table->isColumnHidden(1));
        model.setColWidth(1, 3000);
        EXPECT_FALSE(table->isColumnHidden(1));
        EXPECT_EQ(table->columnWidth(1), 200);
        EXPECT_EQ(model.ColWidth(1), 3000); // only shown: the grid's width stays as set
    }
}

// A click names the grid's cell under the mouse (the title row counted) and makes it current.
TEST_F(GridTableViewTest, AClickNamesTheGridCellAndMakesItCurrent)
{
    const QRect cell = view->visualRect(view->cellIndex(4, 2));
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view->MouseRow(), 4);
    EXPECT_EQ(view->MouseCol(), 2);
    EXPECT_EQ(model.Row(), 4);
    EXPECT_EQ(model.Col(), 2);
    EXPECT_EQ(view->currentIndex(), view->cellIndex(4, 2));
    // Below the last row: no cell.
    const QRect last = view->visualRect(view->cellIndex(7, 0));
    ASSERT_LT(last.bottom() + 5, view->viewport()->height());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 5));
    EXPECT_EQ(view->MouseRow(), -1);
    EXPECT_EQ(view->MouseCol(), -1);
    EXPECT_EQ(model.Row(), 4);
}
