// The one input hold: its filter of the application's events, the job's refusing hold and the
// window's keeping hold.
#include "platform/jobs/widgets/InputHold.h"

#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/jobs/widgets/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ombrix {

namespace {
// What a keeping hold keeps: the user's input (UserInput.h), and the mouse moves too. A move between
// a held press and its release (a drag over the grid's cells) has to come after that press, in its
// place: let through now, it would reach the grid before the button that it drags.
bool isHeldInput(QEvent::Type t) { return isUserInput(t) || t == QEvent::MouseMove; }

// A popup (a menu, a combo box's list, a completer's) belongs to the window it was opened from.
const QWidget *ownerOf(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if ((type == Qt::Popup || type == Qt::ToolTip) && window->parentWidget())
        return window->parentWidget()->window();
    return nullptr;
}

// Whether `window` is `modal` or one of the windows opened from it (its boxes, its popups).
bool opensFrom(const QWidget *window, const QWidget *modal)
{
    for (int depth = 0; window && depth < 32; ++depth) {
        if (window == modal)
            return true;
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    }
    return false;
}

QList<JobHold *> &jobHolds()
{
    static QList<JobHold *> holds;
    return holds;
}

QList<QPointer<InputHold>> &keepingHolds()
{
    static QList<QPointer<InputHold>> holds;
    return holds;
}

int &everywhereDepth()
{
    static int depth = 0;
    return depth;
}
} // namespace

// The one filter: made with the first hold, on the application while a hold lives.
class HoldFilter : public QObject {
public:
    static HoldFilter &the()
    {
        static HoldFilter *filter = new HoldFilter; // lives for the program (no QObject at exit)
        return *filter;
    }
    static bool installed() { return the().m_installed; }
    // A hold begins or ends: the filter is on the application while one lives.
    void holdsChanged()
    {
        const bool wanted = !jobHolds().isEmpty() || !keepingHolds().isEmpty();
        if (wanted == m_installed || !qApp)
            return;
        if (wanted)
            qApp->installEventFilter(this); // the last installed, so the first to see each event
        else
            qApp->removeEventFilter(this);
        m_installed = wanted;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static const QWidget *windowOf(QObject *watched);
    bool m_installed = false;
};

const QWidget *HoldFilter::windowOf(QObject *watched)
{
    if (watched->isWidgetType())
        return static_cast<QWidget *>(watched)->window();
    if (watched->isWindowType())
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == watched)
                return w;
    return nullptr;
}

bool HoldFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        // A window hidden when a job's hold started that the job itself brings on screen (a question
        // kept from one job to the next) is the job's: it takes its input. The job's own hidden
        // dialog comes back only once the hold has ended. A window the user restores from the task
        // bar (a show from the window system) stays held.
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && !ownerOf(w))
            for (JobHold *hold : std::as_const(jobHolds()))
                hold->shownByTheJob(w);
        return false;
    }
    if (t == QEvent::Quit && watched == qApp) {
        // Quitting now would close the windows under the job or the change: refused, as their own
        // close requests are.
        event->ignore();
        return true;
    }
    const bool closeRequest = isCloseRequest(watched, event);
    if (!closeRequest && !isHeldInput(t))
        return false;
    // Kept: a change under way in the input's window.
    for (const QPointer<InputHold> &hold : std::as_const(keepingHolds()))
        if (hold && hold->keep(watched, event, closeRequest))
            return true;
    // Refused: a job under way. A short job that keeps the input for after it (Everywhere) runs
    // inside this one: the windows' holds have kept what comes meanwhile.
    if ((!isUserInput(t) && !closeRequest) || jobHolds().isEmpty() || InputHold::keepingEverywhere())
        return false;
    // The program's own close() of a window is no input; a close request comes to its window.
    if (t == QEvent::Close && watched->isWidgetType())
        return false;
    const QWidget *window = windowOf(watched);
    if (!window || !JobHold::holds(window))
        return false;
    // Taken here, so that it goes no further (to a parent, or as a shortcut), except a close
    // request, whose refusal keeps the window, and a drag, refused so that its source keeps its data.
    if (closeRequest || isDragInput(t))
        event->ignore();
    else
        event->accept();
    return true;
}

