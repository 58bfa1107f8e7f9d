#pragma once
// A one-line text box (QLineEdit) that edits a text of any length. The box lays out every character
// it holds at each change and each drawing (about a second for a megabyte, and a gigabyte of memory
// for 20 MiB), so of a long text it holds only a window of about kWindowChars characters; the text
// before and after the window is kept aside, whole, and nothing the user does not change is lost:
//  - the window follows the caret: a key pressed with the caret (or the selection's other end) near
//    an edge of the window, the text going on beyond it, first moves the window around the caret;
//  - Home and End (Ctrl+Home, Ctrl+End) take the caret to the ends of the whole text;
//  - select all (Ctrl+A) selects the whole text for the key that follows it: typed text, Backspace
//    and Delete replace all of it, Ctrl+C and Ctrl+X take all of it;
//  - a paste that would make the box long is put in place here;
//  - whatever else makes the box long (a drop) gives it a window again at once.
// Texts set and read through this object are the whole text, and positions are in the whole text.
// The box's own undo does not reach past a move of the window.
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace ombrix {

class LongTextInBox : public QObject {
public:
    // The window's length; a text up to twice as long stays in the box whole.
    static constexpr qsizetype kWindowChars = 4096;

    // Watches `box` (installs its event filter: install it after the box's other filters, so that
    // the window has moved when they see a key).
    explicit LongTextInBox(QLineEdit *box);

    QString text() const;
    qsizetype size() const;
    // The box's text becomes `text` (its textChanged signal sent when it changes), the caret at its
    // end; a long text shows its end.
    void setText(const QString &text);
    void clear() { setText(QString()); }
    qsizetype cursorPosition() const;
    void setCursorPosition(qsizetype position);
    // Selects `length` characters from `start` (the caret at the end of the selection).
    void setSelection(qsizetype start, qsizetype length);
    // The text is longer than the box holds: part of it is kept aside.
    bool windowed() const { return m_start > 0 || m_end < m_source.size(); }
    // Where the box's text starts in the whole text.
    qsizetype windowStart() const { return m_start; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts `whole` in the box (a window of it when long) with the caret at `cursor` and the
    // selection's other end at `anchor`; without `announce` the box's textChanged is held back.
    void place(const QString &whole, qsizetype cursor, qsizetype anchor, bool announce);
    qsizetype anchorPosition() const;
    bool pasteLong();
    bool keyOnWholeSelection(const QKeyEvent *key);

    // Forgets the text kept aside: the box's text is the whole text.
    void dropAside();

    QLineEdit *m_box;
    // The whole text as it was last placed (shared with whoever gave it, not copied), of which the
    // part from m_start to m_end stands in the box, as edited there.
    QString m_source;
    qsizetype m_start = 0, m_end = 0;
    bool m_allSelected = false; // select all was the last key, on a windowed text
};

} // namespace ombrix
