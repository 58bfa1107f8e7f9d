#include "platform/widgets/HiddenWhile.h"

#include "platform/widgets/FrmWait.h"
#include "platform/widgets/KeyboardAccess.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace ombrix {

namespace {
// What a user does to a window: keys, the mouse, the wheel, a menu asked for, a drop, a close
// request from the window system.
bool isUserInput(QEvent::Type t)
{
    switch (t) {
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
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}
} // namespace

HiddenWhile::HiddenWhile(QWidget *window) : m_window(window)
{
    if (!window || !window->isVisible())
        return;
    m_focus = window->focusWidget();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && !qobject_cast<FrmWait *>(w))
            m_refusing << w;
    qApp->installEventFilter(this);
    window->QWidget::setVisible(false);
    m_stepped = true;
}

HiddenWhile::~HiddenWhile()
{
    if (!m_stepped)
        return;
    qApp->removeEventFilter(this);
    if (!m_window)
        return;
    KeyboardAccess::keepFocusAtNextShow(m_window);
    m_window->QWidget::setVisible(true);
    m_window->raise();
    m_window->activateWindow();
    if (m_focus && m_focus->isEnabled() && m_focus->isVisibleTo(m_window))
        m_focus->setFocus(Qt::OtherFocusReason);
}

bool HiddenWhile::refuses(const QWidget *w) const
{
    for (const QPointer<QWidget> &r : m_refusing)
        if (r == w)
            return true;
    return false;
}

bool HiddenWhile::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (!isUserInput(t))
        return QObject::eventFilter(watched, event);
    const QWidget *window = nullptr;
    if (watched->isWidgetType()) {
        // The program's own close() of a window is no input; a close request comes to its window.
        if (t == QEvent::Close)
            return QObject::eventFilter(watched, event);
        window = static_cast<QWidget *>(watched)->window();
    } else if (watched->isWindowType()) {
        for (const QPointer<QWidget> &r : m_refusing)
            if (r && r->windowHandle() == watched)
                window = r;
    }
    if (!window || !refuses(window))
        return QObject::eventFilter(watched, event);
    if (t == QEvent::Close)
        event->ignore(); // the window stays
    else if (t == QEvent::ShortcutOverride)
        event->accept(); // no shortcut is tried either
    return true;
}

} // namespace ombrix
