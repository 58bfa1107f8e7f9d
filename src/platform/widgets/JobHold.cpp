#include "platform/widgets/JobHold.h"

#include "platform/widgets/FrmWait.h"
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
} // namespace

JobHold::JobHold()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<FrmWait *>(w))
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
    const QWidget *window = w ? w->window() : nullptr;
    for (const JobHold *hold : liveHolds())
        if (window && hold->refuses(window))
            return true;
    return false;
}

bool JobHold::refuses(const QWidget *w) const
{
    for (const QPointer<QWidget> &r : m_refusing)
        if (r == w)
            return true;
    return false;
}

bool JobHold::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    const bool closeRequest = isCloseRequest(watched, event);
    if (!isUserInput(t) && !closeRequest)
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
    // Taken here, so that it goes no further (to a parent, or as a shortcut), except a close
    // request, whose refusal keeps the window, and a drag, refused so that its source keeps its data.
    if (closeRequest || isDragInput(t))
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace ombrix
