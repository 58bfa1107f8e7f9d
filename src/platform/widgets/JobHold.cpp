#include "platform/widgets/JobHold.h"

#include "platform/widgets/FrmWait.h"
#include "platform/widgets/InputHold.h"
#include "platform/widgets/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace ombrix {

namespace {
QList<const JobHold *> &liveHolds()
{
    static QList<const JobHold *> holds;
    return holds;
}

// A popup (a menu, a combo box's list, a completer's) belongs to the window it was opened from.
const QWidget *ownerOf(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if ((type == Qt::Popup || type == Qt::ToolTip) && window->parentWidget())
        return window->parentWidget()->window();
    return nullptr;
}
} // namespace

JobHold::JobHold()
{
    // Every window there is, shown or hidden: a window hidden for the job (its own dialog) is the
    // job's, and must not start anything while it runs.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<FrmWait *>(w))
            m_refusing << w;
    qApp->installEventFilter(this);
    liveHolds() << this;
}

JobHold::~JobHold()
{
    liveHolds().removeOne(this);
    if (qApp)
        qApp->removeEventFilter(this);
}

bool JobHold::active() { return !liveHolds().isEmpty(); }

bool JobHold::holds(const QWidget *w)
{
    if (!w)
        return false;
    for (const JobHold *hold : liveHolds())
        if (hold->refuses(w))
            return true;
    return false;
}

bool JobHold::refuses(const QWidget *w) const { return w && refusesWindow(w->window()); }

bool JobHold::refusesWindow(const QWidget *window) const
{
    for (int depth = 0; window && depth < 16; ++depth) {
        for (const QPointer<QWidget> &r : m_refusing)
            if (r == window)
                return true;
        window = ownerOf(window);
    }
    return false;
}

bool JobHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        // A window hidden when the hold started that the job itself brings on screen (a question
        // kept from one job to the next) is the job's: it takes its input. The job's own hidden
        // dialog comes back only once the hold has ended. A window the user restores from the task
        // bar (a show from the window system) stays held.
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && !ownerOf(w))
            m_refusing.removeAll(QPointer<QWidget>(w));
        return QObject::eventFilter(watched, event);
    }
    const bool closeRequest = isCloseRequest(watched, event);
    // A short job that keeps the input for after it (InputHold::Everywhere) runs inside this one:
    // the windows' holds keep what comes meanwhile.
    if ((!isUserInput(t) && !closeRequest) || InputHold::keepingEverywhere())
        return QObject::eventFilter(watched, event);
    const QWidget *window = nullptr;
    if (watched->isWidgetType()) {
        // The program's own close() of a window is no input; a close request comes to its window.
        if (t == QEvent::Close)
            return QObject::eventFilter(watched, event);
        window = static_cast<QWidget *>(watched)->window();
    } else if (watched->isWindowType()) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == watched)
                window = w;
    }
    if (!window || !refusesWindow(window))
        return QObject::eventFilter(watched, event);
    // Taken here, so that it goes no further (to a parent, or as a shortcut), except a close
    // request, whose refusal keeps the window, and a drag, refused so that its source keeps its data.
    if (closeRequest || isDragInput(t))
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace ombrix
