/*
 * Holds the cancel flag and the current progress window; the window is not owned, so reset it
 * before destroying it.
 */
#include "platform/Progress.h"

#include <QtGlobal>

namespace ombrix {

bool &Annulation_Demandee()
{
    static bool flag = false;
    return flag;
}

void SilentProgressWindow::setValue(int v)
{
    value = qBound(min, v, max);
    // Compares the value before clamping: with max 100, setValue(120) can still match 120.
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

ProgressWindow &frmWait()
{
    static SilentProgressWindow silent;
    return current() ? *current() : silent;
}

void setProgressWindow(ProgressWindow *window) { current() = window; }

} // namespace ombrix
