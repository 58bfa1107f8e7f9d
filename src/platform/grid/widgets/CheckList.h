#pragma once
// The check lists of the choice windows and the e-mail dialog: a grid of two columns, the entries'
// texts and their marks ("þ" ticked, "q" not ticked, shown as boxes), with a title row. The view
// shows the grid's title row as its header (a screen reader hears the titles as column headers and
// each mark as a checkable cell, named by its entry) and hands every press on a cell, and Space on
// the current row (as a press on its mark), to its owner, which decides what it toggles. Rows and
// columns given to the owner are the grid's (row 1 the first entry).
#include <QStringList>
#include <QTableView>

#include <functional>

namespace ombrix {
class FixedRowProxy;
class FlexGridModel;
}

namespace ombrix::outputtabs {

inline const QString kTickedMark = QStringLiteral("þ");
inline const QString kEmptyMark = QStringLiteral("q");

class CheckListView : public QTableView {
    Q_OBJECT
public:
    explicit CheckListView(FlexGridModel *model, QWidget *parent = nullptr);

    // Called for a press on a cell (button, grid row, column); the press makes the cell current and
    // selects nothing.
    std::function<void(Qt::MouseButton, int, int)> onPress;

    FixedRowProxy *rows() const { return m_rows; }
    // The view's index of a cell of the grid (invalid for the title row).
    QModelIndex cellIndex(int gridRow, int col) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Coming in by the keyboard, the first entry's mark is current (where Space acts), in sight.
    void focusInEvent(QFocusEvent *event) override;

private:
    FixedRowProxy *m_rows;
};

// Fills the grid: the two titles centred in row 0, then one row per text with its mark (centred);
// column widths 2500 and 1500 twips, a vertical scroll bar only when there are more than 18 rows.
void fillTickedList(FlexGridModel &grid, QTableView &view, const QString &title0, const QString &title1,
                        const QStringList &texts, const QList<bool> &ticks);
// Puts the same mark in column 1 of every row but the title row.
void markAll(FlexGridModel &grid, bool ticked);
// Toggles one cell: "q" becomes "þ", any other text "q". Cells outside the grid are left alone.
void toggleMark(FlexGridModel &grid, int row, int col);

} // namespace ombrix::outputtabs
