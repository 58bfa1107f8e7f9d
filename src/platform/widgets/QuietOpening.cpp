#include "platform/widgets/QuietOpening.h"

#include "platform/widgets/KeyboardAccess.h"

#include <QAccessible>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ombrix::KeyboardAccess {

namespace {

const char *const kOpened = "ombrixOpened"; // the window's opening was told: its later changes are

struct Quiet {
    QList<QPointer<QWidget>> opening; // the dialogs being opened
    int fills = 0;                    // the QuietFill scopes alive
    bool installed = false;
    QAccessible::UpdateHandler before = nullptr; // the handler in place before ours
};

Quiet &quiet()
{
    static Quiet q;
    return q;
}

bool isOpening(const QWidget *window)
{
    for (const QPointer<QWidget> &w : quiet().opening)
        if (w == window)
            return true;
    return false;
}

bool keptQuiet(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::ObjectDestroyed: // a screen reader must forget what goes
    case QAccessible::ObjectHide:
        return false;
    case QAccessible::TableModelChanged: // passed on, the toolkit would apply it to its records twice
        return true;
    default:
        break;
    }
    QObject *object = event->object();
    if (!object || !object->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(object);
    QWidget *window = w->window();
    if (isOpening(window))
        return !(w == window && event->type() == QAccessible::ObjectShow); // the window itself is told
    return quiet().fills > 0 && !window->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

void passOn(QAccessibleEvent *event);

void keepQuiet()
{
    Quiet &q = quiet();
    if (q.installed || !QAccessible::isActive())
        return;
    q.before = QAccessible::installUpdateHandler(passOn);
    q.installed = true;
}

void uninstallWhenDone()
{
    Quiet &q = quiet();
    q.opening.removeAll(nullptr);
    if (!q.installed || q.fills > 0 || !q.opening.isEmpty())
        return;
    QAccessible::installUpdateHandler(q.before);
    q.before = nullptr;
    q.installed = false;
}

// Every event while a quiet is kept: those kept quiet stop here, the others go on to what heard them
// before (the screen reader's bridge, or a test's recorder).
void passOn(QAccessibleEvent *event)
{
    if (keptQuiet(event))
        return;
    Quiet &q = quiet();
    QAccessible::installUpdateHandler(q.before);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOn);
}

bool isProgramDialog(const QWidget *w)
{
    return qobject_cast<const QDialog *>(w)
           && QString::fromLatin1(w->metaObject()->className()).startsWith(QLatin1String("ombrix::"));
}

void endOpening(QWidget *window, bool tellFocus)
{
    if (!window || !isOpening(window))
        return;
    quiet().opening.removeAll(window);
    window->setProperty(kOpened, true);
    uninstallWhenDone();
    // No focus came in time (a window that takes none, a slow window manager): the control that has
    // the focus now, if any, is told as the first thing of the window.
    QWidget *focus = window->focusWidget();
    if (tellFocus && focus && focus->hasFocus()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        tell(&focused);
    }
}

} // namespace

void quietWhileOpening(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return;
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show: {
        QWidget *window = w->window();
        if (event->spontaneous() || !isProgramDialog(window) || window->property(kOpened).toBool()
            || isOpening(window) || !QAccessible::isActive())
            return;
        quiet().opening << window;
        keepQuiet();
        QTimer::singleShot(kQuietMs, window, [window] { endOpening(window, true); });
        return;
    }
    case QEvent::FocusIn:
        if (isOpening(w->window()))
            endOpening(w->window(), false); // Qt tells this focus once the control has taken it
        return;
    case QEvent::Hide:
        if (w->isWindow() && !event->spontaneous()) {
            endOpening(w, false);
            w->setProperty(kOpened, false);
        }
        return;
    default:
        return;
    }
}

QuietFill::QuietFill()
{
    ++quiet().fills;
    keepQuiet();
}

QuietFill::~QuietFill()
{
    --quiet().fills;
    uninstallWhenDone();
}

} // namespace ombrix::KeyboardAccess
