#pragma once
// While a job runs with the program's windows answering (its progress window's events, a work on
// another thread), the program's windows are out of its way: every window of the program that
// exists when the hold starts, on screen or hidden (the dialog that stepped aside for its job, the
// e-mail window while it sends), refuses the user's input (UserInput.h: keys and shortcuts, mouse
// buttons, the wheel, menus and context menus, drops) and the window system's close requests (Alt+F4,
// the close box); so do the popups (menus, lists) opened from such a window. Refused means dropped:
// nothing of it comes later. The progress window takes its own input (its "Annuler"), and so do the
// boxes and dialogs that come up after the hold started (the job's questions and messages), and a
// window that was hidden when the hold started and that the job itself brings on screen.
//
//     { const JobHold hold; ... the job ... }
//
// Holds nest. `HiddenWhile` (a dialog that steps aside for its job) holds the windows through one.
//
// An assistive technology's actions reach a window through its accessible interfaces, not as events:
// `HeldAccessible` stands in front of every accessible interface of the program's controls and asks
// `holds`, so that a held window refuses a screen reader's presses, toggles, text and values as it
// refuses the keyboard and the mouse.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ombrix {

class JobHold : public QObject {
    Q_OBJECT
public:
    JobHold();
    ~JobHold() override;
    JobHold(const JobHold &) = delete;
    JobHold &operator=(const JobHold &) = delete;

    // Whether `w` (a window, or a control of one) refuses input while the job runs.
    bool refuses(const QWidget *w) const;
    // Whether a job holds the program's windows now (one or more holds live).
    static bool active();
    // Whether a live hold refuses the input of `w`'s window.
    static bool holds(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refusesWindow(const QWidget *window) const;

    QList<QPointer<QWidget>> m_refusing;
};

} // namespace ombrix
