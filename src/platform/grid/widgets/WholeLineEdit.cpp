/*
 * A one-line text box that lays out just the slice of its text that can fit the width, starting at
 * m_first. m_line holds the text, caret, anchor and undo history; m_first is the scroll position.
 * Input handlers change m_line and then call moved() for caret and selection changes or edited()
 * for text changes, which bring the caret into view, repaint, inform accessibility and emit the
 * signals. Callers of moved() must read the caret and anchor before the change. Layout positions
 * count from m_first, so they are shifted on the way in and out.
 */
#include "platform/grid/widgets/WholeLineEdit.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace ombrix {

namespace {
constexpr int kMargin = 2; // pixels between the box's left edge and its text
} // namespace

WholeLineEdit::WholeLineEdit(QWidget *parent) : QWidget(parent)
{
    installWholeLineEditAccessible();
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute the input method does not deliver composed text to a custom widget.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    // The background is filled with the Base colour before paintEvent(), which draws only text,
    // selection and caret.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QSize WholeLineEdit::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.averageCharWidth() * 17, fm.height() + 2 * kMargin};
}

// A box 200 pixels wide gets at most 200 / 2 + 16 = 116 characters, fewer near the end of the
// line.
qsizetype WholeLineEdit::shownLength(qsizetype from) const
{
    // The narrowest characters are a few pixels wide: twice the width in characters is more than
    // the box shows, and a few hundred at most are laid out.
    return std::min<qsizetype>(m_line.size() - from, width() / 2 + 16);
}

void WholeLineEdit::layoutShown(QTextLayout &layout) const
{
    layout.setText(m_line.text().mid(m_first, shownLength(m_first)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than any box, so the slice stays on one line; the callers apply the real right
    // edge themselves.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
}

// Gives the last caret position inside the box. With 10 pixel characters and 95 pixels of room,
// the character under the edge starts at 90, so the result is m_first + 9 and the nine characters
// before it show whole.
qsizetype WholeLineEdit::lastShown() const
{
    QTextLayout layout;
    layoutShown(layout);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid())
        return m_first;
    const int room = width() - 2 * kMargin;
    int at = line.xToCursor(room, QTextLine::CursorOnCharacter);
    // A character that would be cut at the right edge is not shown whole.
    while (at > 0 && line.cursorToX(at) > room)
        --at;
    return m_first + at;
}

qsizetype WholeLineEdit::positionAt(const QPoint &point) const
{
    QTextLayout layout;
    layoutShown(layout);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid())
        return m_first;
    // The nearest gap between characters is taken, so a click on the right half of a character
    // lands after it.
    return m_first + line.xToCursor(point.x() - kMargin);
}

QRect WholeLineEdit::characterRect(qsizetype position) const
{
    // The position just after the slice is accepted, since the caret can stand at the end of the
    // text. Anything further out has no rectangle.
    if (position < m_first || position > m_first + shownLength(m_first))
        return QRect();
    QTextLayout layout;
    layoutShown(layout);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid())
        return QRect(kMargin, 0, 1, height());
    const int local = int(position - m_first);
    const qreal x0 = line.cursorToX(local);
    // nextChar() is used rather than position + 1 so that a character of several code units gets
    // its full width. At the end of the text both edges coincide and the width is raised to 1.
    const qreal x1 = line.cursorToX(int(m_line.nextChar(position) - m_first));
    return QRect(kMargin + int(x0), 0, std::max(1, int(x1 - x0)), height());
}

