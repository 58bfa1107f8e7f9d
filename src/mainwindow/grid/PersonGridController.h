#pragma once
// The person grid's answers to the mouse and the keyboard: a click makes a cell current and
// refreshes the preview and the selection labels, a click on a title sorts on that column, a double
// click fits a title's column or starts editing, the right button opens the context menu, typed
// characters and the editing keys open the in-cell editor, Delete empties a cell (asking before a
// person loses both names), Ctrl+C and Ctrl+V copy and paste a cell. The arrow keys' row handling
// (a new empty row below a last row that holds data, the removal of rows left without names) runs
// from the grid's and its editor's own Up and Down keys.
#include <QObject>

namespace ombrix {

class MainWindow;

class PersonGridController : public QObject {
    Q_OBJECT
public:
    explicit PersonGridController(MainWindow *window);

    // Name-first rule: false, after its message, when the current row has neither name nor first
    // name and `col` is neither 0 nor 1.
    bool nameFirstCheck(int col);

    void hfgdOmbrix_Click();
    void hfgdOmbrix_DblClick();
    void hfgdOmbrix_EnterCell();
    void hfgdOmbrix_GotFocus();
    void hfgdOmbrix_KeyPress(int charCode);
    void hfgdOmbrix_MouseDown(int button, int shift);
    void hfgdOmbrix_MouseMove(int buttons);
    // The context-menu key (or Shift+F10) on the grid: the menu opens at the current cell, for the
    // current row, as the right button opens it over a row.
    void hfgdOmbrix_ContextKey();
    void Grid_KeyDown(int vk, int shift);
    // A click on the title of column c.
    void titleSort(int c);

    // The row polling of Down and Up.
    void pollArrowKey(int vk, bool wasLastRow);

private:
    // Rows that Page Up and Page Down move by.
    static constexpr int kPageRows = 15;
    void moveByKey(int vk, int shift);
    void leaveRow(int fromRow);
    void applyEditorColour();
    void deletion();
    void paste();
    void updateRowSelLabel();
    void popupContextMenu(const QPoint &globalPos);

    MainWindow *m_window;
};

} // namespace ombrix
