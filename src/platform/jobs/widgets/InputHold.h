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
// A window that a modal window stands over keeps nothing: the platform refuses its input. The modal
// window's own hold, and the hold of a window no modal one stands over, keep theirs.
#include <QObject>
#include <QPointer>

#include <functional>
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

    // Every window of the program on screen keeps its input for as long as this lives, each as its
    // own hold does (a popup's input is its window's; the progress window keeps nothing): the main
    // window and the dialogs and boxes open over it. A turn of the window's loop in the middle of
    // what the user is doing (the grid showing a large photo as the name search or the person card
    // comes to a person) keeps what is typed meanwhile into whichever window has the focus, for
    // after the turn, in order. Unlike Everywhere, the pointer is left as it is and a job's hold
    // still refuses what is kept by no window (a window a modal one stands over).
    class OnScreen {
    public:
        OnScreen();
        ~OnScreen();
        OnScreen(const OnScreen &) = delete;
        OnScreen &operator=(const OnScreen &) = delete;

    private:
        std::vector<QPointer<InputHold>> m_holds;
    };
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
    // A command chosen in a window (a menu entry, a toolbar key, a shortcut), from its choice until
    // its own window has come: a fast typist's letters right after Alt+F, O are typed for the window
    // the command opens, not for the grid behind it. For as long as this lives, and after it until
    // the window the command brought on screen is active, what is typed into the chosen window is
    // kept, even once that new window stands over it as a modal one; then:
    // - the keys go to the window that came (to its focus, as the window system would have brought
    //   them there), in the order they were typed;
    // - when the command ends with no window of its own, they go back to the window they were typed
    //   into, in order, as a change's hold gives them back;
    // - they are dropped when the window that came is a box (a question, a message: keys typed
    //   before it showed never act in it, TypedAhead.h), when that window went without ever being
    //   active, or when a job refused the window's input meanwhile (as the job refuses it).
    // Mouse buttons and the wheel kept so are dropped unless they go back to their own window. The
    // command's hold does not make the window `holds()`: the command itself, and what it starts, run.
    class ForCommand {
    public:
        explicit ForCommand(QWidget *window);
        // The command's call has returned (or it did not run): the keys go on as said above.
        ~ForCommand();
        ForCommand(const ForCommand &) = delete;
        ForCommand &operator=(const ForCommand &) = delete;

    private:
        QPointer<QObject> m_watch;
    };
    // The property a window made as a box carries (a message, a question, the large-photo advice):
    // keys kept for a command are not handed to it.
    static constexpr const char *kBoxProperty = "ombrixBox";

    // Whether any hold lives (a job's or a change's).
    static bool anyHold();
    // Whether the holds' filter is on the application (it is while a hold lives, and only then).
    static bool filterInstalled();
    // Calls `then` each time a hold ends (a job's, a turn's, a window's keeping hold), for as long as
    // `context` lives: what waits for the user to be free looks again then (WhenFree.h). It is called
    // from inside the hold's end, and must only note or queue what it does.
    static void onHoldEnded(QObject *context, std::function<void()> then);

    // A change is running: the window's input is kept.
    bool holding() const { return m_depth > 0; }

protected:
    explicit InputHold(QWidget *window);

private:
    friend class HoldFilter;
    friend class CommandWatch;
    void enter();
    void leave();
    void enterCommand();
    // The command's turn ends: what it kept goes to `to`'s window (keys only), back to their own
    // targets (`to` null, `giveBack`), or nowhere.
    void leaveCommand(QWidget *to, bool giveBack);
    void joinHolds();
    void quitHolds();
    // Keeps `event` for after the change when it is this window's input; true when kept (or, a drop,
    // refused).
    bool keep(QObject *watched, QEvent *event, bool closeRequest);
    bool isOurs(QObject *watched) const;
    void release();

    QPointer<QWidget> m_window;
    int m_depth = 0;
    int m_commandDepth = 0;
    bool m_refusedForJob = false; // a job refused the window's input during a command's turn
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace ombrix
