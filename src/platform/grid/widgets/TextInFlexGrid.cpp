/*
 * Lays an editor widget over the current cell of a grid, fills it, and on a closing key copies its
 * text back into the grid. Opening runs in a fixed order: fill, place, then show and focus. The
 * column being edited is stored on the editor itself, so nothing is remembered here between calls.
 * The key handler reads that column back, hides the editor and writes to whatever cell is current
 * at that moment, so the order of its steps matters. The two view types differ mainly in how the
 * cell's rectangle is found.
 */
#include "platform/grid/widgets/TextInFlexGrid.h"

#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "platform/grid/widgets/FlexGridView.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QVariant>

namespace ombrix::TextInFlexGrid {

namespace {
// Dynamic property on the editor, written by setEditedColumn() and read by editedColumn().
const char *kEditedColumn = "ombrixEditedColumn";

void setRed(QWidget *editor)
{
    QPalette p = editor->palette();
    p.setColor(QPalette::Text, QColor(255, 0, 0));
    editor->setPalette(p);
}

// A combo box without a line edit reports 0. Left then always ends its edit, while Right ends it
// only when the current text is empty.
int caretPosition(const QWidget *editor)
{
    if (auto *le = qobject_cast<const QLineEdit *>(editor))
        return le->cursorPosition();
    if (auto *cb = qobject_cast<const QComboBox *>(editor); cb && cb->lineEdit())
        return cb->lineEdit()->cursorPosition();
    return 0;
}
} // namespace

int vkFromQtKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return vkBack;
    case Qt::Key_Tab: return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_PageUp: return vkPageUp;
    case Qt::Key_PageDown: return vkPageDown;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_F1: return vkF1;
    case Qt::Key_F2: return vkF2;
    default: break;
    }
    // Virtual-key codes of letters and digits equal their ASCII codes: Key_C gives 65 + 2 = 67,
    // Key_7 gives 48 + 7 = 55.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    return 0;
}

QString editorText(const QWidget *editor)
{
    if (auto *le = qobject_cast<const QLineEdit *>(editor))
        return le->text();
    if (auto *cb = qobject_cast<const QComboBox *>(editor))
        return cb->currentText();
    return QString();
}

void setEditorText(QWidget *editor, const QString &text)
{
    if (auto *le = qobject_cast<QLineEdit *>(editor))
        le->setText(text);
    else if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // A fixed list can only select an existing entry. findText() gives -1 when the text is not
        // in the list, and that leaves nothing selected.
        if (cb->isEditable())
            cb->setEditText(text);
        else
            cb->setCurrentIndex(cb->findText(text));
    }
}

bool isTextEditor(const QWidget *editor) { return editor && editor->objectName() == QLatin1String("txtEdit"); }

