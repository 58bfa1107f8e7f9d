#pragma once
// The cell texts of one worksheet, kept sparse, with the moves a spreadsheet offers on them:
// the end of a run to the right, the last filled row of a column seen from the row horizon and the
// width of the filled region around a cell. Rows and columns count from 1; cells beyond the row
// horizon (65536) or the column horizon are not kept. A cell is filled when its text is not empty.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::office {

constexpr int kRowHorizon = 65536;
constexpr int kColumnHorizon = 16384;
// The most cells a sheet may hold; beyond, reading stops with an error (memory stays bounded).
constexpr int kMaxCells = 2000000;

class SheetCells {
public:
    // Stores a cell; an empty text or a place beyond the horizons is ignored. Returns false when
    // the sheet already holds kMaxCells cells.
    bool set(int row, int col, const QString &text);
    // The most cells this sheet may hold (kMaxCells unless lowered: the fuzzing target keeps its
    // runs short with a smaller one); the readers stop with an error beyond it.
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }
    QString text(int row, int col) const;
    bool filled(int row, int col) const { return m_cells.contains(key(row, col)); }
    int cellCount() const { return int(m_cells.size()); }
    void clear();

    // End(xlToRight).Column of cell (row, col): the last filled cell of the run when the cell and
    // its right neighbour are filled, otherwise the next filled cell to the right, or the column
    // horizon when there is none.
    int endRight(int row, int col) const;
    // End(xlUp).Row of the cell in row 65536 of `col`: its last filled row, 1 for an empty column.
    int endUp(int col) const;
    // CurrentRegion.Columns.Count around (row, col): the width of the smallest block holding the
    // cell whose border touches no filled cell outside it (diagonals included).
    int currentRegionColumns(int row, int col) const;
    // The texts of `col` from `firstRow` to `lastRow` (inclusive); empty when lastRow < firstRow.
    QStringList column(int col, int firstRow, int lastRow) const;

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    bool rowHasFilled(int row, int c0, int c1) const;
    bool colHasFilled(int col, int r0, int r1) const;
    void index() const;

    QHash<quint64, QString> m_cells;
    // Sorted filled columns of each row and filled rows of each column, built on first use.
    mutable QHash<int, QVector<int>> m_colsOfRow;
    mutable QHash<int, QVector<int>> m_rowsOfCol;
    mutable bool m_indexed = false;
    int m_limit = kMaxCells;
};

} // namespace ombrix::office
