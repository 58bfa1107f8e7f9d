#pragma once
// The in-cell editor of the person grid (`txtEdit`): opened over a cell, it completes the typed text
// from the column's list of known values, and the edit is committed into the grid and the board
// document (which is saved) by one explicit commit path, guarded against re-entry:
//  - Enter: the text is copied into the cell, then committed;
//  - Esc: the previous text is put back, then committed (a name is normalised again);
//  - Up, Down, Left, Right (the last two at the edge of the text): committed, then the current cell
//    moves from the edited person's row (where the sort put it) in the edited column;
//  - Tab and Shift+Tab: as Right and Left, wherever the caret stands;
//  - a click elsewhere, a switch to another window: committed;
//  - a command of the main window: the edit is dropped (nothing is written).
// A duplicate person is refused: the cell gets its previous text back and nothing is written.
#include "persons/AssistedInput.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace ombrix {

class MainWindow;
class WholeLineEdit;

class PersonCellEditor : public QObject, public persons::CompletionEditor {
    Q_OBJECT
public:
    explicit PersonCellEditor(MainWindow *window);

    // A text longer than this is edited in a box that lays out only what it shows (`WholeLineEdit`,
    // named "txtEditLong"), which holds it whole; a shorter one in the line edit `txtEdit`. The old
    // text that Esc puts back, the text left in the closed box and the opening before a typed
    // character replaces the text never lay such a text out.
    static constexpr qsizetype kBoxChars = 8192;

    // Opens the editor over the grid's current cell: code 8 starts empty, a printable character
    // (below 0 or above 32) starts with that character and its completion, any other code starts
    // with the cell's text. A hidden column (width 0) shows nothing.
    void Ouvre_Editeur_Cellule(int code);
    // The editor is shown (an edit is open).
    bool isOpen() const;
    // The box of the open edit: `txtEdit`, or `txtEditLong` for a long text.
    QWidget *box() const;
    WholeLineEdit *longBox() const { return m_long; }
    // Closes the editor without a commit: its text is emptied and it is hidden, the grid keeping
    // (or taking) the focus.
    void dropEdit();
    // The editor is handing the focus back to the grid as it closes (the grid's gaining the focus
    // then closes nothing).
    bool isClosing() const { return m_closing; }
    // Commits the open edit (the editor's loss of focus). Does nothing when no edit is pending or a
    // commit is already running.
    void commit();

    // The editor's handlers.
    void txtEdit_GotFocus();
    void txtEdit_KeyPress(QChar c);
    // Returns true when the key ended the edit (the key is then not typed into the box).
    bool Txtedit_KeyDown(int vk, int shift);
    void txtEdit_Change();

    // CompletionEditor
    QString text() const override;
    void setText(const QString &text) override;
    void setSelection(int start, int length) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool nameFirstBlocked() const;
    // The edit goes on in the long text's box (`toLong`) or the line edit, the text, caret, place,
    // colours and focus carried over.
    void useBox(bool toLong);
    qsizetype cursorPosition() const;
    qsizetype textSize() const;
    // A paste into the line edit that would make its text long goes into the long text's box.
    bool pasteIntoLong();
    // Gives the grid the focus, then hides the editor: the focus goes from the editor straight to
    // the grid (hidden while it has the focus, the editor would pass it on to the next control of
    // the window first).
    void closeOntoGrid();

    MainWindow *m_window;
    QLineEdit *m_edit;
    // The box of a long text, over the cell in the line edit's stead.
    WholeLineEdit *m_long = nullptr;
    bool m_isLong = false;   // the edit is in m_long
    bool m_switching = false; // the edit is moving from one box to the other
    bool m_pending = false;     // an edit is open and not yet committed or dropped
    bool m_committing = false;  // the commit is running
    bool m_keyHandling = false; // a key of the editor is being handled (its own commit follows)
    bool m_closing = false;     // the editor is handing the focus to the grid as it closes
    int m_personRow = 0;        // the edited person's row after the last commit (sorted again)
    // The text Esc puts back, when it is too long to go through the box (null otherwise): the commit
    // takes it as the edited text.
    QString m_restored;
    bool m_selectCompletion = false; // opened by a typed character: its completion is selected
};

} // namespace ombrix
