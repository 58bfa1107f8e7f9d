/*
 * Edits a text with a cursor, a selection anchor and an undo history. Positions count UTF-16
 * units, and cursor moves are snapped so that they do not land inside a character made of several
 * units. The insert and delete methods choose a range and hand it to apply, which records a step,
 * changes the text and places the cursor. m_done splits the steps into those in effect and those
 * undone, and m_last describes the latest change as position, removed text and inserted text.
 */
#include "platform/grid/LineText.h"

#include <algorithm>

namespace ombrix {

namespace {
// A character joined to the one before it: the second half of a surrogate pair, an accent, a joiner
// or variation selector of an emoji.
bool joinsPrevious(const QString &t, qsizetype i)
{
    if (i <= 0 || i >= t.size())
        return false;
    const QChar c = t.at(i);
    if (c.isLowSurrogate() && t.at(i - 1).isHighSurrogate())
        return true;
    if (t.at(i - 1).unicode() == 0x200D) // what a zero-width joiner joins
        return true;
    // Characters beyond U+FFFF take two units, so both must be combined before the ranges can be
    // tested. A thumbs-up with a skin tone is four units, and positions 1, 2 and 3 all join back
    // to 0.
    if (c.isHighSurrogate() && i + 1 < t.size()) {
        const char32_t u = QChar::surrogateToUcs4(c, t.at(i + 1));
        // Skin tones and the tags of a flag join the character before them.
        return (u >= 0x1F3FB && u <= 0x1F3FF) || (u >= 0xE0020 && u <= 0xE007F);
    }
    const char16_t u = c.unicode();
    if (u == 0x200D || (u >= 0xFE00 && u <= 0xFE0F))
        return true;
    const QChar::Category cat = c.category();
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

// The kind of a character for word moves: blank, letter or digit, other sign.
int kindAt(const QString &t, qsizetype i)
{
    const QChar c = t.at(i);
    if (c.isSpace())
        return 0;
    // Surrogates count as letters, so an emoji touching a word moves along with it.
    if (c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate())
        return 1;
    return 2;
}
} // namespace

// Clamps to the text, then walks left to the start of the character: in "e" followed by a
// combining accent, position 1 becomes 0, while 2, the end, stays.
qsizetype LineText::snapped(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    while (position > 0 && joinsPrevious(m_text, position))
        --position;
    return position;
}

qsizetype LineText::nextChar(qsizetype from) const
{
    if (from >= size())
        return size();
    qsizetype i = from + 1;
    while (i < size() && joinsPrevious(m_text, i))
        ++i;
    return i;
}

qsizetype LineText::previousChar(qsizetype from) const
{
    if (from <= 0)
        return 0;
    return snapped(from - 1);
}

// Skips the rest of the current run, then the blanks after it: in "ab  cd", from 0 the run ends at
// 2 and the result is 4. Starting on a blank skips only the blanks.
qsizetype LineText::nextWord(qsizetype from) const
{
    qsizetype i = std::clamp<qsizetype>(from, 0, size());
    if (i < size() && kindAt(m_text, i) != 0) {
        const int k = kindAt(m_text, i);
        while (i < size() && kindAt(m_text, i) == k)
            ++i;
    }
    while (i < size() && kindAt(m_text, i) == 0)
        ++i;
    return snapped(i);
}

// Works in the opposite order, blanks first and then the run: in "ab  cd", 6 gives 4, and 4 gives
// 0.
qsizetype LineText::previousWord(qsizetype from) const
{
    qsizetype i = std::clamp<qsizetype>(from, 0, size());
    while (i > 0 && kindAt(m_text, i - 1) == 0)
        --i;
    if (i > 0) {
        const int k = kindAt(m_text, i - 1);
        while (i > 0 && kindAt(m_text, i - 1) == k)
            --i;
    }
    return snapped(i);
}

std::pair<qsizetype, qsizetype> LineText::wordAround(qsizetype at) const
{
    if (m_text.isEmpty())
        return {0, 0};
    // A position at the very end takes the last character's run. On a blank the result is the run
    // of blanks, in "a, b" position 1 gives just the comma.
    at = std::clamp<qsizetype>(at, 0, size() - 1);
    const int k = kindAt(m_text, at);
    qsizetype from = at, to = at;
    while (from > 0 && kindAt(m_text, from - 1) == k)
        --from;
    while (to < size() && kindAt(m_text, to) == k)
        ++to;
    return {snapped(from), to < size() ? snapped(to) : to};
}

// Replacing the whole text this way empties the history, since recorded steps hold positions in
// the old text.
void LineText::setText(const QString &text)
{
    m_text = text;
    m_cursor = m_anchor = m_text.size();
    m_steps.clear();
    m_done = 0;
}

void LineText::moveTo(qsizetype position, bool select)
{
    m_cursor = snapped(position);
    if (!select)
        m_anchor = m_cursor;
}

void LineText::setSelection(qsizetype anchor, qsizetype cursor)
{
    m_anchor = snapped(anchor);
    m_cursor = snapped(cursor);
}

void LineText::moveChar(int step, bool select)
{
    // A plain arrow with a selection only drops it, putting the cursor at the edge on the arrow's
    // side without stepping further.
    if (!select && hasSelection()) {
        moveTo(step < 0 ? selectionStart() : selectionEnd());
        return;
    }
    moveTo(step < 0 ? previousChar(m_cursor) : nextChar(m_cursor), select);
}

void LineText::moveWord(int step, bool select)
{
    moveTo(step < 0 ? previousWord(m_cursor) : nextWord(m_cursor), select);
}

bool LineText::apply(qsizetype from, qsizetype to, const QString &text, bool typing)
{
    from = std::clamp<qsizetype>(from, 0, size());
    // An end before the start gives an empty range, so it turns into a plain insertion at the
    // start. The ends are clamped but not snapped.
    to = std::clamp<qsizetype>(to, from, size());
    if (from == to && text.isEmpty())
        return false;
    Step s{from, m_text.mid(from, to - from), text, m_cursor, m_anchor, typing};
    // A new edit discards the undone steps, whose positions would no longer fit the text.
    m_steps.resize(m_done);
    // Letters typed one after another are undone together.
    if (typing && s.removed.isEmpty() && !m_steps.isEmpty() && m_steps.last().typing
        && m_steps.last().at + m_steps.last().inserted.size() == from) {
        // Typing "a" at 3 and "b" at 4 makes one step: 3 plus the length of "a" is 4, so "b" is
        // appended to it. The step keeps the cursor from before "a", which undo restores. m_last
        // still describes "b" alone.
        m_steps.last().inserted += text;
    } else {
        m_steps.append(std::move(s));
    }
    m_done = m_steps.size();
    // Must come before the replacement, as the removed text is read from m_text.
    m_last = {from, m_text.mid(from, to - from), text};
    m_text.replace(from, to - from, text);
    m_cursor = m_anchor = from + text.size();
    return true;
}

bool LineText::insert(const QString &text)
{
    // Two units allow for one surrogate pair. Typing over a selection gets a step of its own, and
    // the next letter does not join it.
    const bool typing = text.size() <= 2 && !hasSelection();
    return apply(selectionStart(), selectionEnd(), text, typing);
}

bool LineText::backspace()
{
    if (hasSelection())
        return apply(selectionStart(), selectionEnd(), QString(), false);
    if (m_cursor == 0)
        return false;
    // Backspace takes the last code point typed (an accent alone, half of a pair never).
    qsizetype from = m_cursor - 1;
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        --from;
    return apply(from, m_cursor, QString(), false);
}

bool LineText::del()
{
    if (hasSelection())
        return apply(selectionStart(), selectionEnd(), QString(), false);
    // Takes the whole character, accents included, unlike backspace. At the end of the text the
    // range is empty and apply returns false.
    return apply(m_cursor, nextChar(m_cursor), QString(), false);
}

bool LineText::deleteWordBack()
{
    if (hasSelection())
        return apply(selectionStart(), selectionEnd(), QString(), false);
    return apply(previousWord(m_cursor), m_cursor, QString(), false);
}

bool LineText::deleteWordForward()
{
    if (hasSelection())
        return apply(selectionStart(), selectionEnd(), QString(), false);
    return apply(m_cursor, nextWord(m_cursor), QString(), false);
}

bool LineText::remove(qsizetype from, qsizetype to) { return apply(from, to, QString(), false); }

bool LineText::replace(qsizetype from, qsizetype to, const QString &text) { return apply(from, to, text, false); }

bool LineText::undo()
{
    if (!canUndo())
        return false;
    // The step stays in the list for redo; only m_done moves back. Removed and inserted swap roles
    // in m_last, since undoing takes out what was inserted. The selection held before the edit
    // comes back too.
    const Step &s = m_steps.at(--m_done);
    m_last = {s.at, s.inserted, s.removed};
    m_text.replace(s.at, s.inserted.size(), s.removed);
    m_cursor = s.cursorBefore;
    m_anchor = s.anchorBefore;
    return true;
}

bool LineText::redo()
{
    if (!canRedo())
        return false;
    // Reads the step at m_done before advancing, the reverse of undo. The cursor ends after the
    // inserted text with nothing selected, as it did after the original edit.
    const Step &s = m_steps.at(m_done++);
    m_last = {s.at, s.removed, s.inserted};
    m_text.replace(s.at, s.removed.size(), s.inserted);
    m_cursor = m_anchor = s.at + s.inserted.size();
    return true;
}

} // namespace ombrix
