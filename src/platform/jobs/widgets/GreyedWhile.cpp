/*
 * Disables a window for a scope, then gives its focus back.
 */
#include "platform/jobs/widgets/GreyedWhile.h"

namespace ombrix {

GreyedWhile::GreyedWhile(QWidget *window) : m_window(window)
{
    if (!window)
        return;
    m_focus = window->focusWidget();
    window->setEnabled(false);
}

GreyedWhile::~GreyedWhile()
{
    if (!m_window)
        return;
    // Enabled first: a control in a disabled window counts as disabled and would fail the test
    // below.
    m_window->setEnabled(true);
    if (m_focus && m_focus->isEnabled() && m_focus->isVisibleTo(m_window) && !m_window->focusWidget())
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace ombrix
