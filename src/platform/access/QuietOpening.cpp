#include "platform/access/QuietOpening.h"

#include "platform/access/KeyboardAccess.h"
#include "platform/access/ScreenReaderOutlet.h"

#include <QAccessible>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ombrix::KeyboardAccess {

namespace {

const char *const kOpened = "ombrixOpened"; // the window's opening was told: its later changes are

struct Quiet {
    QList<QPointer<QWidget>> opening; // the dialogs being opened
    int fills = 0;                    // the QuietFill scopes alive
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

bool isProgramDialog(const QWidget *w) { return qobject_cast<const QDialog *>(w) && isProgramWindow(w); }

bool takesFocus(QWidget *window)
{
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *w : controls)
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            return true;
    return false;
}

void endOpening(QWidget *window, bool tellFocus)
{
    if (!window || !isOpening(window))
        return;
    quiet().opening.removeAll(window);
    quiet().opening.removeAll(nullptr);
    window->setProperty(kOpened, true);
    // The window became active and no focus came into it: the control that has the focus now, if
    // any, is told as the first thing of the window.
    QWidget *focus = window->focusWidget();
    if (tellFocus && focus && focus->hasFocus()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        tell(&focused);
    }
}

} // namespace

bool keptQuiet(QAccessibleEvent *event)
{
    Quiet &q = quiet();
    if (q.opening.isEmpty() && q.fills == 0)
        return false;
    switch (event->type()) {
    case QAccessible::ObjectDestroyed: // a screen reader must forget what goes
    case QAccessible::ObjectHide:
        return false;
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
    return q.fills > 0 && !window->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

void quietWhileOpening(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return;
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show: {
        QWidget *window = w->window();
        if (event->spontaneous() || !isProgramDialog(window) || window->property(kOpened).toBool()
            || isOpening(window) || !heard())
            return;
        quiet().opening << window;
        installOutlet();
        // A window with no control to take the focus (a progress window without "Annuler") is told
        // as soon as its show is over.
        const QPointer<QWidget> shown(window);
        QMetaObject::invokeMethod(
            window,
            [shown] {
                if (shown && !takesFocus(shown))
                    endOpening(shown, false);
            },
            Qt::QueuedConnection);
        return;
    }
    case QEvent::WindowActivate:
        // Qt gives the focus to the window's control right after its activation: a window whose
        // focus came in ends its opening there; one that takes none ends it once this event is over.
        if (w->isWindow() && isOpening(w)) {
            const QPointer<QWidget> window(w);
            QMetaObject::invokeMethod(
                w, [window] { endOpening(window, true); }, Qt::QueuedConnection);
        }
        return;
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

bool anyWindowOpening()
{
    for (const QPointer<QWidget> &w : quiet().opening)
        if (w && w->isVisible())
            return true;
    return false;
}

QuietFill::QuietFill()
{
    ++quiet().fills;
    installOutlet();
}

QuietFill::~QuietFill() { --quiet().fills; }

} // namespace ombrix::KeyboardAccess