// Changes m_first only when the caret lies outside the visible part. It must run after any change
// to the caret, the text or the width.
void WholeLineEdit::showCaret()
{
    const qsizetype c = m_line.cursor();
    if (c < m_first) {
        // Going left past the edge: the caret comes in with a few characters before it.
        qsizetype f = c;
        // With m_first at 50 and the caret moved to 30, the view starts at 26 for characters of
        // one unit each. Near the start it stops at 0.
        for (int i = 0; i < 4 && f > 0; ++i)
            f = m_line.previousChar(f);
        m_first = f;
        return;
    }
    if (c <= lastShown())
        return;
    // Going right past the edge: the caret stands near the right edge, the text before it filling
    // the box.
    const qsizetype back = std::min<qsizetype>(c, width() / 2 + 16);
    QTextLayout layout(m_line.text().mid(c - back, back), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const qreal end = line.cursorToX(int(back));
    // Two pixels are held back so that the caret itself fits at the right edge.
    const qreal room = width() - 2 * kMargin - 2;
    int from = 0;
    // Drops characters from the left until the rest fits. With 116 characters of 10 pixels and 194
    // of room, `from` stops at 97 (1160 - 970 = 190); a caret at 500 then gives f = 500 - 116 + 97
    // = 481.
    while (from < back && end - line.cursorToX(from) > room)
        ++from;
    qsizetype f = c - back + from;
    // On a character's start, never inside a pair or before its accents.
    if (f > 0 && f < m_line.size() && m_line.previousChar(f + 1) != f)
        f = m_line.nextChar(m_line.previousChar(f + 1));
    // The forward step must not carry the view's start past the caret.
    m_first = std::min(f, c);
}

void WholeLineEdit::moved(qsizetype cursorBefore, qsizetype anchorBefore)
{
    showCaret();
    update();
    // The repaint comes before this test because a drag can scroll the view while the caret stays
    // put. The signal is for real changes only.
    if (m_line.cursor() == cursorBefore && m_line.anchor() == anchorBefore)
        return;
    if (QAccessible::isActive()) {
        // The old anchor is tested too, so that a selection that has just been cleared is also
        // announced.
        if (m_line.hasSelection() || cursorBefore != anchorBefore) {
            QAccessibleTextSelectionEvent sel(this, int(m_line.selectionStart()), int(m_line.selectionEnd()));
            sel.setCursorPosition(int(m_line.cursor()));
            QAccessible::updateAccessibility(&sel);
        } else {
            QAccessibleTextCursorEvent ev(this, int(m_line.cursor()));
            QAccessible::updateAccessibility(&ev);
        }
    }
    emit cursorPositionChanged();
}

// The unnamed arguments are ignored: what changed is read from m_line.lastChange(). The edit must
// therefore be done already, and callers do it in the last argument, which is evaluated before
// this body runs.
void WholeLineEdit::edited(qsizetype, const QString &, const QString &, bool changed)
{
    if (!changed)
        return;
    showCaret();
    update();
    if (QAccessible::isActive()) {
        const LineText::Change &c = m_line.lastChange();
        // Insertion, removal and replacement each have their own accessibility event; a
        // replacement is the case where both texts are non-empty.
        if (c.removed.isEmpty()) {
            QAccessibleTextInsertEvent ev(this, int(c.at), c.inserted);
            QAccessible::updateAccessibility(&ev);
        } else if (c.inserted.isEmpty()) {
            QAccessibleTextRemoveEvent ev(this, int(c.at), c.removed);
            QAccessible::updateAccessibility(&ev);
        } else {
            QAccessibleTextUpdateEvent ev(this, int(c.at), c.removed, c.inserted);
            QAccessible::updateAccessibility(&ev);
        }
        QAccessibleTextCursorEvent cursor(this, int(m_line.cursor()));
        QAccessible::updateAccessibility(&cursor);
    }
    emit textChanged(m_line.text());
    emit cursorPositionChanged();
}

void WholeLineEdit::setText(const QString &text)
{
    // Compared before the text is replaced; a difference in size settles it without comparing
    // characters.
    const bool changed = text.size() != m_line.size() || text != m_line.text();
    m_line.setText(text);
    m_first = 0;
    showCaret();
    update();
    // Setting the same text still resets the view to the start but emits nothing.
    // cursorPositionChanged is not emitted here in either case.
    if (changed) {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent ev(this, QString()); // the new text is read from the box
            QAccessible::updateAccessibility(&ev);
        }
        emit textChanged(m_line.text());
    }
}

void WholeLineEdit::setCursorPosition(qsizetype position)
{
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    m_line.moveTo(position);
    moved(c, a);
}

void WholeLineEdit::setSelection(qsizetype start, qsizetype length)
{
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    // The end is counted from the clamped start: in a line of 10, start -3 with length 5 selects 0
    // to 5, and start 8 with length 5 selects 8 to 10. A negative length puts the end before the
    // start.
    start = std::clamp<qsizetype>(start, 0, m_line.size());
    m_line.setSelection(start, std::clamp<qsizetype>(start + length, 0, m_line.size()));
    moved(c, a);
}

void WholeLineEdit::selectAll()
{
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    m_line.selectAll();
    moved(c, a);
}

void WholeLineEdit::replaceRange(qsizetype from, qsizetype to, const QString &text)
{
    edited(from, {}, text, m_line.replace(from, to, text));
}

