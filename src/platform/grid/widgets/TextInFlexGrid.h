#pragma once
// In-place editing of any grid of the program with an editor control of the grid's form: a text box
// named "txtEdit", or a combo box whose list offers the allowed values. The caller decides when and
// how the edited value reaches its own data; these routines only place the editor, give its Enter,
// Esc and arrow keys their meaning and copy its text into the grid's current cell.
//
// Key codes are the desktop's virtual-key codes (13 Enter, 27 Esc, 37 Left, 38 Up, 39 Right,
// 40 Down); vkFromQtKey() translates Qt's.
#include <QString>

class QTableView;
class QWidget;

namespace ombrix {

class FlexGridModel;
class FlexGridView;

namespace TextInFlexGrid {

enum Key { vkBack = 8, vkTab = 9, vkReturn = 13, vkEscape = 27, vkSpace = 32, vkPageUp = 33, vkPageDown = 34,
           vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkDelete = 46, vkF1 = 112,
           vkF2 = 113 };
int vkFromQtKey(int qtKey);

// The editor's text (a text box's text, a combo box's current text) and its setter.
QString editorText(const QWidget *editor);
void setEditorText(QWidget *editor, const QString &text);
// True for an editor treated as a text box (its name is exactly "txtEdit").
bool isTextEditor(const QWidget *editor);

// Lays the editor over the grid's current cell and fills it:
//  - code 0 to 32: a text box takes the cell's text trimmed (untrimmed when that leaves nothing),
//    caret at the end; any other editor selects the first entry of its list;
//  - any other code: the editor holds that one character, caret after it.
// The editor is then moved over the cell (300 twips narrower, its own height), drawn in red, shown,
// and given the focus. The column it was opened on is remembered for the arrow keys.
void Place_Editeur_Cellule(QTableView *view, FlexGridModel &grid, QWidget *editor, int code);
void Place_Editeur_Cellule(FlexGridView *view, FlexGridModel &grid, QWidget *editor, int code);

// Moves the editor over the current cell (as Place_Editeur_Cellule does) with the given width
// reduction in pixels; used by editors that take the cell's full width. A view that shows the grid
// through a proxy model (FixedRowProxy) has the cell mapped through it.
void moveEditorOverCell(QTableView *view, const FlexGridModel &grid, QWidget *editor, int widthReduction,
                        bool takeCellHeight);

// The column the editor was last opened on (-1 when never).
int editedColumn(const QWidget *editor);
void setEditedColumn(QWidget *editor, int col);

// Enter: grid focused, editor hidden, text copied. Esc: editor hidden, nothing copied. Up, Down:
// grid focused (the editor's own loss of focus is handled there and then), editor hidden, current
// column back to the edited column, text copied, then the current cell moved by the key
// (moveAfterEdit). Left, Right: the same, only with the caret at the start (Left) or the end (Right)
// of the text. `column` is the edited column (-1: the column the
// editor was opened on). Returns true when the key ended the edit.
bool Grid_Editeur_KeyDown(QTableView *view, FlexGridModel &grid, QWidget *editor, int keyCode, int shift,
                          int column = -1);
bool Grid_Editeur_KeyDown(FlexGridView *view, FlexGridModel &grid, QWidget *editor, int keyCode, int shift,
                          int column = -1);

// After an edit ended by an arrow key (Up, Down, Left, Right; Tab counts as Right, Shift+Tab as
// Left): the grid's current cell moves from where it stands as the grid's own keys move it (hidden
// columns stepped over, never past an edge). Returns false, moving nothing, for any other key.
bool moveAfterEdit(FlexGridModel &grid, int keyCode, int shift = 0);

// The grid's current cell takes the editor's text.
void Copie_Editeur_Cellule(FlexGridModel &grid, const QWidget *editor);

} // namespace TextInFlexGrid
} // namespace ombrix
