#pragma once
// A one-line text box that holds a text of any length whole (`LineText`) and lays out only the part
// of it that its width shows: a value of megabytes opens, answers keys and draws as a short one does.
// Every key, selection, clipboard command, mouse gesture, the wheel and a screen reader's calls act
// on the whole text, and what the box shows is what it holds. The keys of the toolkit's line edit
// (their platform bindings): the caret by character, word and to the ends, with Shift to select,
// select all, copy, cut, paste, undo, redo, Delete, Backspace, Ctrl+Backspace, Ctrl+Delete; its
// context menu offers the same commands. Enter, Esc, Tab, Up and Down are left to the box's owner
// (its event filter sees them first).
#include "platform/grid/LineText.h"

#include <QWidget>

class QMenu;
class QTextLayout;

namespace ombrix {

// Makes screen readers read a WholeLineEdit as the whole text it holds (once for the program).
void installWholeLineEditAccessible();

class WholeLineEdit : public QWidget {
    Q_OBJECT
public:
    explicit WholeLineEdit(QWidget *parent = nullptr);

    QString text() const { return m_line.text(); }
    qsizetype size() const { return m_line.size(); }
    // The text becomes `text`, the caret at its end, its end shown; textChanged is sent when it changes.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    qsizetype cursorPosition() const { return m_line.cursor(); }
    void setCursorPosition(qsizetype position);
    // Selects `length` characters from `start`, the caret at the selection's end.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    bool hasSelectedText() const { return m_line.hasSelection(); }
    QString selectedText() const { return m_line.selectedText(); }
    qsizetype selectionStart() const { return m_line.selectionStart(); }
    qsizetype selectionEnd() const { return m_line.selectionEnd(); }
    // The first character the box shows.
    qsizetype firstShown() const { return m_first; }
    // The text position under a point of the box, and the box's rectangle of a character.
    qsizetype positionAt(const QPoint &point) const;
    QRect characterRect(qsizetype position) const;
    // Replaces [from, to) by `text` as the user's edit (undone by Undo), the caret after it.
    void replaceRange(qsizetype from, qsizetype to, const QString &text);

    // The clipboard commands, as the keys and the context menu run them.
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();
    void deleteSelection();

    // The context menu of the box (built afresh each time, its commands enabled as they apply).
    QMenu *createContextMenu();

    QSize sizeHint() const override;

signals:
    void textChanged(const QString &text);
    void cursorPositionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // How many characters from `from` are laid out at most: more than the width can show.
    qsizetype shownLength(qsizetype from) const;
    // Lays out the characters shown from m_first (the caller owns the layout).
    void layoutShown(QTextLayout &layout) const;
    // The last position the box shows whole.
    qsizetype lastShown() const;
    // Brings the caret into view (after a key or an edit, not after the wheel).
    void showCaret();
    // After a move or an edit: the view follows the caret, screen readers are told, the box drawn.
    void moved(qsizetype cursorBefore, qsizetype anchorBefore);
    void edited(qsizetype at, const QString &removed, const QString &inserted, bool changed);
    bool keyMove(QKeyEvent *event);
    bool keyEdit(QKeyEvent *event);

    LineText m_line;
    qsizetype m_first = 0;      // the first character shown
    bool m_dragging = false;    // the left button selects as the mouse moves
    bool m_wordDrag = false;    // a double click's drag selects by words
    qsizetype m_wordAnchorFrom = 0, m_wordAnchorTo = 0;
};

} // namespace ombrix
