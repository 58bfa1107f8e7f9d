#pragma once
// The mapping grid of the import dialogs: two columns (the board column's label, the source that
// feeds it), one title row, and a drop-down list placed over the clicked mapping cell. Any key in
// the list, or leaving it, writes its choice into the cell and hides it.
#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace ombrix {
class FlexGridModel;
class FlexGridView;
}

namespace ombrix::import {

class MappingGrid : public QObject {
    Q_OBJECT
public:
    // `sourceTitle`: the title of the second column. The grid view is `width` by `height` pixels.
    MappingGrid(QWidget *parent, const QString &sourceTitle, int width, int height);

    FlexGridModel &grid() { return *m_grid; }
    FlexGridView *view() const { return m_view; }
    QComboBox *combo() const { return m_combo; }
    int rowHeightTwips() const;
    // Mapping row `r`'s board column: its default label, plain, on the left, at the list's height.
    void labelRow(int r);

    // A click at (row, col): the list opens over mapping row `row`, on the item `itemOf` gives for
    // the cell's text (the first item when it gives none); a click on a title hides it.
    void click(int row, int col, const std::function<int(const QString &)> &itemOf);
    // Writes the list's choice into the edited cell and hides the list.
    void commit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FlexGridModel *m_grid = nullptr;
    FlexGridView *m_view = nullptr;
    QComboBox *m_combo = nullptr;
    int m_editedRow = 0;
    bool m_committing = false;
};

} // namespace ombrix::import
