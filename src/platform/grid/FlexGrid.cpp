/*
 * Keeps a grid of cells and serves it to Qt views. Each edit changes the stored cells, advances
 * the revision counters it affects and then notifies. While redraw is off the cell and row-count
 * notices are held back, and setRedraw(true) makes up for them with one reset or one repaint.
 * Cells, row heights and row data are parallel arrays indexed by row, so code that adds, removes
 * or moves a row has to treat all three alike. The valid() check guards cell access, because
 * cell() itself does not test its indexes.
 */
#include "platform/grid/FlexGrid.h"

#include <QFont>

namespace ombrix {

namespace {
// Both in twips (1440 to the inch): at 96 dots per inch a pixel is 15 twips, so a new column is
// 100 pixels wide and a new row 16 pixels high.
constexpr int kDefaultColWidth = 1500;
constexpr int kDefaultRowHeight = 240;
} // namespace

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// A negative count becomes 0, and an unchanged count returns before any counter moves or view is
// reset. The current row, selection and top row are pulled back inside the new size: going from 10
// rows to 4 with row 8 current leaves row 3 current, without currentCellChanged.
void FlexGridModel::setRows(int n)
{
    n = qMax(0, n);
    if (n == m_rows)
        return;
    ++m_textRevision;
    if (m_redraw)
        beginResetModel();
    // m_rows still holds the old count here, and both loops rely on it to find the added rows.
    // Each added row must get its m_cols cells at once, since valid() will accept its columns as
    // soon as m_rows is raised.
    m_cells.resize(n);
    for (int r = m_rows; r < n; ++r)
        m_cells[r].resize(m_cols);
    m_rowHeights.resize(n);
    for (int r = m_rows; r < n; ++r)
        m_rowHeights[r] = kDefaultRowHeight;
    m_rowData.resize(n);
    ++m_rowsRevision;
    m_rows = n;
    m_fixedRows = qMin(m_fixedRows, n);
    m_row = qBound(0, m_row, qMax(0, n - 1));
    m_rowSel = qBound(0, m_rowSel, qMax(0, n - 1));
    m_topRow = qBound(0, m_topRow, qMax(0, n - 1));
    // With redraw off the views have not been told that the size changed; the flag makes setRedraw
    // answer with a full reset, as a repaint would not make them count the rows again.
    if (m_redraw)
        endResetModel();
    else
        m_structureChanged = true;
}

void FlexGridModel::setCols(int n)
{
    n = qMax(0, n);
    if (n == m_cols)
        return;
    ++m_textRevision;
    if (m_redraw)
        beginResetModel();
    // Every row is resized, the fixed ones too, so that each keeps exactly m_cols cells. Widths
    // and alignments of added columns are filled in below, as the plain resize would leave them 0,
    // and a width of 0 means hidden.
    for (auto &row : m_cells)
        row.resize(n);
    m_colWidths.resize(n);
    m_colAlign.resize(n);
    m_columnRevisions.resize(n);
    ++m_rowsRevision;
    for (int c = m_cols; c < n; ++c) {
        m_colWidths[c] = kDefaultColWidth;
        m_colAlign[c] = AlignGeneral;
    }
    m_cols = n;
    m_fixedCols = qMin(m_fixedCols, n);
    m_col = qBound(0, m_col, qMax(0, n - 1));
    m_colSel = qBound(0, m_colSel, qMax(0, n - 1));
    if (m_redraw)
        endResetModel();
    else
        m_structureChanged = true;
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    return valid(row, col) ? cell(row, col).text : QString();
}

// Writing the text already there does nothing: no revision moves and no view repaints, so a caller
// may rewrite a whole row cheaply. The counters advance before cellChanged, so a slot that runs on
// dataChanged already reads the new revision.
void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    if (!valid(row, col) || cell(row, col).text == text)
        return;
    cell(row, col).text = text;
    ++m_textRevision;
    ++m_columnRevisions[col];
    cellChanged(row, col);
}

