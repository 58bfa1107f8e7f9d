/*
 * Hides a visible window for the length of a scope, then shows, raises and activates it again and
 * returns the focus, unless the window was deleted meanwhile.
 */
#include "platform/jobs/widgets/WindowAsideDuringJob.h"

#include "platform/access/KeyboardAccess.h"

namespace ombrix {

WindowAsideDuringJob::WindowAsideDuringJob(QWidget *window) : m_window(window)
{
    if (window && window->isVisible()) {
        m_focus = window->focusWidget();
        window->QWidget::setVisible(false);
        m_stepped = true;
    }
}

WindowAsideDuringJob::~WindowAsideDuringJob()
{
    if (!m_stepped || !m_window)
        return;
    KeyboardAccess::keepFocusAtNextShow(m_window);
    m_window->QWidget::setVisible(true);
    m_window->raise();
    m_window->activateWindow();
    // A control deleted, disabled or hidden during the job gets no focus.
    if (m_focus && m_focus->isEnabled() && m_focus->isVisibleTo(m_window))
        m_focus->setFocus(Qt::OtherFocusReason);
}

} // namespace ombrix
