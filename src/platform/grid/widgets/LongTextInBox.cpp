/*
 * Keeps a long text editable in a QLineEdit by giving the box a slice of it and joining the edited
 * slice with the untouched text on both sides whenever the whole is asked for. Keys reach the
 * event filter before the box: it either answers them itself or, where needed, moves the slice and
 * lets the box act. New slices are cut in place(). m_start and m_end are indexes into m_source and
 * stay put while the user types; only place() and dropAside() change them.
 */
#include "platform/grid/widgets/LongTextInBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace ombrix {

namespace {
// In numbers: a window of 4096, whole up to 8192, a margin of 1024. A fresh window can thus grow
// by 4096 characters before it is cut again.
constexpr qsizetype kWindow = LongTextInBox::kWindowChars;
// A text up to this long stays in the box whole.
constexpr qsizetype kWhole = 2 * kWindow;
// A key pressed this near an edge of the window, the text going on beyond it, moves the window.
constexpr qsizetype kMargin = kWindow / 4;
} // namespace

LongTextInBox::LongTextInBox(QLineEdit *box) : QObject(box), m_box(box)
{
    box->installEventFilter(this);
    // Whatever made the box long (a drop, the context menu's paste): a window again, once the box
    // has finished its change.
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (m_box->text().size() > kWhole)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Checked again because the call is queued: another place() may have shortened
                    // the box meanwhile. Nothing is announced, as the box has already sent
                    // textChanged for this change.
                    if (m_box->text().size() > kWhole)
                        place(text(), m_start + m_box->cursorPosition(), m_start + anchorPosition(), false);
                },
                Qt::QueuedConnection);
    });
}

QString LongTextInBox::text() const
{
    if (!windowed())
        return m_box->text();
    const QString box = m_box->text();
    QString whole;
    whole.reserve(m_start + box.size() + (m_source.size() - m_end));
    whole.append(QStringView(m_source).first(m_start));
    whole.append(box);
    whole.append(QStringView(m_source).sliced(m_end));
    return whole;
}

// The box's text counts in place of m_source from m_start to m_end, whatever its length now. With
// 20000 characters and the window at 7952 to 12048, three typed characters give 7952 + 4099 + 7952
// = 20003.
qsizetype LongTextInBox::size() const { return m_start + m_box->text().size() + (m_source.size() - m_end); }

// With no source and both bounds 0, windowed() is false, and text() and size() go by the box
// alone.
void LongTextInBox::dropAside()
{
    m_source = QString();
    m_start = m_end = 0;
}

void LongTextInBox::place(const QString &whole, qsizetype cursor, qsizetype anchor, bool announce)
{
    const qsizetype n = whole.size();
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    // Worked out before m_source and the bounds change, since size() and text() read them.
    // Comparing sizes first spares building the whole text when they differ.
    const bool changed = announce && (size() != n || text() != whole);
    qsizetype start = 0, length = n;
    if (n > kWhole) {
        length = kWindow;
        qsizetype lo = std::min(cursor, anchor), hi = std::max(cursor, anchor);
        if (hi - lo > kWindow)
            lo = hi = cursor; // the selection keeps what of it the window holds
        // Centres the caret or selection, within the text: of 20000 characters, a caret at 10000
        // gives 10000 - 2048 = 7952, and one at 20000 gives 17952, held to 15904 so that the
        // window stays full.
        start = std::clamp<qsizetype>(lo - (kWindow - (hi - lo)) / 2, 0, n - kWindow);
        anchor = std::clamp<qsizetype>(anchor, start, start + kWindow);
    }
    const QString window = whole.mid(start, length);
    // Set before the box's text, so that a textChanged handler that calls text() gets the new
    // whole.
    if (n > kWhole) {
        m_source = whole;
        m_start = start;
        m_end = start + length;
    } else {
        dropAside();
    }
    {
        std::optional<QSignalBlocker> hold;
        if (!announce)
            hold.emplace(m_box);
        // Two long texts may differ only outside the window. The box then has nothing to change
        // and would stay silent, so the signal is sent from here.
        if (m_box->text() != window)
            m_box->setText(window);
        else if (changed)
            emit m_box->textChanged(window);
    }
    // Done after setText, which leaves the caret at the end. The length is negative when the caret
    // stands before the anchor, which QLineEdit accepts.
    if (anchor == cursor)
        m_box->setCursorPosition(int(cursor - start));
    else
        m_box->setSelection(int(anchor - start), int(cursor - anchor));
}

void LongTextInBox::setText(const QString &text)
{
    m_allSelected = false;
    place(text, text.size(), text.size(), true);
}

qsizetype LongTextInBox::cursorPosition() const { return m_start + m_box->cursorPosition(); }

