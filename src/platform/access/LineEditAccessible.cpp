/*
 * Answers assistive technologies for a line box by reading the live widget each time and falling
 * back on Qt's own widget interface where nothing special applies. The install function registers
 * a factory with QAccessible, which Qt calls when it needs an interface for an object, and the
 * factory builds one per accepted box. Queries by offset first turn special offsets into real
 * ones, then use Qt's boundary search. Changes of the text meet in one setter, which checks that
 * the box can be edited and that its validator accepts the result.
 */
#include "platform/access/LineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

namespace ombrix {

namespace {

// Keeps no copy of text, caret or selection, so nothing here has to be brought in step when the
// box changes.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText)
    {
        // Qt reports an object connected to one of these signals as related to the box, so the
        // strings must match the signal signatures exactly.
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: each base has its own address inside the object, and the caller turns
        // the void pointer straight back into that base. A plain `this` would point to the wrong
        // one.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The value is the text (stars for a password, nothing when nothing shows); a box with no
    // description is described by its placeholder.
    QString text(QAccessible::Text t) const override
    {
        QString s;
        if (t == QAccessible::Value) {
            if (box()->echoMode() == QLineEdit::Normal)
                s = box()->text();
            else if (box()->echoMode() != QLineEdit::NoEcho)
                s = QString(box()->text().size(), QLatin1Char('*'));
        }
        // Name, help and the like come from the base, and so does a value that came out empty
        // above.
        if (s.isEmpty())
            s = QAccessibleWidget::text(t);
        // Reached only when the base had no description either, so a description set on the widget
        // wins over the placeholder.
        if (s.isEmpty() && t == QAccessible::Description)
            s = box()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!editable())
            return;
        // A copy, because a validator may rewrite the text it is given; the rewritten text is what
        // the box gets. An Intermediate result is refused too: with a range of 10 to 99, "5"
        // leaves the box unchanged.
        QString value = text;
        int pos = 0;
        if (box()->validator() && box()->validator()->validate(value, pos) != QValidator::Acceptable)
            return;
        box()->setText(value);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true; // a read-only box too, told read-only besides
        s.readOnly = box()->isReadOnly();
        if (box()->echoMode() != QLineEdit::Normal)
            s.passwordEdit = true;
        s.selectableText = true;
        return s;
    }

    // Text.
    QString text(int start, int end) const override
    {
        if (start > end || box()->echoMode() != QLineEdit::Normal)
            return {};
        // `end` is exclusive: 1 to 3 of "Lyon" gives "yo".
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // A line box has at most one selection, so 0 is the only index that means anything; others
        // read as the empty range 0 to 0.
        if (index != 0)
            return;
        *start = box()->selectionStart();
        *end = *start + int(box()->selectedText().size());
    }
    // With room for one selection only, adding one replaces the one there was.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            box()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            box()->setSelection(start, end - start);
    }
    // One run over the whole text, with no attributes.
    QString attributes(int offset, int *start, int *end) const override
    {
        // In "Lyon", offset 2 gives the run 0 to 4, while offset 4, past the last character, gives
        // the empty run 4 to 4.
        const int count = characterCount();
        if (offset >= 0 && offset < count) {
            *start = 0;
            *end = count;
        } else {
            *start = *end = offset;
        }
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!readable(start, end))
            return {};
        return QAccessibleTextInterface::textBeforeOffset(caretOr(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!readable(start, end))
            return {};
        return QAccessibleTextInterface::textAfterOffset(caretOr(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (!readable(start, end))
            return {};
        // The caret is resolved before the end test below, so that a caret standing at the end is
        // caught by it: in "Lyon", -2 becomes 4, then 3, and the word found is "Lyon". Character
        // boundaries keep the end offset, and an empty text has no last character to step back to.
        offset = caretOr(offset);
        // At the end of the text (-1 says the end too), the word or sentence is the one that ends there.
        const int count = characterCount();
        if ((offset == count || offset == -1) && count > 0
            && (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary))
            offset = count - 1;
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
    // The character's box on the screen, measured from the caret's.
    QRect characterRect(int offset) const override
    {
        // Empty for a hidden text or an offset past the end, and then there is no rectangle.
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return {};
        const QFontMetrics fm(box()->font());
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int at = box()->cursorPosition();
        const QString all = box()->text();
        // Starting from the caret's place in the widget takes in any sideways scrolling. With the
        // caret at 2 in "Lyon", offset 3 lies the width of "o" to its right, offset 0 the width of
        // "Ly" to its left.
        const int x = offset >= at ? caret.x() + fm.horizontalAdvance(all.mid(at, offset - at))
                                   : caret.x() - fm.horizontalAdvance(all.mid(offset, at - offset));
        return {box()->mapToGlobal(QPoint(x, caret.y())), QSize(fm.horizontalAdvance(ch), fm.height())};
    }
    int offsetAtPoint(const QPoint &point) const override { return box()->cursorPositionAt(box()->mapFromGlobal(point)); }
    void scrollToSubstring(int start, int end) override
    {
        box()->setCursorPosition(end);
        // The start comes last because the box keeps its caret in view: the caret rests there, and
        // the beginning of the passage is what shows.
        box()->setCursorPosition(start);
    }

    // Editable text: the whole new text goes through the box's validator, as typing would.
    void deleteText(int start, int end) override { edit(start, end, QString()); }
    void insertText(int offset, const QString &text) override { edit(offset, offset, text); }
    void replaceText(int start, int end, const QString &text) override { edit(start, end, text); }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }
    // An assistive technology edits a box only where the keyboard could: not a read-only or disabled
    // box (a window that a job holds offers no edit at all: HeldAccessible).
    bool editable() const { return !box()->isReadOnly() && box()->isEnabled(); }
    void edit(int start, int end, const QString &text)
    {
        const QString old = box()->text();
        if (!editable() || start < 0 || end < start || start > old.size())
            return;
        // An end past the text is cut to its length: 2 to 10 in "Lyon" replaces "on". A start
        // equal to the length appends. The result goes to the setter whole, so a piece the
        // validator rejects leaves the old text untouched.
        setText(QAccessible::Value, QString(old).replace(start, qMin(end, int(old.size())) - start, text));
    }
    int caretOr(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    // A hidden text (a password) gives no pieces.
    bool readable(int *start, int *end) const
    {
        // Must be asked before any boundary search; on refusal both ends are set to -1, so the
        // caller never reads them unset.
        if (box()->echoMode() == QLineEdit::Normal)
            return true;
        *start = *end = -1;
        return false;
    }
};

} // namespace

QAccessibleInterface *lineEditAccessible(const QString &className, QObject *object)
{
    // Qt tries an object's own class name first, then those of its base classes, so a class
    // derived from QLineEdit still arrives here under this name. Returning null lets the search go
    // on.
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto *box = qobject_cast<QLineEdit *>(object);
    if (!box || box->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    // QAccessible takes ownership of the interface once it registers it.
    return new LineEditAccessible(box);
}

void installLineEditAccessible()
{
    // The static's initializer runs once, at the first call; the comma expression only gives it a
    // value to hold.
    static const bool installed = (QAccessible::installFactory(lineEditAccessible), true);
    Q_UNUSED(installed);
}

} // namespace ombrix
