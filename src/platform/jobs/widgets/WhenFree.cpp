#include "platform/jobs/widgets/WhenFree.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/InputHold.h"
#include "platform/jobs/widgets/JobHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace ombrix {

namespace {
// One wait: lives until it has run its work, or with its context.
class FreeWait : public QObject {
public:
    FreeWait(QWidget *window, QObject *context, std::function<void()> then)
        : QObject(context), m_window(window), m_then(std::move(then))
    {
        InputHold::onHoldEnded(this, [this] { lookAgainSoon(); });
        lookAgainSoon();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched == m_blocker)
            lookAgainSoon();
        return false;
    }

private:
    // Looked at again once the event under way is over: a window hidden is still the modal one, and
    // a hold ending is still in its destructor.
    void lookAgainSoon()
    {
        if (m_lookQueued)
            return;
        m_lookQueued = true;
        QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
    }

    void look()
    {
        m_lookQueued = false;
        if (m_window.isNull() && m_hadWindow) {
            deleteLater(); // the window went: nothing to do for it
            return;
        }
        QWidget *blocker = QApplication::activeModalWidget();
        if (!blocker)
            blocker = QApplication::activePopupWidget();
        if (blocker != m_blocker) {
            if (m_blocker)
                m_blocker->removeEventFilter(this);
            disconnect(m_blockerGone);
            m_blocker = blocker;
            if (blocker) {
                blocker->installEventFilter(this);
                // A window destroyed without being hidden first ends what it stood in the way of too.
                m_blockerGone = connect(blocker, &QObject::destroyed, this, [this] { lookAgainSoon(); });
            }
        }
        // A hold or a turn ends through `onHoldEnded`: nothing more to watch for it.
        if (!userFree(m_window))
            return;
        if (m_blocker)
            m_blocker->removeEventFilter(this);
        const std::function<void()> then = std::exchange(m_then, {});
        deleteLater();
        if (then)
            then();
    }

    QPointer<QWidget> m_window;
    bool m_hadWindow = !m_window.isNull();
    QPointer<QWidget> m_blocker;
    QMetaObject::Connection m_blockerGone;
    std::function<void()> m_then;
    bool m_lookQueued = false;
};
} // namespace

bool userFree(const QWidget *window)
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    if (JobHold::active() || ProgramJob::busy())
        return false;
    return !window || !InputHold::holds(window);
}

void whenUserFree(QWidget *window, QObject *context, std::function<void()> then)
{
    new FreeWait(window, context, std::move(then));
}

} // namespace ombrix