void FlexGridModel::AddItem(const QStringList &cells, int index)
{
    // Any index outside 0..m_rows means "at the end"; m_rows itself is that same place. This must
    // be settled before beginInsertRows, which announces the final position.
    if (index < 0 || index > m_rows)
        index = m_rows;
    ++m_textRevision;
    if (m_redraw)
        beginInsertRows({}, index, index);
    // The row is always m_cols wide: with 3 columns, a list of 2 texts leaves the last cell empty
    // and a list of 5 loses its last two.
    QVector<Cell> row(m_cols);
    for (int c = 0; c < m_cols && c < cells.size(); ++c)
        row[c].text = cells[c];
    m_cells.insert(index, row);
    m_rowHeights.insert(index, kDefaultRowHeight);
    m_rowData.insert(index, QVariant());
    ++m_rowsRevision;
    ++m_rows;
    if (m_redraw)
        endInsertRows();
    else
        m_structureChanged = true;
}

void FlexGridModel::RemoveItem(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    ++m_textRevision;
    if (m_redraw)
        beginRemoveRows({}, row, row);
    m_cells.remove(row);
    m_rowHeights.remove(row);
    m_rowData.remove(row);
    ++m_rowsRevision;
    --m_rows;
    // With the row gone, the stored positions may point past the end, so they are clamped again;
    // qMax keeps the upper bound at 0 when the last row was removed.
    m_fixedRows = qMin(m_fixedRows, m_rows);
    m_row = qBound(0, m_row, qMax(0, m_rows - 1));
    m_rowSel = qBound(0, m_rowSel, qMax(0, m_rows - 1));
    m_topRow = qBound(0, m_topRow, qMax(0, m_rows - 1));
    if (m_redraw)
        endRemoveRows();
    else
        m_structureChanged = true;
}

// Assigning a fresh Cell also resets bold and alignment. The number of rows and columns, their
// widths and heights, the fixed counts and the current cell stay. rowsRevision moves although no
// row does, because the row data is dropped.
void FlexGridModel::Clear()
{
    ++m_textRevision;
    for (auto &row : m_cells)
        for (auto &c : row)
            c = Cell();
    for (QVariant &d : m_rowData)
        d = QVariant();
    ++m_rowsRevision;
    refresh();
}

// The current row is kept as a number and does not follow its content: with row a current, row a
// stays current and now shows what b held.
void FlexGridModel::swapRows(int a, int b)
{
    if (a < 0 || b < 0 || a >= m_rows || b >= m_rows || a == b)
        return;
    ++m_textRevision;
    std::swap(m_cells[a], m_cells[b]);
    std::swap(m_rowHeights[a], m_rowHeights[b]);
    std::swap(m_rowData[a], m_rowData[b]);
    ++m_rowsRevision;
    refresh();
}

// With 1 fixed row and 4 rows, {3, 1, 2} puts old row 3 at row 1, old row 1 at row 2 and old row 2
// at row 3. The list must name every data row once; only its length and the range of its indexes
// are checked here.
void FlexGridModel::reorderRows(const QVector<int> &newOrder)
{
    const int first = m_fixedRows;
    if (newOrder.size() != m_rows - first)
        return;
    // The new order is built in copies while the members are still read as the source. An index
    // out of range therefore returns with the grid untouched, and no row is overwritten before it
    // has been read.
    QVector<QVector<Cell>> cells = m_cells;
    QVector<int> heights = m_rowHeights;
    QVector<QVariant> data = m_rowData;
    for (int i = 0; i < newOrder.size(); ++i) {
        const int from = newOrder[i];
        if (from < first || from >= m_rows)
            return;
        cells[first + i] = m_cells[from];
        heights[first + i] = m_rowHeights[from];
        data[first + i] = m_rowData[from];
    }
    m_cells = std::move(cells);
    ++m_textRevision;
    ++m_rowsRevision;
    m_rowHeights = std::move(heights);
    m_rowData = std::move(data);
    refresh();
}

// Setting the current row also collapses the row selection onto it, so a range is made by calling
// setRow first and setRowSel after. The signal goes out even when the row is unchanged.
void FlexGridModel::setRow(int r)
{
    r = qBound(0, r, qMax(0, m_rows - 1));
    m_row = r;
    m_rowSel = r;
    emit currentCellChanged(m_row, m_col);
}

void FlexGridModel::setCol(int c)
{
    c = qBound(0, c, qMax(0, m_cols - 1));
    m_col = c;
    m_colSel = c;
    emit currentCellChanged(m_row, m_col);
}

