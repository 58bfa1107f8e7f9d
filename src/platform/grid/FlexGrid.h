#pragma once
// A grid of text cells in the manner of the program's grids: a text matrix with fixed rows and
// columns, a current cell and a selection, a top row, column widths in twips, cell colours,
// alignment and pictures, and a redraw switch. Usable without any window (the logic and the tests
// work on it directly); FlexGridView (widgets layer) shows it.
#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <QVector>

namespace ombrix {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Alignment { AlignLeft = 1, AlignCenter = 4, AlignRight = 7, AlignGeneral = 9 };

    explicit FlexGridModel(QObject *parent = nullptr);

    // Size. Growing keeps existing cells; shrinking drops the cells beyond.
    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    void setRows(int n);
    void setCols(int n);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void setFixedRows(int n) { m_fixedRows = qBound(0, n, m_rows); emit fixedChanged(); }
    void setFixedCols(int n) { m_fixedCols = qBound(0, n, m_cols); emit fixedChanged(); }

    // Cells. Out-of-range reads give "", out-of-range writes are ignored.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Moves on at every change of a cell's text or of the rows and columns (their number or order),
    // so that something worked out from the texts is known to be still true.
    quint64 textRevision() const { return m_textRevision; }
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &t) { setTextMatrix(m_row, m_col, t); }

    void AddItem(const QStringList &cells, int index = -1); // inserts a row (at the end by default)
    void RemoveItem(int row);
    void Clear(); // empties every cell's text, picture and colours
    void swapRows(int a, int b);
    // Reorders the data rows: newOrder[i] is the old index of the row that goes to position
    // FixedRows()+i. Cells, colours, pictures and the row's data travel with their row.
    void reorderRows(const QVector<int> &newOrder);

    // A value of the caller's attached to a row (none for a new row): it travels with its row through
    // AddItem, RemoveItem, swapRows and reorderRows, so that the row keeps saying what it stands for
    // whatever its number becomes. Clear and a shrinking setRows drop it with the cells.
    QVariant RowData(int row) const { return row >= 0 && row < m_rows ? m_rowData[row] : QVariant(); }
    void setRowData(int row, const QVariant &data)
    {
        if (row >= 0 && row < m_rows)
            m_rowData[row] = data;
    }
    // Moves on whenever rows are added, removed or reordered (not when a text changes).
    quint64 rowsRevision() const { return m_rowsRevision; }
    // Moves on whenever a text of column `col` changes, and with rowsRevision.
    quint64 columnRevision(int col) const
    {
        return m_rowsRevision + (col >= 0 && col < m_columnRevisions.size() ? m_columnRevisions[col] : 0);
    }

    // Current cell and selection.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    int RowSel() const { return m_rowSel; }
    int ColSel() const { return m_colSel; }
    void setRow(int r);
    void setCol(int c);
    void setRowSel(int r) { m_rowSel = qBound(0, r, qMax(0, m_rows - 1)); emitSelection(); }
    void setColSel(int c) { m_colSel = qBound(0, c, qMax(0, m_cols - 1)); emitSelection(); }
    int TopRow() const { return m_topRow; }
    void setTopRow(int r);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int c);

    // Where a move key takes the cell (row, col), as every grid of the program moves its current
    // cell (by the keyboard, or after an edit ended by an arrow): `vk` is the key's desktop code,
    // 37 Left, 38 Up, 39 Right, 40 Down, 33 Page Up and 34 Page Down (by `page` rows), 36 Home and
    // 35 End (the first and the last column; with `ctrl` the first and the last row too). Hidden
    // columns (width 0) and the fixed rows and columns are never reached, and a move past an edge
    // stays where it is. `isMoveKey` (when given) tells whether `vk` is one of these keys; any other
    // key leaves the cell as it is.
    struct CellPos {
        int row = 0;
        int col = 0;
    };
    CellPos cellAfterMove(int row, int col, int vk, bool ctrl = false, int page = 1, bool *isMoveKey = nullptr) const;

    // Geometry in twips; a width of 0 hides the column.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // Per-cell appearance; an invalid colour means the grid's default.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &c);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &c);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    int CellAlignment(int row, int col) const; // 0: the column's alignment
    void setCellAlignment(int row, int col, int alignment);
    QImage CellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QImage &picture);

    QColor BackColorFixed() const { return m_backFixed; }
    void setBackColorFixed(const QColor &c) { m_backFixed = c; refresh(); }
    QColor BackColorBkg() const { return m_backBkg; }
    void setBackColorBkg(const QColor &c) { m_backBkg = c; refresh(); }
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor &c) { m_back = c; refresh(); }

    // While Redraw is off, changes are not announced to views; turning it on refreshes them once.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // What a view shows of a cell: its text, cut after kShownChars characters. No cell is wider than
    // a screen, so nothing beyond can be seen; a view that laid out a value of megabytes at every
    // paint, size hint and screen-reader question would stall the program (a value imported whole
    // from a workbook). The stored text is untouched (TextMatrix, EditRole).
    static constexpr qsizetype kShownChars = 1000;
    static QString shownText(const QString &text);

    // QAbstractTableModel (DisplayRole: shownText; EditRole: the whole text)
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentCellChanged(int row, int col);
    void topRowChanged(int row);
    void columnWidthChanged(int col, int twips);
    void rowHeightChanged(int row, int twips);
    void leftColChanged(int col);
    void fixedChanged(); // FixedRows or FixedCols set

private:
    struct Cell {
        QString text;
        QColor back, fore;
        QImage picture;
        int alignment = 0;
        bool bold = false;
    };
    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < m_rows && c < m_cols; }
    Cell &cell(int r, int c) { return m_cells[r][c]; }
    const Cell &cell(int r, int c) const { return m_cells[r][c]; }
    void cellChanged(int r, int c);
    void refresh();
    void emitSelection();

    QVector<QVector<Cell>> m_cells;
    QVector<int> m_colWidths, m_colAlign, m_rowHeights;
    QVector<QVariant> m_rowData;
    QVector<quint64> m_columnRevisions;
    quint64 m_rowsRevision = 0;
    int m_rows = 0, m_cols = 0, m_fixedRows = 0, m_fixedCols = 0;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0, m_topRow = 0, m_leftCol = 0;
    bool m_redraw = true;
    bool m_structureChanged = false;
    quint64 m_textRevision = 0;
    QColor m_backFixed = QColor(0xC0, 0xC0, 0xC0), m_backBkg = QColor(0x80, 0x80, 0x80), m_back = Qt::white;
};

} // namespace ombrix
