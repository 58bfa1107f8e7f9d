#include "platform/widgets/InputHold.h"

#include "platform/widgets/FrmWait.h"
#include "platform/widgets/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ombrix {

namespace {
// What the hold keeps: the user's input (UserInput.h), and the mouse moves too. A move between a
// held press and its release (a drag over the grid's cells) has to come after that press, in its
// place: let through now, it would reach the grid before the button that it drags.
bool isHeldInput(QEvent::Type t) { return isUserInput(t) || t == QEvent::MouseMove; }
} // namespace

InputHold::InputHold(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("inputHold"));
    qApp->installEventFilter(this);
}

InputHold &InputHold::of(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *hold = qobject_cast<InputHold *>(child))
            return *hold;
    return *new InputHold(window);
}

InputHold::~InputHold()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

InputHold::Scope::Scope(InputHold &hold) : m_hold(hold) { ++m_hold.m_depth; }

InputHold::Scope::~Scope()
{
    if (--m_hold.m_depth == 0)
        m_hold.release();
}

namespace {
int &everywhereDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

InputHold::Everywhere::Everywhere()
{
    ++everywhereDepth();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || qobject_cast<FrmWait *>(w))
            continue;
        InputHold &hold = of(w);
        ++hold.m_depth;
        m_holds.emplace_back(&hold);
    }
}

InputHold::Everywhere::~Everywhere()
{
    // A window closed and gone meanwhile took its hold with it.
    for (auto it = m_holds.rbegin(); it != m_holds.rend(); ++it)
        if (InputHold *hold = *it; hold && --hold->m_depth == 0)
            hold->release();
    QApplication::restoreOverrideCursor();
    --everywhereDepth();
}

bool InputHold::keepingEverywhere() { return everywhereDepth() > 0; }

bool InputHold::holds(const QWidget *w)
{
    if (!w)
        return false;
    for (QObject *child : inputWindow(w)->children())
        if (auto *hold = qobject_cast<InputHold *>(child))
            return hold->holding();
    return false;
}

void InputHold::pump()
{
    if (!holding())
        QCoreApplication::processEvents();
}

bool InputHold::isOurs(QObject *watched) const
{
    if (!m_window)
        return false;
    if (watched == m_window->windowHandle())
        return true;
    return watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (m_depth == 0)
        return QObject::eventFilter(watched, event);
    const QEvent::Type t = event->type();
    // A close request from the window system comes to the window; the program's own close() is
    // no input.
    const bool closeRequest = isCloseRequest(watched, event) && m_window && watched == m_window->windowHandle();
    if ((!isHeldInput(t) && !closeRequest) || !isOurs(watched) || QApplication::activeModalWidget())
        return QObject::eventFilter(watched, event);
    if (isDragInput(t)) {
        // A drop cannot wait: its data goes with the drag. It is refused.
        event->ignore();
        return true;
    }
    if (t == QEvent::ShortcutOverride) {
        // The shortcut is not tried now: its key press comes to the window next and is held with
        // the rest; handed on later, it is tried as a shortcut then.
        event->accept();
        return true;
    }
    m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    event->accept();
    return true;
}

void InputHold::release()
{
    // Posted ahead of the events still waiting (high priority), in the order they came. A key
    // posted (not from the window system) is tried as a shortcut first when it reaches its control.
    std::vector<Held> held;
    held.swap(m_held);
    for (Held &h : held)
        if (h.target)
            QCoreApplication::postEvent(h.target, h.event.release(), Qt::HighEventPriority);
}

} // namespace ombrix
