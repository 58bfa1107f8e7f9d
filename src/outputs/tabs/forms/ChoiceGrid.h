#pragma once
// The grid of the output dialogs' choice windows: a title row, then one entry a row with its check
// mark in the second column; a left press on a mark, or Space on an entry, toggles it, and the two buttons "Tout coché" and
// "Tout décoché" tick or clear every mark. The window reads the marks back when the user goes on.
#include "outputs/tabs/ChoiceWindowList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class QPushButton;
class QTableView;
class QVBoxLayout;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

class CheckListView;

class ChoiceGrid : public QObject {
    Q_OBJECT
public:
    // Makes the grid's view ("HfgdSelect") and the two buttons below it, added to `layout`.
    ChoiceGrid(QVBoxLayout *layout, QWidget *owner);

    CheckListView *view() const { return m_view; }
    FlexGridModel *model() const { return m_model; }
    QPushButton *button(int index) const { return m_buttons[size_t(index)]; }

    // Fills the grid: `header` over the entries, each ticked or not.
    void fill(const QString &header, const QStringList &entries, const QList<bool> &ticked);
    // The same from a choice window's list.
    void fill(const ChoiceWindowList &list);
    // The marks, in the order of the entries.
    QList<bool> ticks() const;
    // The marks written back into the list the grid was filled from; whether one is ticked.
    bool readTicks(ChoiceWindowList &list) const;

    // A press in the grid: the left button on a mark (not the title, not the entry's text) toggles it.
    void mouseDown(Qt::MouseButton button, int row, int col);
    // "Tout coché" (0) or "Tout décoché" (1).
    void tickAll(int index);

private:
    CheckListView *m_view = nullptr;
    FlexGridModel *m_model = nullptr;
    std::array<QPushButton *, 2> m_buttons{};
};

} // namespace ombrix::outputtabs
