#pragma once
// A job's hold, the refusing kind of the one input hold (InputHold.h): while a job runs with the
// program's windows answering (its progress window's turns, a work on another thread), every window
// of the program that exists when the hold starts, on screen or hidden (the dialog that stepped aside
// for its job, the e-mail window while it sends), refuses the user's input (UserInput.h: keys and
// shortcuts, mouse buttons, the wheel, menus and context menus, drops) and the window system's close
// requests (Alt+F4, the close box); so do the popups (menus, lists) opened from such a window.
// Refused means dropped: nothing of it comes later. The progress window takes its own input (its
// "Annuler", its own close), and so do the boxes and dialogs that come up after the hold started
// (the job's questions and messages), and a window that was hidden when the hold started and that
// the job itself brings on screen.
//
//     { const JobHold hold; ... }
//
// Holds nest. A job (`ProgramJob`, platform/ProgramJob.h) holds the windows through one for its
// whole length, and a turn of the window's loop outside a job through one for the turn.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace ombrix {

class JobHold {
public:
    // `own`: the job's own window (and the popups opened from it), which takes its input as the
    // progress window does.
    explicit JobHold(const QWidget *own = nullptr);
    ~JobHold();
    JobHold(const JobHold &) = delete;
    JobHold &operator=(const JobHold &) = delete;

    // Whether `w` (a window, or a control of one) refuses input while the job runs.
    bool refuses(const QWidget *w) const;
    // Whether a job holds the program's windows now (one or more holds live).
    static bool active();
    // Whether a live hold refuses the input of `w`'s window.
    static bool holds(const QWidget *w);

private:
    friend class HoldFilter;
    bool refusesWindow(const QWidget *window) const;
    // A window hidden when the hold started that the job brings on screen takes its input.
    void shownByTheJob(QWidget *window);

    QList<QPointer<QWidget>> m_refusing;
};

} // namespace ombrix
