/*
 * Stores cell texts in one hash under a packed row and column, and answers questions about runs,
 * columns and regions from two sorted lists derived from it. set() and clear() mark those lists
 * stale, and the public queries that need them call index() first, which rebuilds them only then.
 * Filling is cheap, while alternating one change with one query rebuilds the lists each time.
 */
#include "platform/office/SheetCells.h"

#include <algorithm>

namespace ombrix::office {

bool SheetCells::set(int row, int col, const QString &text)
{
    // A place off the sheet counts as success, so a reader carries on; false is kept for a full
    // sheet.
    if (row < 1 || col < 1 || row > kRowHorizon || col > kColumnHorizon)
        return true;
    const quint64 k = key(row, col);
    if (text.isEmpty()) {
        // Storing nothing erases what was there, so filled() can go by the key alone.
        m_cells.remove(k);
        m_indexed = false;
        return true;
    }
    if (m_cells.size() >= m_limit && !m_cells.contains(k))
        return false;
    m_cells.insert(k, text);
    m_indexed = false;
    return true;
}

QString SheetCells::text(int row, int col) const
{
    return m_cells.value(key(row, col));
}

void SheetCells::clear()
{
    m_cells.clear();
    m_colsOfRow.clear();
    m_rowsOfCol.clear();
    m_indexed = false;
}

void SheetCells::index() const
{
    if (m_indexed)
        return;
    m_colsOfRow.clear();
    m_rowsOfCol.clear();
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        // Undoes key(): row 2, column 3 is stored as 0x200000003.
        const int row = int(it.key() >> 32);
        const int col = int(it.key() & 0xffffffffu);
        m_colsOfRow[row].append(col);
        m_rowsOfCol[col].append(row);
    }
    // The hash has no order, and anyIn, endRight and endUp rely on ascending lists.
    for (auto &v : m_colsOfRow)
        std::sort(v.begin(), v.end());
    for (auto &v : m_rowsOfCol)
        std::sort(v.begin(), v.end());
    m_indexed = true;
}

namespace {
bool anyIn(const QVector<int> &sorted, int lo, int hi)
{
    if (hi < lo)
        return false;
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), lo);
    return it != sorted.end() && *it <= hi;
}
} // namespace

bool SheetCells::rowHasFilled(int row, int c0, int c1) const
{
    // Reads the lists as they are; the caller must have called index().
    const auto it = m_colsOfRow.constFind(row);
    return it != m_colsOfRow.constEnd() && anyIn(*it, c0, c1);
}

bool SheetCells::colHasFilled(int col, int r0, int r1) const
{
    const auto it = m_rowsOfCol.constFind(col);
    return it != m_rowsOfCol.constEnd() && anyIn(*it, r0, r1);
}

int SheetCells::endRight(int row, int col) const
{
    index();
    const auto it = m_colsOfRow.constFind(row);
    if (it == m_colsOfRow.constEnd())
        return kColumnHorizon;
    const QVector<int> &cols = *it;
    if (filled(row, col) && filled(row, col + 1)) {
        int c = col + 1;
        while (c < kColumnHorizon && filled(row, c + 1))
            ++c;
        return c;
    }
    // With columns 2, 3 and 7 filled, column 3 leads to 7 and column 7 to the horizon.
    const auto next = std::upper_bound(cols.begin(), cols.end(), col);
    return next == cols.end() ? kColumnHorizon : *next;
}

int SheetCells::endUp(int col) const
{
    index();
    const auto it = m_rowsOfCol.constFind(col);
    if (it == m_rowsOfCol.constEnd() || it->isEmpty())
        return 1;
    return it->last();
}

int SheetCells::currentRegionColumns(int row, int col) const
{
    index();
    int r0 = row, r1 = row, c0 = col, c1 = col;
    // Looks at the line just outside each side, one cell longer at both ends to catch diagonals,
    // and repeats because growth on one side brings new neighbours on another. Cells (1,1) and
    // (2,2) form one region: row 2 is taken first, then column 2, giving width 2.
    for (bool grown = true; grown;) {
        grown = false;
        if (r0 > 1 && rowHasFilled(r0 - 1, std::max(1, c0 - 1), std::min(kColumnHorizon, c1 + 1))) {
            --r0;
            grown = true;
        }
        if (r1 < kRowHorizon && rowHasFilled(r1 + 1, std::max(1, c0 - 1), std::min(kColumnHorizon, c1 + 1))) {
            ++r1;
            grown = true;
        }
        if (c0 > 1 && colHasFilled(c0 - 1, std::max(1, r0 - 1), std::min(kRowHorizon, r1 + 1))) {
            --c0;
            grown = true;
        }
        if (c1 < kColumnHorizon && colHasFilled(c1 + 1, std::max(1, r0 - 1), std::min(kRowHorizon, r1 + 1))) {
            ++c1;
            grown = true;
        }
    }
    return c1 - c0 + 1;
}

QStringList SheetCells::column(int col, int firstRow, int lastRow) const
{
    QStringList out;
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, kRowHorizon);
    if (lastRow < firstRow)
        return out;
    out.reserve(lastRow - firstRow + 1);
    // Empty cells are listed too, so an entry's position gives its row.
    for (int r = firstRow; r <= lastRow; ++r)
        out.append(text(r, col));
    return out;
}

} // namespace ombrix::office
