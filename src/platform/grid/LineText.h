#pragma once
// The text of a one-line editor, of any length, with its caret, its selection and its undo: every
// move and every edit acts on the whole text (nothing of it is kept aside), and each costs no more
// than copying the text once, so that a value of megabytes is edited as a short one is. Positions
// are in UTF-16 units; a move never stops inside a character made of a surrogate pair or between a
// letter and the accents that follow it.
#include <QList>
#include <algorithm>
#include <utility>
#include <QString>

namespace ombrix {

class LineText {
public:
    const QString &text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    qsizetype cursor() const { return m_cursor; }
    qsizetype anchor() const { return m_anchor; }
    bool hasSelection() const { return m_cursor != m_anchor; }
    qsizetype selectionStart() const { return std::min(m_cursor, m_anchor); }
    qsizetype selectionEnd() const { return std::max(m_cursor, m_anchor); }
    QString selectedText() const { return m_text.mid(selectionStart(), selectionEnd() - selectionStart()); }

    // A new text, the caret at its end, nothing selected, no undo.
    void setText(const QString &text);
    // The caret goes to `position` (kept inside the text and off the middle of a character); with
    // `select` the selection's other end stays where it was.
    void moveTo(qsizetype position, bool select = false);
    void setSelection(qsizetype anchor, qsizetype cursor);
    void selectAll() { setSelection(0, size()); }

    // The caret moved by one character (a surrogate pair, a letter with its accents), by one word,
    // or to an end; without `select` a selection collapses to its side first for the character moves.
    void moveChar(int step, bool select);
    void moveWord(int step, bool select);
    void moveToEnd(bool end, bool select) { moveTo(end ? size() : 0, select); }

    // The character boundaries and word starts around a position.
    qsizetype nextChar(qsizetype from) const;
    qsizetype previousChar(qsizetype from) const;
    qsizetype nextWord(qsizetype from) const;
    qsizetype previousWord(qsizetype from) const;
    // The word (or run of blanks, or sign) around a position, as a double click takes it.
    std::pair<qsizetype, qsizetype> wordAround(qsizetype at) const;

    // Edits. Each returns whether the text changed.
    // The selection (if any) replaced by `text`, the caret after it.
    bool insert(const QString &text);
    // Backspace and Delete: the selection, else the character before or after the caret.
    bool backspace();
    bool del();
    // Ctrl+Backspace and Ctrl+Delete: the selection, else to the start of the word before the
    // caret, or to the start of the next word.
    bool deleteWordBack();
    bool deleteWordForward();
    // Shift+Delete's cut and the like: removes [from, to) and puts the caret there.
    bool remove(qsizetype from, qsizetype to);
    bool replace(qsizetype from, qsizetype to, const QString &text);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    bool undo();
    bool redo();

    // What the last edit, undo or redo did: at `at`, `removed` gave way to `inserted`.
    struct Change {
        qsizetype at = 0;
        QString removed, inserted;
    };
    const Change &lastChange() const { return m_last; }

private:
    struct Step {
        qsizetype at = 0;
        QString removed, inserted;
        qsizetype cursorBefore = 0, anchorBefore = 0;
        bool typing = false; // one typed character: the next one typed after it joins it
    };
    bool apply(qsizetype from, qsizetype to, const QString &text, bool typing);
    qsizetype snapped(qsizetype position) const;

    QString m_text;
    qsizetype m_cursor = 0, m_anchor = 0;
    QList<Step> m_steps;
    qsizetype m_done = 0; // steps done (the rest can be redone)
    Change m_last;
};

} // namespace ombrix
