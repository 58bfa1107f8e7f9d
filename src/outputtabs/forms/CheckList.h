#pragma once
// The check lists of the choice windows and the e-mail dialog: a grid of two columns, the entries'
// texts and their marks ("þ" ticked, "q" not ticked, shown as boxes), with a title row. The view
// hands every press on a cell to its owner, which decides what it toggles.
#include <QStringList>
#include <QTableView>

#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

inline const QString kMarqueCochee = QStringLiteral("þ");
inline const QString kMarqueVide = QStringLiteral("q");

class CheckListView : public QTableView {
    Q_OBJECT
public:
    explicit CheckListView(FlexGridModel *model, QWidget *parent = nullptr);

    // Called for a press on a cell (button, row, column); the press selects nothing.
    std::function<void(Qt::MouseButton, int, int)> onPress;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Space on a row: the same as a press on its mark.
    void keyPressEvent(QKeyEvent *event) override;
    // Coming in by the keyboard, the first entry's mark is current (where Space acts), in sight.
    void focusInEvent(QFocusEvent *event) override;
};

// Fills the grid: the two titles centred in row 0, then one row per text with its mark (centred);
// column widths 2500 and 1500 twips, a vertical scroll bar only when there are more than 18 rows.
void remplirListeCochee(FlexGridModel &grid, QTableView &view, const QString &title0, const QString &title1,
                        const QStringList &texts, const QList<bool> &ticks);
// Puts the same mark in column 1 of every row but the title row.
void marquerTout(FlexGridModel &grid, bool ticked);
// Toggles one cell: "q" becomes "þ", any other text "q". Cells outside the grid are left alone.
void basculerMarque(FlexGridModel &grid, int row, int col);

} // namespace ombrix::outputtabs
