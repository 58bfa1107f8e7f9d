#include "platform/access/FirstFocus.h"

#include "platform/access/ControlNames.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace ombrix::KeyboardAccess {

namespace {

// A window opens with the focus on its first input control: a key pressed at once must never
// send, save or delete. A program dialog is marked as it shows; as it then becomes active, the
// control Qt is about to focus (its focus widget, else the first of its Tab chain) is looked at once:
// a push or tool button (not a tab's button) gives way to the first control of the Tab chain that
// takes input, when the window has one. A window of buttons alone keeps its focus.
const char *const kFirstFocusDue = "ombrixFirstFocusDue";
const char *const kFocusKept = "ombrixFocusKept"; // the next show keeps the window's focus

bool takesInput(const QWidget *w)
{
    if (holdsValue(w))
        return true;
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && !qobject_cast<const QPushButton *>(w) && !qobject_cast<const QToolButton *>(w); // check and radio boxes
}

bool reachable(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && isControl(w);
}

QWidget *firstInputControl(QWidget *window)
{
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && reachable(w, window) && takesInput(w))
            return w;
    return nullptr;
}

const char *const kSafeButton = "ombrixSafeButton"; // the button a window of buttons alone opens on

// A window of buttons alone whose question deletes, replaces or sends ("Suppression de données")
// opens on the button that does neither, which the window names (`setSafeButton`).
QPushButton *safeButtonOf(QWidget *window)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->window() == window && b->property(kSafeButton).toBool() && reachable(b, window))
            return b;
    return nullptr;
}

} // namespace

void dialogShown(QWidget *dialog, bool spontaneous)
{
    if (dialog->property(kFocusKept).toBool())
        dialog->setProperty(kFocusKept, false);
    else if (!spontaneous)
        dialog->setProperty(kFirstFocusDue, true);
}

void firstFocusOnInput(QObject *watched, QEvent *event)
{
    // The window is told it becomes active just before Qt gives the focus to its focus widget, or,
    // having none, to the first control of its Tab chain: the focus widget is settled here.
    if (event->type() != QEvent::WindowActivate || !watched->isWidgetType())
        return;
    auto *window = static_cast<QWidget *>(watched);
    if (!window->isWindow() || !window->property(kFirstFocusDue).toBool())
        return;
    window->setProperty(kFirstFocusDue, false);
    QWidget *first = window->focusWidget();
    for (QWidget *w = window->nextInFocusChain(); !first && w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            first = w;
    auto *button = qobject_cast<QAbstractButton *>(first);
    if (!button || button->isCheckable() || !(qobject_cast<QPushButton *>(first) || qobject_cast<QToolButton *>(first)))
        return;
    if (QWidget *input = firstInputControl(window))
        input->setFocus(Qt::OtherFocusReason);
    else if (QPushButton *safe = safeButtonOf(window))
        safe->setFocus(Qt::OtherFocusReason);
}

void setSafeButton(QPushButton *button)
{
    if (button)
        button->setProperty(kSafeButton, true);
}

void keepFocusAtNextShow(QWidget *window)
{
    if (window)
        window->setProperty(kFocusKept, true);
}

} // namespace ombrix::KeyboardAccess
