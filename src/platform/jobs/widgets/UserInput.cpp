/*
 * Sorts Qt events into user input, drag steps and window close requests, and traces a popup or
 * tooltip back to the window it belongs to.
 */
#include "platform/jobs/widgets/UserInput.h"

#include <QObject>
#include <QWidget>

namespace ombrix {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        // Drag steps count as input too; a mouse move or a DragLeave ends up false.
        return isDragInput(type);
    }
}

bool isDragInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool isCloseRequest(const QObject *watched, const QEvent *event)
{
    // `isWindowType()` is true for a QWindow, not a QWidget, so a Close event delivered to a
    // widget doesn't count.
    return event->type() == QEvent::Close && watched && watched->isWindowType();
}

const QWidget *inputWindow(const QWidget *w)
{
    // `w` must not be null. From a menu parented to a dialog's button, one step reaches the
    // dialog; a parentless popup is returned itself.
    const QWidget *window = w->window();
    for (int depth = 0; depth < 16 && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
                        && window->parentWidget();
         ++depth)
        window = window->parentWidget()->window();
    return window;
}

} // namespace ombrix
