/*
 * Watches the application's events through one filter and swallows the key presses and
 * middle-button releases that would paste nothing into a multi-line text box. The filter
 * recognises the box and the gesture, then asks pasteHasContent() about the clipboard that gesture
 * reads. Returning true from the filter drops the event before the box sees it; any other event
 * passes on unchanged.
 */
#include "platform/boxes/widgets/PasteGuard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace ombrix {

namespace {

bool isTextBox(const QObject *o) { return qobject_cast<const QTextEdit *>(o) || qobject_cast<const QPlainTextEdit *>(o); }

bool isPasteKey(const QKeyEvent *e)
{
    // Masking out the keypad modifier lets Shift+Insert from the numeric keypad count as well.
    return e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Paste
           || (e->key() == Qt::Key_Insert && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier);
}

bool clipboardHasContent(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A missing clipboard counts as empty, so the paste is then refused.
    return clipboard && pasteHasContent(clipboard->mimeData(mode));
}

class PasteGuardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The key goes to the box itself (its page of text forwards nothing to it).
            if (isTextBox(watched) && isPasteKey(static_cast<QKeyEvent *>(event))
                && !clipboardHasContent(QClipboard::Clipboard))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            // A middle click pastes the mouse selection where the system keeps one; the click lands
            // on the box's page of text.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && watched->isWidgetType()) {
                QWidget *page = static_cast<QWidget *>(watched);
                // The receiver must be the viewport of its parent box, so a click on another child
                // widget is left alone.
                auto *box = qobject_cast<QAbstractScrollArea *>(page->parentWidget());
                if (box && box->viewport() == page && isTextBox(box) && QGuiApplication::clipboard()
                    && QGuiApplication::clipboard()->supportsSelection() && !clipboardHasContent(QClipboard::Selection))
                    return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

bool pasteHasContent(const QMimeData *data) { return data && !data->formats().isEmpty(); }

void installPasteGuard()
{
    // The QPointer turns null when the application deletes the guard, so a later application
    // object in the same process gets a new one.
    static QPointer<PasteGuardFilter> guard;
    if (guard || !qApp)
        return;
    guard = new PasteGuardFilter(qApp);
    qApp->installEventFilter(guard);
}

} // namespace ombrix