// Counted in the box, unlike cursorPosition(): callers add m_start. The anchor is whichever end of
// the selection the caret is not at.
qsizetype LongTextInBox::anchorPosition() const
{
    if (!m_box->hasSelectedText())
        return m_box->cursorPosition();
    const int s = m_box->selectionStart();
    return m_box->cursorPosition() == s ? s + m_box->selectionLength() : s;
}

void LongTextInBox::setCursorPosition(qsizetype position) { setSelection(position, 0); }

void LongTextInBox::setSelection(qsizetype start, qsizetype length)
{
    m_allSelected = false;
    const qsizetype n = size();
    const qsizetype anchor = std::clamp<qsizetype>(start, 0, n);
    const qsizetype cursor = std::clamp<qsizetype>(start + length, 0, n);
    const qsizetype boxEnd = m_start + m_box->text().size();
    // A range already in the box needs no new window, which keeps the box's undo.
    if (std::min(anchor, cursor) >= m_start && std::max(anchor, cursor) <= boxEnd) {
        if (anchor == cursor)
            m_box->setCursorPosition(int(cursor - m_start));
        else
            m_box->setSelection(int(anchor - m_start), int(cursor - anchor));
        return;
    }
    place(text(), cursor, anchor, false);
}

// Returns true when the paste was done here, and false to leave it to the box. With 4096
// characters in the box, 96 of them selected, a clip of 4192 makes exactly 8192 and goes to the
// box; one more character is handled here.
bool LongTextInBox::pasteLong()
{
    const QString clip = QGuiApplication::clipboard()->text();
    const QString box = m_box->text();
    qsizetype from = m_box->cursorPosition(), to = from;
    if (m_box->hasSelectedText()) {
        from = m_box->selectionStart();
        to = from + m_box->selectionLength();
    }
    if (m_box->isReadOnly() || box.size() - (to - from) + clip.size() <= kWhole)
        return false; // the box can take it
    const qsizetype at = m_start + from + clip.size();
    QString whole;
    whole.reserve(size() - (to - from) + clip.size());
    whole.append(QStringView(m_source).first(m_start));
    whole.append(QStringView(box).first(from));
    whole.append(clip);
    whole.append(QStringView(box).sliced(to));
    whole.append(QStringView(m_source).sliced(std::min(m_end, m_source.size())));
    place(whole, at, at, true);
    return true;
}

// Called for the first key after select all. True means the key is used up; false lets it go on,
// to pasteLong() or the box, which then replaces the selected window.
bool LongTextInBox::keyOnWholeSelection(const QKeyEvent *key)
{
    const QString box = m_box->text();
    if (!windowed() || box.isEmpty() || m_box->selectionLength() != box.size())
        return false;
    if (key->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(text());
        return true;
    }
    if (key->matches(QKeySequence::Cut)) {
        QGuiApplication::clipboard()->setText(text());
        place(QString(), 0, 0, true);
        return true;
    }
    // What replaces the selection replaces the whole text: the box's text is the whole one now.
    const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                       && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    // Without this, the text kept aside would survive around the replacement. A paste then finds
    // m_start at 0 and the whole box selected, so the clip becomes the whole text.
    if (key->matches(QKeySequence::Paste) || typed || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        dropAside();
    return false;
}

bool LongTextInBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return false; // a modifier pressed before its key (Ctrl before C) is not a key of its own
    default: break;
    }
    // The flag lasts for one key only, and is looked at before the paste test below so that the
    // text aside is dropped first.
    if (m_allSelected) {
        m_allSelected = false;
        if (keyOnWholeSelection(key))
            return true;
    }
    if (key->matches(QKeySequence::Paste))
        return pasteLong();
    if (!windowed())
        return false;
    if (key->matches(QKeySequence::SelectAll)) {
        // The box can select only its window; the flag carries the rest of the meaning to the next
        // key.
        m_box->selectAll();
        m_allSelected = true;
        return true;
    }
    if (key->matches(QKeySequence::MoveToStartOfLine) || key->matches(QKeySequence::MoveToStartOfDocument)) {
        place(text(), 0, 0, false);
        return true;
    }
    if (key->matches(QKeySequence::MoveToEndOfLine) || key->matches(QKeySequence::MoveToEndOfDocument)) {
        const qsizetype n = size();
        place(text(), n, n, false);
        return true;
    }
    // Moves the window first, then returns false so that the box acts on the key in the new one. A
    // caret at 1000 of a window starting at 7952 is inside the margin of 1024; at the very start
    // of the text, m_start is 0 and nothing moves.
    const qsizetype c = m_box->cursorPosition(), a = anchorPosition(), length = m_box->text().size();
    if ((m_start > 0 && std::min(c, a) < kMargin) || (m_end < m_source.size() && length - std::max(c, a) < kMargin))
        place(text(), m_start + c, m_start + a, false);
    return false;
}

} // namespace ombrix