void WholeLineEdit::copy() const
{
    // Without a selection the clipboard keeps what it holds.
    if (m_line.hasSelection())
        QGuiApplication::clipboard()->setText(m_line.selectedText());
}

void WholeLineEdit::cut()
{
    if (!m_line.hasSelection())
        return;
    copy();
    deleteSelection();
}

void WholeLineEdit::paste()
{
    const QString clip = QGuiApplication::clipboard()->text();
    if (clip.isEmpty() && !m_line.hasSelection())
        return;
    edited(0, {}, clip, m_line.insert(clip));
}

void WholeLineEdit::undo() { edited(0, {}, {}, m_line.undo()); }
void WholeLineEdit::redo() { edited(0, {}, {}, m_line.redo()); }
// The Delete key calls del() as well; here the test keeps the command from running it without a
// selection.
void WholeLineEdit::deleteSelection() { edited(0, {}, {}, m_line.hasSelection() && m_line.del()); }

// Each entry is enabled or not from the state at this moment, so a menu has to be built for each
// use and not kept.
QMenu *WholeLineEdit::createContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("contextMenu"));
    const auto add = [&](const QString &text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *a = menu->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        a->setShortcut(key);
        a->setEnabled(enabled);
        return a;
    };
    add(QStringLiteral("&Annuler"), QKeySequence::Undo, m_line.canUndo(), [this] { undo(); });
    add(QStringLiteral("&Rétablir"), QKeySequence::Redo, m_line.canRedo(), [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("Co&uper"), QKeySequence::Cut, m_line.hasSelection(), [this] { cut(); });
    add(QStringLiteral("&Copier"), QKeySequence::Copy, m_line.hasSelection(), [this] { copy(); });
    add(QStringLiteral("C&oller"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add(QStringLiteral("Supprimer"), QKeySequence::Delete, m_line.hasSelection(), [this] { deleteSelection(); });
    menu->addSeparator();
    add(QStringLiteral("Tout sélectionner"), QKeySequence::SelectAll, m_line.size() > 0, [this] { selectAll(); });
    return menu;
}

// Returns false for a key that moves nothing, which keyPressEvent() then offers to keyEdit(). Keys
// are matched as the platform's standard sequences, so the actual combinations depend on the
// system.
bool WholeLineEdit::keyMove(QKeyEvent *e)
{
    using K = QKeySequence;
    // In the calls below, the first argument gives the direction or the end to go to, and the
    // second is true for the keys that extend the selection.
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    if (e == K::SelectAll)
        m_line.selectAll();
    else if (e == K::MoveToNextChar)
        m_line.moveChar(1, false);
    else if (e == K::MoveToPreviousChar)
        m_line.moveChar(-1, false);
    else if (e == K::SelectNextChar)
        m_line.moveChar(1, true);
    else if (e == K::SelectPreviousChar)
        m_line.moveChar(-1, true);
    else if (e == K::MoveToNextWord)
        m_line.moveWord(1, false);
    else if (e == K::MoveToPreviousWord)
        m_line.moveWord(-1, false);
    else if (e == K::SelectNextWord)
        m_line.moveWord(1, true);
    else if (e == K::SelectPreviousWord)
        m_line.moveWord(-1, true);
    else if (e == K::MoveToStartOfLine || e == K::MoveToStartOfDocument || e == K::MoveToStartOfBlock)
        m_line.moveToEnd(false, false);
    else if (e == K::MoveToEndOfLine || e == K::MoveToEndOfDocument || e == K::MoveToEndOfBlock)
        m_line.moveToEnd(true, false);
    else if (e == K::SelectStartOfLine || e == K::SelectStartOfDocument || e == K::SelectStartOfBlock)
        m_line.moveToEnd(false, true);
    else if (e == K::SelectEndOfLine || e == K::SelectEndOfDocument || e == K::SelectEndOfBlock)
        m_line.moveToEnd(true, true);
    else if (e == K::Deselect)
        m_line.moveTo(m_line.cursor());
    else
        return false;
    moved(c, a);
    return true;
}

bool WholeLineEdit::keyEdit(QKeyEvent *e)
{
    using K = QKeySequence;
    // These five commands report their own changes through edited(), so they return here; going on
    // to the shared call at the end would report them twice.
    if (e == K::Copy) {
        copy();
        return true;
    }
    if (e == K::Cut) {
        cut();
        return true;
    }
    if (e == K::Paste) {
        paste();
        return true;
    }
    if (e == K::Undo) {
        undo();
        return true;
    }
    if (e == K::Redo) {
        redo();
        return true;
    }
    bool changed = false;
    // Word deletion is tested before the plain Delete and Backspace keys, so that its combinations
    // are not taken for a single-character deletion.
    if (e == K::DeleteStartOfWord)
        changed = m_line.deleteWordBack();
    else if (e == K::DeleteEndOfWord)
        changed = m_line.deleteWordForward();
    else if (e == K::Delete || e->key() == Qt::Key_Delete)
        changed = m_line.del();
    else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & Qt::ControlModifier))
        changed = m_line.backspace();
    else {
        const QString t = e->text();
        const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Enter, Tab and Esc carry text below 0x20. They are refused here, so the event is ignored
        // and goes on to the parent.
        if (t.isEmpty() || command || t.at(0).unicode() < 0x20 || t.at(0).unicode() == 0x7F)
            return false;
        changed = m_line.insert(t);
    }
    // A key that changed nothing, such as Backspace at the start of the text, emits no signal but
    // still counts as used.
    edited(0, {}, {}, changed);
    return true;
}

