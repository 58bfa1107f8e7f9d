#pragma once
// The one input hold of the program's windows: while a job or a short wait of the window's thread
// runs with the windows answering, it decides in one place what the other windows may do.
//
// Two kinds of hold stand in it, and one filter of the application's events, installed while any
// hold lives and taken away when the last one ends, applies both:
// - a job's hold (`JobHold`, JobHold.h) refuses: the user's input and the window system's close
//   requests to every window of the program that existed when it began are dropped, never kept for
//   later; the progress window, and the boxes and dialogs that come up during the job, take theirs;
// - a change's hold (`InputHold::Scope` on a window's `InputHold`, or `InputHold::Everywhere`)
//   keeps: what reaches the window meanwhile waits, then comes again in order once it ends.
// While a hold lives, a request to quit the program (`QEvent::Quit`: the session ending, a quit
// asked from outside) is refused too: it would close the windows under the job.
//
// A screen reader's actions are no events: the interfaces of the controls ask `windowHeld` and
// refuse them (HeldAccessible); the main window's commands ask it too, so that nothing they start
// runs inside a wait.
//
// A window's keeping hold (`of`): every key (a shortcut such as F10 or Alt and a letter included),
// mouse button, wheel turn and close request that reaches the window or one of its controls waits
// until the change is over, then reaches the window again in the order it came, each going to the
// control that has the focus by then; a shortcut key is tried as a shortcut then. No input is lost,
// and none is applied to a control or a cell that the change is about to move or close. Scopes nest.
// While a modal window is open nothing is kept: the modal window takes its own input and the
// platform refuses the rest.
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace ombrix {

class InputHold : public QObject {
    Q_OBJECT
public:
    // The window's hold, made with the window's first ask.
    static InputHold &of(QWidget *window);
    ~InputHold() override;

    class Scope {
    public:
        explicit Scope(InputHold &hold);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<InputHold> m_hold;
    };

    // Every window of the program keeps its input, as its own hold does, for as long as this lives
    // (the progress window excepted): a short job that lets the windows answer while it works for
    // the user (the column fitting of a large grid at a commit) keeps what is typed or clicked
    // meanwhile for after it, where a job's hold would refuse it; a job's hold that lives already
    // lets such input through to be kept. The mouse pointer shows that the program is busy.
    class Everywhere {
    public:
        Everywhere();
        ~Everywhere();
        Everywhere(const Everywhere &) = delete;
        Everywhere &operator=(const Everywhere &) = delete;

    private:
        std::vector<QPointer<InputHold>> m_holds;
    };
    // Whether an Everywhere lives.
    static bool keepingEverywhere();
    // Whether the hold of `w`'s window (a popup's: the window it was opened from) keeps its input.
    static bool holds(const QWidget *w);
    // Whether a hold refuses or keeps the input of `w`'s window now: the one question asked before a
    // screen reader's action or a command acts on a window.
    static bool windowHeld(const QWidget *w);
    // Whether a modal window on screen stands between the user and `w`'s window, as the window
    // system sees it: an application-modal one keeps every window but itself and those opened from
    // it, a window-modal one the windows it was opened from. What was chosen in `w`'s window (a
    // command queued behind its key) does not run then: the key itself would have been refused.
    static bool blockedByModal(const QWidget *w);
    // Whether any hold lives (a job's or a change's).
    static bool anyHold();
    // Whether the holds' filter is on the application (it is while a hold lives, and only then).
    static bool filterInstalled();

    // A change is running: the window's input is kept.
    bool holding() const { return m_depth > 0; }

protected:
    explicit InputHold(QWidget *window);

private:
    friend class HoldFilter;
    void enter();
    void leave();
    // Keeps `event` for after the change when it is this window's input; true when kept (or, a drop,
    // refused).
    bool keep(QObject *watched, QEvent *event, bool closeRequest);
    bool isOurs(QObject *watched) const;
    void release();

    QPointer<QWidget> m_window;
    int m_depth = 0;
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace ombrix
