// The one input hold: its filter of the application's events, the job's refusing hold and the
// window's keeping hold.
#include "platform/jobs/widgets/InputHold.h"

#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/jobs/widgets/UserInput.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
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

std::vector<std::pair<QPointer<QObject>, std::function<void()>>> &holdEndWatchers()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
    return watchers;
}

void holdEnded()
{
    auto &watchers = holdEndWatchers();
    std::erase_if(watchers, [](const auto &w) { return w.first.isNull(); });
    const auto now = watchers; // a watcher may add another
    for (const auto &[context, then] : now)
        if (context)
            then();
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
    // The window an input event goes to: the widget's window, or the widget window of a native one.
    static const QWidget *windowOf(QObject *watched);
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
    holdEnded();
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
    if (m_depth > 0 || m_commandDepth > 0) {
        keepingHolds().removeAll(QPointer<InputHold>(this));
        keepingHolds().removeAll(QPointer<InputHold>());
        HoldFilter::the().holdsChanged();
        holdEnded();
    }
}

void InputHold::joinHolds()
{
    keepingHolds() << this;
    HoldFilter::the().holdsChanged();
}

void InputHold::quitHolds()
{
    keepingHolds().removeAll(QPointer<InputHold>(this));
    HoldFilter::the().holdsChanged();
}

void InputHold::enter()
{
    if (m_depth++ == 0 && m_commandDepth == 0)
        joinHolds();
}

void InputHold::leave()
{
    // A command's turn that goes on keeps what came meanwhile for the window it brings.
    if (--m_depth > 0 || m_commandDepth > 0)
        return;
    quitHolds();
    release();
    holdEnded();
}

void InputHold::enterCommand()
{
    if (m_commandDepth++ > 0)
        return;
    m_refusedForJob = false;
    if (m_depth == 0)
        joinHolds();
}

void InputHold::leaveCommand(QWidget *to, bool giveBack)
{
    if (--m_commandDepth > 0)
        return;
    // A change under way in the window gives back what it kept itself, at its end.
    if (m_depth > 0)
        return;
    quitHolds();
    std::vector<Held> held;
    held.swap(m_held);
    QWindow *into = to ? to->windowHandle() : nullptr;
    if (into) {
        // The keys alone: a click or a wheel turn was aimed at a place of the window they were made in.
        for (Held &h : held)
            if (h.target && (h.event->type() == QEvent::KeyPress || h.event->type() == QEvent::KeyRelease))
                QCoreApplication::postEvent(into, h.event.release(), Qt::HighEventPriority);
    } else if (giveBack && !m_refusedForJob) {
        for (Held &h : held)
            if (h.target)
                QCoreApplication::postEvent(h.target, h.event.release(), Qt::HighEventPriority);
    }
    holdEnded();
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

InputHold::OnScreen::OnScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (!w->isVisible() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || qobject_cast<FrmWait *>(w))
            continue;
        InputHold &hold = of(w);
        hold.enter();
        m_holds.emplace_back(&hold);
    }
}

InputHold::OnScreen::~OnScreen()
{
    for (auto it = m_holds.rbegin(); it != m_holds.rend(); ++it)
        if (InputHold *hold = *it)
            hold->leave();
}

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

void InputHold::onHoldEnded(QObject *context, std::function<void()> then)
{
    holdEndWatchers().emplace_back(context, std::move(then));
}

bool InputHold::isOurs(QObject *watched) const
{
    if (!m_window)
        return false;
    if (watched == m_window->windowHandle())
        return true;
    // A popup's input (a menu, a combo box's list) is the input of the window it was opened from.
    const QWidget *window = HoldFilter::windowOf(watched);
    return window && inputWindow(window) == m_window;
}

