#pragma once
// A window that steps aside while a job runs in its place (the job's progress window and boxes come
// up instead): hidden without ending its own modal loop (QWidget's setVisible, not the dialog's,
// which would close it). The job that runs meanwhile (`ProgramJob`, platform/ProgramJob.h) holds
// the program's windows, this one included: the keyboard, the mouse, close requests and a screen
// reader's actions are refused, so that nothing else starts during the job, and this window's own job does not start
// a second time. Once the scope ends the window is back on screen, active, and the control that had
// the focus has it back, so that the keyboard and a screen reader find the window as they left it.
//
// A window that was not on screen is left as it is.
#include <QPointer>
#include <QWidget>

namespace ombrix {

class WindowAsideDuringJob {
public:
    explicit WindowAsideDuringJob(QWidget *window);
    ~WindowAsideDuringJob();
    WindowAsideDuringJob(const WindowAsideDuringJob &) = delete;
    WindowAsideDuringJob &operator=(const WindowAsideDuringJob &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    bool m_stepped = false; // the window was on screen and stepped aside
};

} // namespace ombrix
