#pragma once
// A grid for the views' tests: each cell holds its own row and column (`format` takes them as %1 and
// %2), so that a test sees at once which cell a view shows where.
#include "platform/grid/FlexGrid.h"

#include <QString>

namespace ombrix::test {

inline void fillNumberedGrid(FlexGridModel &grid, int rows, int cols, int fixedRows, int fixedCols,
                             const QString &format = QStringLiteral("%1,%2"))
{
    grid.setRows(rows);
    grid.setCols(cols);
    grid.setFixedRows(fixedRows);
    grid.setFixedCols(fixedCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, format.arg(r).arg(c));
}

} // namespace ombrix::test
