#pragma once
// The mapping grid of the import dialogs: two columns (the board column's label, the source that
// feeds it), one title row (the table's header: TitledGridView), and a drop-down list placed over
// the clicked mapping cell. Any key in the list, or leaving it, writes its choice into the cell and
// hides it. By keys: Enter, F2 or Space on a mapping row opens the list over its cell as a click
// does; there the arrows (Home, End, pages) move the choice, heard as they go, and any other key
// (Enter, Tab, Esc) writes it into the cell; the focus then comes back to the grid.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QWidget;

namespace ombrix {
class FlexGridModel;
class TitledGridView;
}

namespace ombrix::import {

class MappingGrid : public QObject {
    Q_OBJECT
public:
    // `sourceTitle`: the title of the second column. The grid view is `width` by `height` pixels.
    MappingGrid(QWidget *parent, const QString &sourceTitle, int width, int height);

    FlexGridModel &grid() { return *m_grid; }
    TitledGridView *view() const { return m_view; }
    QComboBox *combo() const { return m_combo; }
    int rowHeightTwips() const;
    // Mapping row `r`'s board column: `label`, or its default label when that is empty, plain, on
    // the left, at the list's height.
    void labelRow(int r, const QString &label = QString());

    // A click at (row, col): the list opens over mapping row `row`, on the item `itemOf` gives for
    // the cell's text (the first item when it gives none); a click on a title hides it.
    void click(int row, int col, const std::function<int(const QString &)> &itemOf);
    // Writes the list's choice into the edited cell and hides the list; the focus, when the list had
    // it, goes back to the grid.
    void commit();
    // Mapping row `r`'s choice: the text its cell shows, and what the choice stands for (the list
    // item's data), which the row keeps apart from its text.
    void setChoice(int r, const QString &text, const QVariant &data);
    QVariant choice(int r) const;

signals:
    // A mapping cell chosen: clicked at (row, col), or (row, 1) by Enter, F2 or Space on its row.
    // The dialog answers with `click`.
    void cellChosen(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FlexGridModel *m_grid = nullptr;
    TitledGridView *m_view = nullptr;
    QComboBox *m_combo = nullptr;
    int m_editedRow = 0;
    bool m_committing = false;
    bool m_openedByKeys = false;
};

} // namespace ombrix::import