void FlexGridModel::setTopRow(int r)
{
    // The top row is a data row, so the fixed rows are the lower bound. The inner qMax keeps the
    // upper bound from falling below it when there are no data rows, as qBound requires.
    r = qBound(m_fixedRows, r, qMax(m_fixedRows, m_rows - 1));
    if (r == m_topRow)
        return;
    m_topRow = r;
    emit topRowChanged(r);
}

void FlexGridModel::setLeftCol(int c)
{
    c = qBound(m_fixedCols, c, qMax(m_fixedCols, m_cols - 1));
    if (c == m_leftCol)
        return;
    m_leftCol = c;
    emit leftColChanged(c);
}

FlexGridModel::CellPos FlexGridModel::cellAfterMove(int row, int col, int vk, bool ctrl, int page, bool *isMoveKey) const
{
    const int lastRow = qMax(m_fixedRows, m_rows - 1), lastCol = qMax(m_fixedCols, m_cols - 1);
    // The next shown column from `from` in the direction `step`; `from` itself when there is none.
    const auto shown = [&](int from, int step) {
        for (int x = from + step; x >= m_fixedCols && x <= lastCol; x += step)
            if (ColWidth(x) > 0)
                return x;
        return from;
    };
    CellPos to{row, col};
    bool known = true;
    switch (vk) {
    case 37: to.col = shown(col, -1); break;
    case 39: to.col = shown(col, +1); break;
    case 38: to.row = row - 1; break;
    case 40: to.row = row + 1; break;
    case 33: to.row = row - qMax(1, page); break;
    case 34: to.row = row + qMax(1, page); break;
    case 36:
        // The search starts one column outside the range so that the first column itself is
        // tested. If every column is hidden, shown() gives back that outside start and the clamp
        // below brings it in.
        to.col = shown(m_fixedCols - 1, +1);
        if (ctrl)
            to.row = m_fixedRows;
        break;
    case 35:
        to.col = shown(lastCol + 1, -1);
        if (ctrl)
            to.row = lastRow;
        break;
    default: known = false; break;
    }
    if (isMoveKey)
        *isMoveKey = known;
    // Moves are computed freely above and held in range here: with 10 rows, Page Down by 4 from
    // row 8 asks for row 12 and gets row 9.
    to.row = qBound(m_fixedRows, to.row, lastRow);
    to.col = qBound(m_fixedCols, to.col, lastCol);
    // A cell on a hidden column (the start was one) goes to the nearest shown column.
    if (ColWidth(to.col) == 0) {
        // The left side is tried first; shown() returning its own start means nothing is shown
        // there, and then the right side is tried.
        const int left = shown(to.col, -1);
        to.col = left != to.col ? left : shown(to.col, +1);
    }
    return to;
}

int FlexGridModel::ColWidth(int col) const { return (col >= 0 && col < m_cols) ? m_colWidths[col] : 0; }

void FlexGridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    // Negative widths become 0, which hides the column. The signal carries the stored value and is
    // sent even while redraw is off.
    m_colWidths[col] = qMax(0, twips);
    emit columnWidthChanged(col, m_colWidths[col]);
}

int FlexGridModel::RowHeight(int row) const { return (row >= 0 && row < m_rows) ? m_rowHeights[row] : 0; }

void FlexGridModel::setRowHeight(int row, int twips)
{
    if (row >= 0 && row < m_rows) {
        m_rowHeights[row] = qMax(0, twips);
        emit rowHeightChanged(row, m_rowHeights[row]);
    }
}

int FlexGridModel::ColAlignment(int col) const { return (col >= 0 && col < m_cols) ? m_colAlign[col] : AlignGeneral; }

void FlexGridModel::setColAlignment(int col, int alignment)
{
    if (col >= 0 && col < m_cols) {
        m_colAlign[col] = alignment;
        refresh();
    }
}

