/*
 * Sets or clears the stay-on-top hint of the held window, leaving its other flags as they were.
 */
#include "platform/windows/FrmFlottante.h"

#include "platform/desktop/VbError.h"

namespace ombrix {

void FrmFlottante::setOnTop(bool on)
{
    // The QPointer becomes null when its window is destroyed, so this also stops a call made after
    // the window is gone.
    if (!m_device)
        throw VbError(91, QStringLiteral("Variable objet ou variable de bloc With non définie"));
    QWidget *w = m_device->window();
    const Qt::WindowFlags flags = w->windowFlags();
    const Qt::WindowFlags wanted = on ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint;
    if (wanted != flags) {
        // Changing a window's flags hides it: show it again where it was.
        const bool visible = w->isVisible();
        const QRect geometry = w->geometry();
        w->setWindowFlags(wanted);
        if (visible) {
            w->setGeometry(geometry);
            w->show();
        }
    }
    m_onTop = on;
}

} // namespace ombrix