// ---- A job's hold: refuses ----

JobHold::JobHold(const QWidget *own)
{
    // Every window there is, shown or hidden: a window hidden for the job (its own dialog) is the
    // job's, and must not start anything while it runs.
    const QWidget *ownWindow = own ? own->window() : nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<FrmWait *>(w) && w != ownWindow)
            m_refusing << w;
    jobHolds() << this;
    HoldFilter::the().holdsChanged();
}

JobHold::~JobHold()
{
    jobHolds().removeOne(this);
    HoldFilter::the().holdsChanged();
}

bool JobHold::active() { return !jobHolds().isEmpty(); }

bool JobHold::holds(const QWidget *w)
{
    if (!w)
        return false;
    for (const JobHold *hold : std::as_const(jobHolds()))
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

void JobHold::shownByTheJob(QWidget *window) { m_refusing.removeAll(QPointer<QWidget>(window)); }

// ---- A window's hold: keeps ----

InputHold::InputHold(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("inputHold"));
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
    if (m_depth > 0) {
        keepingHolds().removeAll(QPointer<InputHold>(this));
        keepingHolds().removeAll(QPointer<InputHold>());
        HoldFilter::the().holdsChanged();
    }
}

void InputHold::enter()
{
    if (m_depth++ == 0) {
        keepingHolds() << this;
        HoldFilter::the().holdsChanged();
    }
}

void InputHold::leave()
{
    if (--m_depth > 0)
        return;
    keepingHolds().removeAll(QPointer<InputHold>(this));
    HoldFilter::the().holdsChanged();
    release();
}

InputHold::Scope::Scope(InputHold &hold) : m_hold(&hold) { hold.enter(); }

InputHold::Scope::~Scope()
{
    if (m_hold)
        m_hold->leave();
}

InputHold::Everywhere::Everywhere()
{
    ++everywhereDepth();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || qobject_cast<FrmWait *>(w))
            continue;
        InputHold &hold = of(w);
        hold.enter();
        m_holds.emplace_back(&hold);
    }
}

InputHold::Everywhere::~Everywhere()
{
    // A window closed and gone meanwhile took its hold with it.
    for (auto it = m_holds.rbegin(); it != m_holds.rend(); ++it)
        if (InputHold *hold = *it)
            hold->leave();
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

bool InputHold::windowHeld(const QWidget *w) { return JobHold::holds(w) || holds(w); }

bool InputHold::blockedByModal(const QWidget *w)
{
    if (!w)
        return false;
    const QWidget *window = inputWindow(w);
    for (const QWidget *modal : QApplication::topLevelWidgets()) {
        if (modal == window || !modal->isVisible() || modal->windowModality() == Qt::NonModal)
            continue;
        if (opensFrom(window, modal))
            continue;
        if (modal->windowModality() == Qt::ApplicationModal || opensFrom(modal, window))
            return true;
    }
    return false;
}

bool InputHold::anyHold() { return !jobHolds().isEmpty() || !keepingHolds().isEmpty(); }

bool InputHold::filterInstalled() { return HoldFilter::installed(); }

bool InputHold::isOurs(QObject *watched) const
{
    if (!m_window)
        return false;
    if (watched == m_window->windowHandle())
        return true;
    return watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window;
}

bool InputHold::keep(QObject *watched, QEvent *event, bool closeRequest)
{
    if (m_depth == 0)
        return false;
    // A close request from the window system comes to the window; the program's own close() is
    // no input.
    if (closeRequest && (!m_window || watched != m_window->windowHandle()))
        return false;
    if ((!isHeldInput(event->type()) && !closeRequest) || !isOurs(watched) || QApplication::activeModalWidget())
        return false;
    const QEvent::Type t = event->type();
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
    if (closeRequest) {
        // Kept once, and answered "not closed" now: a caller that closes the windows until none is
        // left on screen (QApplication::closeAllWindows) would ask again and again.
        event->ignore();
        for (const Held &h : m_held)
            if (h.target == watched && h.event->type() == QEvent::Close)
                return true;
        m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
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
