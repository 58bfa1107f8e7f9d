// What a screen reader is told of a WholeLineEdit: an editable text whose characters, caret,
// selection and edits are those of the whole text it holds, at their positions in it.
#include "platform/grid/widgets/WholeLineEdit.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace ombrix {

namespace {

// Keeps no text, caret or selection of its own: the answers are read from the box at each call, so
// they can't fall behind an edit. The interfaces count in int where the box counts in qsizetype,
// hence the casts on the way out.
class WholeLineEditAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit WholeLineEditAccessible(WholeLineEdit *w) : QAccessibleWidget(w, QAccessible::EditableText) {}

    // The cast holds because the constructor takes nothing but a WholeLineEdit.
    WholeLineEdit *box() const { return static_cast<WholeLineEdit *>(widget()); }

    // The result is a void pointer, so each cast to the interface must come first: with several
    // bases, their parts lie at different addresses in the object, and a plain `this` would be
    // read as the wrong one.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // Goes through replaceRange, not the box's setText, so that the user can undo what the
        // screen reader wrote.
        box()->replaceRange(0, box()->size(), text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.focusable = true;
        s.selectableText = true;
        return s;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The box has one selection at most, at index 0; another index, or no selection, gives the
        // empty range 0, 0.
        if (selectionIndex == 0 && box()->hasSelectedText()) {
            *startOffset = int(box()->selectionStart());
            *endOffset = int(box()->selectionEnd());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // With a single selection to hold, adding one replaces the one there.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // The caret is set where it already stands, so dropping the selection does not move it.
        if (selectionIndex == 0)
            box()->setCursorPosition(box()->cursorPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return int(box()->cursorPosition()); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // `from` is bounded first and then serves as the lower bound of `to`, so a reversed range
        // gives an empty text: in 10 characters, (7, 3) becomes 7 to 7.
        const qsizetype from = std::clamp<qsizetype>(startOffset, 0, box()->size());
        const qsizetype to = std::clamp<qsizetype>(endOffset, from, box()->size());
        return box()->text().mid(from, to - from);
    }
    int characterCount() const override { return int(box()->size()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = box()->characterRect(offset);
        // A null rectangle is returned as it is: mapped to the screen, it would pass for a real
        // place there.
        return r.isNull() ? QRect() : QRect(box()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = box()->mapFromGlobal(point);
        return box()->rect().contains(local) ? int(box()->positionAt(local)) : -1;
    }
    // Brings the start into view by moving the caret to it; the end index is not used.
    void scrollToSubstring(int startIndex, int) override { box()->setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    // The piece of text of the kind asked around an offset, found within the characters near it:
    // a word or a character never needs the whole text read.
    QString around(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const
    {
        // The reference keeps the returned string alive until the function ends, which `near`, a
        // view into it, needs.
        const QString &all = box()->text();
        const qsizetype n = all.size();
        *start = *end = -1;
        // An offset equal to the size is accepted: it is the caret after the last character.
        if (offset < 0 || offset > n)
            return QString();
        // The text is a single line, so these kinds all mean the whole of it.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary
            || type == QAccessible::NoBoundary) {
            *start = 0;
            *end = int(n);
            return all;
        }
        // No character stands at the end, so the last one is taken: in "abc", offset 3 becomes 2.
        // An empty text leaves both ends at -1.
        if (offset == n) {
            if (n == 0)
                return QString();
            offset = int(n) - 1;
        }
        // At offset 5000 of a long text, `near` covers 2952 to 7048, and the finder's positions
        // count from 2952. A piece reaching past these edges is cut there.
        constexpr qsizetype kNear = 2048;
        const qsizetype from = std::max<qsizetype>(0, offset - kNear), to = std::min(n, offset + kNear);
        const QStringView near = QStringView(all).sliced(from, to - from);
        const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                       : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                                           : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, near.data(), int(near.size()));
        finder.setPosition(int(offset - from));
        // An offset on a boundary starts its own piece. By words in "hello world", offset 8 gives
        // 6 to 11, "world", and offset 5 gives the space alone.
        qsizetype s = finder.isAtBoundary() ? offset - from : finder.toPreviousBoundary();
        finder.setPosition(int(offset - from));
        qsizetype e = finder.toNextBoundary();
        if (s < 0)
            s = 0;
        // The finder gives -1 when it finds no boundary; the edge of `near` then stands in.
        if (e < 0)
            e = near.size();
        *start = int(from + s);
        *end = int(from + e);
        return all.mid(*start, *end - *start);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        return around(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        int s = 0, e = 0;
        around(offset, type, &s, &e);
        // Covers the first piece (0) and an offset refused (-1). Otherwise the piece holding the
        // character before `s` is the answer: for offset 8 of "hello world", the space at 5.
        if (s <= 0) {
            *start = *end = -1;
            return QString();
        }
        return around(s - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *start, int *end) const override
    {
        int s = 0, e = 0;
        around(offset, type, &s, &e);
        // After a refused offset `e` is -1, which passes this test, and the second call refuses it
        // in turn.
        if (e >= box()->size()) {
            *start = *end = -1;
            return QString();
        }
        return around(e, type, start, end);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { box()->replaceRange(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override { box()->replaceRange(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        box()->replaceRange(startOffset, endOffset, text);
    }
};

// Qt asks with the class name its meta-object gives, namespace included. Null leaves the object to
// the other factories.
QAccessibleInterface *wholeLineEditFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ombrix::WholeLineEdit") && object && object->isWidgetType())
        if (auto *w = qobject_cast<WholeLineEdit *>(object))
            return new WholeLineEditAccessible(w);
    return nullptr;
}

} // namespace

void installWholeLineEditAccessible()
{
    // The initializer of a local static runs at the first call only, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(wholeLineEditFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace ombrix