bool InputHold::keep(QObject *watched, QEvent *event, bool closeRequest)
{
    if (m_depth == 0 && m_commandDepth == 0)
        return false;
    // A close request from the window system comes to the window; the program's own close() is
    // no input.
    if (closeRequest && (!m_window || watched != m_window->windowHandle()))
        return false;
    if ((!isHeldInput(event->type()) && !closeRequest) || !isOurs(watched))
        return false;
    // A window that a modal window stands over keeps nothing: its input is the modal window's
    // refusal, not a key for later. The modal window itself keeps its own. A command's turn keeps
    // on under the modal window the command brought, whose keys they are.
    if (m_depth == 0) {
        // A job the command started refuses the window's input: nothing is kept for after it.
        if (JobHold::holds(m_window)) {
            m_refusedForJob = true;
            return false;
        }
    } else if (blockedByModal(m_window)) {
        return false;
    }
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

// ---- A command's turn: keeps until the command's window has come ----

// Follows a command's turn: the first window of the program that shows meanwhile (a dialog, a box,
// a window of its own; neither a popup nor the progress window) is the command's; once it is
// active, the keys kept go to it.
class CommandWatch : public QObject {
public:
    explicit CommandWatch(QWidget *window) : m_window(window), m_hold(&InputHold::of(window))
    {
        m_hold->enterCommand();
        qApp->installEventFilter(this);
        m_bound.setSingleShot(true);
        connect(&m_bound, &QTimer::timeout, this, [this] { finish(m_came && m_came->isVisible() ? m_came.data() : nullptr, false); });
    }
    ~CommandWatch() override { finish(nullptr, false); }

    void commandReturned()
    {
        m_returned = true;
        if (m_done) {
            deleteLater();
            return;
        }
        if (!m_sawWindow)
            finish(nullptr, true);
        else if (!m_came || !m_came->isVisible())
            finish(nullptr, false); // it came and went without being active
        // else shown and not active yet: it comes, or the bound started as it showed passes
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done)
            return false;
        if (keepForCame(watched, event))
            return true;
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!m_sawWindow && isCommandsWindow(w)) {
                m_sawWindow = true;
                m_came = w;
                if (w->property(InputHold::kBoxProperty).toBool())
                    finish(nullptr, false);
                else if (w->isActiveWindow())
                    handOverOnceSettled();
                else
                    m_bound.start(kBoundMs); // it comes, or the bound passes
            }
            break;
        case QEvent::WindowActivate:
            if (m_sawWindow && w == m_came)
                handOverOnceSettled();
            break;
        case QEvent::Hide:
            if (m_sawWindow && w == m_came && m_returned)
                finish(nullptr, false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window may stay shown without the activation (a window manager that refuses it): the keys are
    // handed to it anyway after this long.
    static constexpr int kBoundMs = 1500;

    // A key typed into the command's window before what was kept has been handed to it comes after
    // that, in its place.
    bool keepForCame(QObject *watched, QEvent *event)
    {
        const QEvent::Type t = event->type();
        if (!m_came || (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride))
            return false;
        // Keys as the window system brings them come to the window's native handle; a key the
        // program sends a control itself is no typing.
        if (watched != static_cast<QObject *>(m_came->windowHandle()))
            return false;
        if (t != QEvent::ShortcutOverride)
            m_late.emplace_back(static_cast<QKeyEvent *>(event)->clone());
        event->accept();
        return true;
    }
    bool isCommandsWindow(const QWidget *w) const
    {
        if (!w->isWindow() || w == m_window)
            return false;
        const Qt::WindowType type = w->windowType();
        return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && !qobject_cast<const FrmWait *>(w);
    }
    // The window settles its first focus as it becomes active: the keys go there after that.
    void handOverOnceSettled()
    {
        if (m_handing)
            return;
        m_handing = true;
        QMetaObject::invokeMethod(
            this, [this] { finish(m_came && m_came->isVisible() ? m_came.data() : nullptr, false); }, Qt::QueuedConnection);
    }
    void finish(QWidget *to, bool giveBack)
    {
        if (m_done)
            return;
        m_done = true;
        m_bound.stop();
        qApp->removeEventFilter(this);
        if (m_hold)
            m_hold->leaveCommand(to, giveBack);
        std::vector<std::unique_ptr<QKeyEvent>> late;
        late.swap(m_late);
        if (to && to->windowHandle())
            for (auto &key : late)
                QCoreApplication::postEvent(to->windowHandle(), key.release(), Qt::HighEventPriority);
        if (m_returned)
            deleteLater();
    }

    QPointer<QWidget> m_window;
    QPointer<InputHold> m_hold;
    QPointer<QWidget> m_came;
    std::vector<std::unique_ptr<QKeyEvent>> m_late; // keys that came to the command's window meanwhile
    QTimer m_bound;
    bool m_sawWindow = false;
    bool m_returned = false;
    bool m_handing = false;
    bool m_done = false;
};

InputHold::ForCommand::ForCommand(QWidget *window)
{
    if (window && qApp)
        m_watch = new CommandWatch(window);
}

InputHold::ForCommand::~ForCommand()
{
    if (auto *watch = static_cast<CommandWatch *>(m_watch.data()))
        watch->commandReturned();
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
