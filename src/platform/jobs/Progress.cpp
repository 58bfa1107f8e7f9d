/*
 * Keeps the run's cancel flag and current progress window, and paces a loop's redraws. Jobs reach
 * the window through frmWait, which falls back to a silent recorder when none is set. A pacer's
 * step either asks the loop to redraw or runs the window's turn itself when due.
 */
#include "platform/jobs/Progress.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"

#include <QtGlobal>

#include <algorithm>

namespace ombrix {

bool &Annulation_Demandee()
{
    static bool flag = false;
    return flag;
}

void requestCancel()
{
    // The flag goes up first, so that a wait ended by the next call already finds it set.
    Annulation_Demandee() = true;
    endAnswerSlice();
}

void SilentProgressWindow::setValue(int v)
{
    value = qBound(min, v, max);
    // Compares the value as given, not as clamped.
    if (cancelAtValue >= 0 && v == cancelAtValue)
        Annulation_Demandee() = true;
}

namespace {
ProgressWindow *&current()
{
    static ProgressWindow *w = nullptr;
    return w;
}
} // namespace

void openCancellableProgress(ProgressWindow &wait, int n, const QString &info)
{
    wait.setBarVisible(n >= 2);
    if (n >= 2) {
        wait.setRange(0, n);
        wait.setValue(0);
    }
    wait.setInfo(info);
    wait.setCancellable(true);
    wait.show();
}

ProgressWindow &frmWait()
{
    static SilentProgressWindow silent;
    return current() ? *current() : silent;
}

void setProgressWindow(ProgressWindow *window) { current() = window; }

} // namespace ombrix

namespace ombrix {

ProgressPacer::ProgressPacer(int total, ProgressWindow &window, Clock clock)
    : m_window(window), m_clock(std::move(clock)), m_total(total), m_onePercent(std::max(1, total / 100))
{
    if (!m_clock)
        m_timer.start();
}

qint64 ProgressPacer::now() const
{
    return m_clock ? m_clock() : m_timer.elapsed();
}

bool ProgressPacer::step(int i)
{
    if (!m_window.pacesUpdates())
        return true;
    const qint64 t = now();
    const bool edge = m_lastItem < 0 || i >= m_total - 1;
    // With 1000 items one percent is 10: after an update at item 25, item 30 is skipped even once
    // 50 ms have passed.
    if (edge || (t - m_lastUpdate >= kIntervalMs && i - m_lastItem >= m_onePercent)) {
        m_lastItem = i;
        m_lastUpdate = m_lastEvents = t;
        return true;
    }
    if (t - m_lastEvents >= kIntervalMs) {
        m_lastEvents = t;
        windowTurn();
    }
    return false;
}

} // namespace ombrix