bool WholeLineEdit::event(QEvent *event)
{
    // The box's own keys reach it before the window's shortcuts (Ctrl+C copies the selection, not
    // the grid's cell), as a line edit's do.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(event);
        using K = QKeySequence;
        // This list must follow keyMove() and keyEdit(): a sequence handled there but absent here
        // can be taken by a window shortcut first.
        static const K::StandardKey own[] = {
            K::SelectAll, K::Copy, K::Cut, K::Paste, K::Undo, K::Redo, K::Delete, K::DeleteStartOfWord,
            K::DeleteEndOfWord, K::MoveToNextChar, K::MoveToPreviousChar, K::SelectNextChar, K::SelectPreviousChar,
            K::MoveToNextWord, K::MoveToPreviousWord, K::SelectNextWord, K::SelectPreviousWord, K::MoveToStartOfLine,
            K::MoveToEndOfLine, K::SelectStartOfLine, K::SelectEndOfLine, K::MoveToStartOfDocument,
            K::MoveToEndOfDocument, K::SelectStartOfDocument, K::SelectEndOfDocument, K::Deselect};
        const bool typed = !k->text().isEmpty() && k->text().at(0).unicode() >= 0x20
                           && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        if (typed || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Home
            || k->key() == Qt::Key_End
            || std::any_of(std::begin(own), std::end(own), [k](K::StandardKey s) { return k->matches(s); })) {
            // Accepting the override makes Qt deliver the key as an ordinary key press to this box
            // instead of firing the shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void WholeLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (keyMove(event) || keyEdit(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

void WholeLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    // With Shift the anchor stays and the selection stretches to the click; otherwise both go
    // there.
    m_line.moveTo(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    m_dragging = true;
    m_wordDrag = false;
    moved(c, a);
}

void WholeLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    // m_dragging is set by a press and cleared on loss of focus, so the event's button state must
    // also confirm that the button is still down.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    // Dragged past an edge, the view moves on across the text.
    const int x = int(event->position().x());
    // One character per mouse move. m_first has to change before positionAt(), which counts from
    // it.
    if (x < 0 && m_first > 0)
        m_first = m_line.previousChar(m_first);
    qsizetype at = positionAt(event->position().toPoint());
    // The target lies one character beyond the last one shown, so showCaret(), called by moved(),
    // scrolls the view right.
    if (x > width() && at >= lastShown())
        at = m_line.nextChar(lastShown());
    if (m_wordDrag) {
        // At the end of the text the last character is used instead, so that there is a word to
        // find; an empty line gives 0.
        const auto w = m_line.wordAround(std::min(at, std::max<qsizetype>(0, m_line.size() - 1)));
        // The double-clicked word stays selected whichever way the drag goes. With that word at 10
        // to 15 and the pointer on a word at 3 to 7, the selection runs from 15 back to 3.
        if (at < m_wordAnchorFrom)
            m_line.setSelection(m_wordAnchorTo, w.first);
        else
            m_line.setSelection(m_wordAnchorFrom, std::max(w.second, m_wordAnchorTo));
    } else {
        m_line.moveTo(at, true);
    }
    moved(c, a);
}

void WholeLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype c = m_line.cursor(), a = m_line.anchor();
    const auto w = m_line.wordAround(positionAt(event->position().toPoint()));
    m_line.setSelection(w.first, w.second);
    // Remembered as the fixed part of a word drag. Qt sends a double click in place of the second
    // press, so the drag has to be started here.
    m_wordAnchorFrom = w.first;
    m_wordAnchorTo = w.second;
    m_dragging = m_wordDrag = true;
    moved(c, a);
}

