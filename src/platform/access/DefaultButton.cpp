#include "platform/access/DefaultButton.h"

#include "platform/access/KeyboardAccess.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace ombrix::KeyboardAccess {

// Enter on a push or tool button that has the focus presses that button, as Space does. Left to Qt,
// Enter on a button that is not the window's default would go on to the window, which presses its
// default ("Valider" from a focused "Annuler"). Held down, Enter presses the button once.
bool pressFocusedButton(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isEnterKey(key))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)) || !button->hasFocus()
        || !button->isEnabled() || !button->window() || !isProgramWindow(button->window()))
        return false;
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

void settleDefaultButton(QWidget *window)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (!b->isDefault() && b->window() == window)
            b->setAutoDefault(false);
}

} // namespace ombrix::KeyboardAccess
