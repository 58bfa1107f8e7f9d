#pragma once
// A table over a FlexGridModel whose title row (its last fixed row) is the table's header
// (FixedRowProxy): the titles stay in place while the rows scroll, and a screen reader hears them as
// column headers, never as a row of data. The grids of the program shown this way (the person grid,
// the person card, the import mapping) derive from it and add only their own input and signals.
// - The table is set up alike for all: no row header, fixed row heights, the user's own selection
//   none (the grid's is shown), no editing in the table (an owner lays its own editor over a cell),
//   Tab leaves the table, no word wrap.
// - Column widths come from the grid in twips (a width of 0 hides the column), and, where asked, the
//   height of its rows.
// - The current cell and the selection are the grid's own (Row, Col to RowSel, ColSel): the table
//   follows them (drawn selected, the current one with the focus frame) and tells screen readers each
//   move of the current cell as the focus on that cell (TellFocus), while the table has the focus.
// - Rows and columns given out are the grid's (the title row counts), mapped to the table's indexes
//   and back here.
#include <QTableView>

namespace ombrix {

class FixedRowProxy;
class FlexGridModel;

class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(FlexGridModel *grid, QWidget *parent = nullptr);

    FlexGridModel &grid() const { return *m_grid; }
    FixedRowProxy *rows() const { return m_rows; }
    // The table's index of a cell of the grid (invalid for a fixed row or outside the grid).
    QModelIndex cellIndex(int gridRow, int col) const;
    // The grid cell at a point of the viewport: -1, -1 outside the cells.
    void gridCellAt(const QPoint &viewportPos, int *gridRow, int *col) const;
    // The grid cell under the mouse at the last mouse event that named one.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // Applies the grid's column widths (twips; 0 hides the column) and, where the view takes it from
    // the grid, the height of the rows below the titles.
    void applyGridSizes();
    void applyColumnWidths();

protected:
    void setMouseCell(int gridRow, int col)
    {
        m_mouseRow = gridRow;
        m_mouseCol = col;
    }
    // The rows below the titles take their height from the grid's first such row.
    void setRowHeightFromGrid(bool on) { m_rowHeightFromGrid = on; }
    // Each cell the table follows is scrolled into view.
    void setFollowScrolls(bool on) { m_followScrolls = on; }
    // While the table takes the grid's state (current cell, widths), nothing it does is written back.
    bool following() const { return m_following; }
    // Makes the table's current cell and selection the grid's.
    void followGrid();

    // Coming in, the grid's current cell is the table's (a screen reader hears it).
    void focusInEvent(QFocusEvent *event) override;
    // Tells the focus on the new current cell through TellFocus (the table's own telling is not used).
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applyColumnWidth(int col, int twips);
    void applyRowHeight();

    FlexGridModel *m_grid;
    FixedRowProxy *m_rows;
    int m_mouseRow = -1, m_mouseCol = -1;
    bool m_following = false;
    bool m_rowHeightFromGrid = false;
    bool m_followScrolls = false;
};

// Shows the width of a grid's column, given in twips, in `table`: a width of 0 hides the column, as
// does `hidden` (a column scrolled past); a shown column is never narrower than the header's minimum
// section size. The grid views (these and FlexGridView's table) set their columns through this.
void showColumnWidth(QTableView &table, int col, int twips, bool hidden = false);

} // namespace ombrix