int editedColumn(const QWidget *editor)
{
    // A null editor and one never opened both give -1, which stays distinct from a real column 0.
    const QVariant v = editor ? editor->property(kEditedColumn) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

void setEditedColumn(QWidget *editor, int col) { editor->setProperty(kEditedColumn, col); }

void moveEditorOverCell(QTableView *view, const FlexGridModel &grid, QWidget *editor, int widthReduction,
                        bool takeCellHeight)
{
    // A view may show the grid through a proxy (its title row as the header): the cell is the proxy's.
    QModelIndex at = grid.index(grid.Row(), grid.Col());
    if (auto *proxy = qobject_cast<const QAbstractProxyModel *>(view->model()))
        at = proxy->mapFromSource(at);
    // Scrolled first: visualRect() answers for the present scroll position.
    view->scrollTo(at);
    const QRect cell = view->visualRect(at);
    QWidget *parent = editor->parentWidget();
    // visualRect() is in viewport coordinates, but setGeometry() wants those of the editor's
    // parent. mapTo() expects that parent to be an ancestor of the viewport.
    const QPoint topLeft = parent ? view->viewport()->mapTo(parent, cell.topLeft()) : cell.topLeft();
    const int height = takeCellHeight ? cell.height() : editor->height();
    // The width never falls below 1: a 12 pixel cell reduced by 20 gives 1, not -8.
    editor->setGeometry(topLeft.x(), topLeft.y(), qMax(1, cell.width() - widthReduction), height);
}

namespace {
void fillEditor(FlexGridModel &grid, QWidget *editor, int code)
{
    const bool textBox = isTextEditor(editor);
    // Space (32) belongs to this range, so it opens the editor on the existing value instead of
    // replacing it with a space.
    if (code >= 0 && code <= 32) {
        if (textBox) {
            const QString cellText = grid.Text();
            // Spaces alone go from the ends: a no-break space or a tab the value ends with stays.
            qsizetype b = 0, e = cellText.size();
            while (b < e && cellText.at(b) == u' ')
                ++b;
            while (e > b && cellText.at(e - 1) == u' ')
                --e;
            // For "  ab " b stops at 2 and e at 4, which leaves "ab". For three spaces b reaches
            // e, the result is empty and the cell's own text is used.
            const QString trimmed = cellText.mid(b, e - b);
            setEditorText(editor, trimmed.isEmpty() ? cellText : trimmed);
            if (auto *le = qobject_cast<QLineEdit *>(editor))
                le->setCursorPosition(le->text().size());
        } else if (auto *cb = qobject_cast<QComboBox *>(editor)) {
            cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
        }
    } else {
        // A combo box with a fixed list keeps a selection here only if one of its entries is
        // exactly this character.
        setEditorText(editor, QString(QChar(code)));
        if (auto *le = qobject_cast<QLineEdit *>(editor))
            le->setCursorPosition(1);
    }
    // Noted at opening, because the grid's current column may have changed by the time a key ends
    // the edit.
    setEditedColumn(editor, grid.Col());
}

void showEditor(QWidget *editor)
{
    setRed(editor);
    editor->setVisible(true);
    // The view may be a sibling stacked above the editor and would then cover it.
    editor->raise();
    editor->setFocus();
}
} // namespace

void Place_Editeur_Cellule(QTableView *view, FlexGridModel &grid, QWidget *editor, int code)
{
    fillEditor(grid, editor, code);
    moveEditorOverCell(view, grid, editor, Units::twipsToPixels(300), false);
    showEditor(editor);
}

void Place_Editeur_Cellule(FlexGridView *view, FlexGridModel &grid, QWidget *editor, int code)
{
    fillEditor(grid, editor, code);
    view->ensureVisible(grid.Row(), grid.Col());
    const QRect cell = view->cellRect(grid.Row(), grid.Col());
    QWidget *parent = editor->parentWidget();
    // Going through global coordinates lets the editor's parent be any widget, not just an
    // ancestor of the view.
    const QPoint topLeft = parent ? parent->mapFromGlobal(view->mapToGlobal(cell.topLeft())) : cell.topLeft();
    editor->setGeometry(topLeft.x(), topLeft.y(), qMax(1, cell.width() - Units::twipsToPixels(300)), editor->height());
    showEditor(editor);
}

bool moveAfterEdit(FlexGridModel &grid, int keyCode, int shift)
{
    // Tab becomes an arrow before the test below, so it passes that test. Bit 1 of `shift` is the
    // Shift key.
    if (keyCode == vkTab)
        keyCode = (shift & 1) ? vkLeft : vkRight;
    if (keyCode != vkUp && keyCode != vkDown && keyCode != vkLeft && keyCode != vkRight)
        return false;
    const FlexGridModel::CellPos to = grid.cellAfterMove(grid.Row(), grid.Col(), keyCode);
    grid.setRow(to.row);
    grid.setCol(to.col);
    return true;
}

void Copie_Editeur_Cellule(FlexGridModel &grid, const QWidget *editor) { grid.setText(editorText(editor)); }

namespace {
// The column comes from the argument, else from the editor's property, else from the grid's
// current column. False means the key was not used and stays with the editor.
bool editorKeyDown(QWidget *view, FlexGridModel &grid, QWidget *editor, int keyCode, int column)
{
    if (column < 0)
        column = editedColumn(editor);
    if (column < 0)
        column = grid.Col();
    switch (keyCode) {
    case vkReturn:
        // The grid takes the focus before the editor goes: hidden first, the editor would pass the
        // focus on to the next control of the window.
        view->setFocus();
        editor->setVisible(false);
        Copie_Editeur_Cellule(grid, editor);
        return true;
    case vkEscape:
        // Focus returns to the grid only if the editor held it, so that Esc does not pull it away
        // from another control.
        if (editor->hasFocus())
            view->setFocus();
        editor->setVisible(false);
        return true;
    case vkLeft:
        if (caretPosition(editor) != 0)
            return false;
        break;
    case vkRight:
        // With "abc", Right ends the edit at caret 3; at caret 1 it only moves inside the text.
        if (caretPosition(editor) != editorText(editor).size())
            return false;
        break;
    case vkUp:
    case vkDown: break;
    // Tab lands here too. moveAfterEdit() understands it, but must be called directly.
    default: return false;
    }
    // Moving the focus runs the focus-out handlers at once, and these may change the current
    // column. The column is therefore restored after it, and the text copied before
    // moveAfterEdit() leaves the cell.
    view->setFocus();
    editor->setVisible(false);
    grid.setCol(column);
    Copie_Editeur_Cellule(grid, editor);
    moveAfterEdit(grid, keyCode);
    return true;
}

} // namespace

bool Grid_Editeur_KeyDown(QTableView *view, FlexGridModel &grid, QWidget *editor, int keyCode, int shift, int column)
{
    Q_UNUSED(shift);
    return editorKeyDown(view, grid, editor, keyCode, column);
}

bool Grid_Editeur_KeyDown(FlexGridView *view, FlexGridModel &grid, QWidget *editor, int keyCode, int shift,
                          int column)
{
    Q_UNUSED(shift);
    return editorKeyDown(view, grid, editor, keyCode, column);
}

} // namespace ombrix::TextInFlexGrid