void WholeLineEdit::wheelEvent(QWheelEvent *event)
{
    // The wheel moves the view across the whole text, a few characters a notch; the caret stays.
    const QPoint d = event->angleDelta();
    const int delta = d.x() != 0 ? d.x() : d.y();
    // A turn of 120 gives 8 characters and 240 gives 16. The division is a whole one, so 60 gives
    // 0 and is raised to 1.
    const qsizetype step = std::max<qsizetype>(1, std::abs(delta) / 120 * 8);
    qsizetype first = m_first;
    for (qsizetype i = 0; i < step; ++i)
        first = delta > 0 ? m_line.previousChar(first) : m_line.nextChar(first);
    // showCaret() is not called, or the view would jump back to the caret; the next caret move or
    // edit brings it into sight again.
    m_first = std::min(first, m_line.size());
    update();
    event->accept();
}

void WholeLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void WholeLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0) {
            // The replacement start counts from the caret: with the caret at 10, start -3 and
            // length 3 select 7 to 10, and insert() then works on that selection.
            const qsizetype from = m_line.cursor() + event->replacementStart();
            m_line.setSelection(from, from + event->replacementLength());
        }
        edited(0, {}, {}, m_line.insert(event->commitString()));
    }
    event->accept();
}

QVariant WholeLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return characterRect(m_line.cursor());
    case Qt::ImFont: return font();
    // The input method is given only the slice as surrounding text, so caret and anchor are
    // counted from m_first. An anchor outside the slice is brought to its nearest end.
    case Qt::ImCursorPosition: return int(m_line.cursor() - m_first);
    case Qt::ImAnchorPosition: return int(std::clamp<qsizetype>(m_line.anchor() - m_first, 0, shownLength(m_first)));
    case Qt::ImSurroundingText: return m_line.text().mid(m_first, shownLength(m_first));
    case Qt::ImCurrentSelection: return m_line.selectedText().left(4096);
    case Qt::ImHints: return int(Qt::ImhNone);
    default: return QWidget::inputMethodQuery(query);
    }
}

void WholeLineEdit::focusInEvent(QFocusEvent *event)
{
    // The caret is drawn only with the focus, so gaining or losing it needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void WholeLineEdit::focusOutEvent(QFocusEvent *event)
{
    m_dragging = false;
    update();
    QWidget::focusOutEvent(event);
}

void WholeLineEdit::resizeEvent(QResizeEvent *event)
{
    // A narrower box may have left the caret beyond its right edge.
    showCaret();
    QWidget::resizeEvent(event);
}

void WholeLineEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QTextLayout layout;
    layoutShown(layout);
    const QTextLine line = layout.lineAt(0);
    const qreal y = line.isValid() ? (height() - line.height()) / 2 : 0;
    const QPointF at(kMargin, y);
    QList<QTextLayout::FormatRange> selections;
    const qsizetype shownEnd = m_first + shownLength(m_first);
    // Only a selection that overlaps the slice is drawn, cut to it: with m_first at 100, a
    // selection from 90 to 120 gives start 0 and length 20.
    if (m_line.hasSelection() && m_line.selectionEnd() > m_first && m_line.selectionStart() < shownEnd) {
        QTextLayout::FormatRange r;
        r.start = int(std::max(m_line.selectionStart(), m_first) - m_first);
        r.length = int(std::min(m_line.selectionEnd(), shownEnd) - m_first) - r.start;
        r.format.setBackground(palette().brush(QPalette::Highlight));
        r.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(r);
    }
    p.setPen(palette().color(QPalette::Text));
    layout.draw(&p, at, selections);
    // The wheel can scroll the caret out of the slice, where the layout has no position for it.
    if (hasFocus() && m_line.cursor() >= m_first && m_line.cursor() <= shownEnd)
        layout.drawCursor(&p, at, int(m_line.cursor() - m_first), 1);
}

} // namespace ombrix