QColor FlexGridModel::CellBackColor(int r, int c) const { return valid(r, c) ? cell(r, c).back : QColor(); }
// Like the other appearance setters below, this leaves the revision counters alone: they follow
// texts and rows, not looks.
void FlexGridModel::setCellBackColor(int r, int c, const QColor &col)
{
    if (valid(r, c)) {
        cell(r, c).back = col;
        cellChanged(r, c);
    }
}
QColor FlexGridModel::CellForeColor(int r, int c) const { return valid(r, c) ? cell(r, c).fore : QColor(); }
void FlexGridModel::setCellForeColor(int r, int c, const QColor &col)
{
    if (valid(r, c)) {
        cell(r, c).fore = col;
        cellChanged(r, c);
    }
}
bool FlexGridModel::CellFontBold(int r, int c) const { return valid(r, c) && cell(r, c).bold; }
void FlexGridModel::setCellFontBold(int r, int c, bool bold)
{
    if (valid(r, c)) {
        cell(r, c).bold = bold;
        cellChanged(r, c);
    }
}
int FlexGridModel::CellAlignment(int r, int c) const { return valid(r, c) ? cell(r, c).alignment : 0; }
void FlexGridModel::setCellAlignment(int r, int c, int alignment)
{
    if (valid(r, c)) {
        cell(r, c).alignment = alignment;
        cellChanged(r, c);
    }
}
QImage FlexGridModel::CellPicture(int r, int c) const { return valid(r, c) ? cell(r, c).picture : QImage(); }
void FlexGridModel::setCellPicture(int r, int c, const QImage &picture)
{
    if (valid(r, c)) {
        cell(r, c).picture = picture;
        cellChanged(r, c);
    }
}

void FlexGridModel::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    if (on) {
        // A changed size needs a reset so that views ask for the counts again; changes to cells
        // alone need only a repaint, which keeps the views' selection and scroll position.
        if (m_structureChanged) {
            beginResetModel();
            endResetModel();
            m_structureChanged = false;
        } else {
            refresh();
        }
    }
}

QString FlexGridModel::shownText(const QString &text)
{
    if (text.size() <= kShownChars)
        return text;
    // When character 1000 is the first half of a surrogate pair, the cut moves back to 999 so that
    // no half character is shown.
    qsizetype n = kShownChars;
    if (text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

namespace {
// What a screen reader hears of a cell longer than what is shown (its accessible text): the shown
// part cut after its last whole word, then that the value is cut and how long it is.
QString spokenText(const QString &text)
{
    QString shown = FlexGridModel::shownText(text);
    if (shown.size() == text.size())
        return shown;
    const qsizetype blank = shown.lastIndexOf(u' ');
    // If the character after the cut is a space, the last word is already whole and stays.
    // Otherwise the text is cut at the last space: a 1200-character text whose last space is at
    // 995 is announced as at most 995 characters out of 1200.
    if (blank > 0 && !text.at(shown.size()).isSpace())
        shown.truncate(blank);
    return shown.trimmed() + QStringLiteral(" … (valeur coupée : %1 caractères sur %2)").arg(shown.trimmed().size()).arg(text.size());
}
} // namespace

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    const int r = index.row(), c = index.column();
    if (!valid(r, c))
        return {};
    const Cell &x = cell(r, c);
    const bool fixed = r < m_fixedRows || c < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return shownText(x.text);
    case Qt::AccessibleTextRole:
        // A screen reader hears what is shown, cut after a whole word, and that it is cut.
        return x.text.size() > kShownChars ? QVariant(spokenText(x.text)) : QVariant();
    case Qt::EditRole:
        // Editors get the whole text; given the shortened one, they would write it back through
        // setData and lose the rest.
        return x.text;
    case Qt::BackgroundRole:
        if (x.back.isValid())
            return x.back;
        return fixed ? m_backFixed : m_back;
    case Qt::ForegroundRole:
        return x.fore.isValid() ? QVariant(x.fore) : QVariant();
    case Qt::DecorationRole:
        return x.picture.isNull() ? QVariant() : QVariant(x.picture);
    case Qt::TextAlignmentRole: {
        // A cell alignment of 0 defers to the column's. Cells in the fixed rows are centred
        // whatever either says, while fixed columns follow the normal rule.
        const int a = x.alignment ? x.alignment : m_colAlign[c];
        if (a == AlignCenter || (fixed && r < m_fixedRows))
            return int(Qt::AlignCenter);
        if (a == AlignRight)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::FontRole:
        if (x.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    return {};
}

bool FlexGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !valid(index.row(), index.column()))
        return false;
    setTextMatrix(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::cellChanged(int r, int c)
{
    if (m_redraw) {
        const QModelIndex i = this->index(r, c);
        emit dataChanged(i, i);
    }
}

void FlexGridModel::refresh()
{
    // An empty grid has no last cell, so index(m_rows - 1, ...) would be invalid there.
    if (m_redraw && m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}

void FlexGridModel::emitSelection() { emit currentCellChanged(m_row, m_col); }

} // namespace ombrix
