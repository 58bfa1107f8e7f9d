#pragma once
// Holds the keyboard and mouse input of a window while the program changes what that input would
// act on (the person grid's commit, a search over the whole board): every key (a shortcut such as
// F10 or Alt and a letter included), mouse button, wheel turn and close request that reaches the
// window or one of its controls waits until the change is over, then reaches the window again in
// the order it came, each going to the control that has the focus by then; a shortcut key is tried
// as a shortcut then. No input is lost, and none is applied to a control or a cell that the change
// is about to move or close.
//
// A window has one hold (`of`); a change holds the input for as long as a Scope lives; scopes nest. While a modal window is open
// nothing is held: the modal window takes its own input and the platform refuses the rest.
//
// A short job of the program's (`Everywhere`) holds the input of every window of the program alike.
//
// The program's long loops let pending events run through pump(), which runs none while the input
// is held: nothing else happens in the middle of a change.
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
        InputHold &m_hold;
    };

    // Every window of the program holds its input, as its own hold does, for as long as this lives
    // (the progress window excepted): a short job that lets the windows answer while it works for
    // the user (the column fitting of a large grid at a commit) keeps what is typed or clicked
    // meanwhile for after it, where a job's hold (JobHold) would refuse it; a job's hold that lives
    // already lets such input through to be kept. The mouse pointer shows that the program is busy.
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
    // Whether the hold of `w`'s window (a popup's: the window it was opened from) holds its input.
    static bool holds(const QWidget *w);

    // A change is running: the window's input is held.
    bool holding() const { return m_depth > 0; }
    // Lets the pending events run once, unless the input is held.
    void pump();

protected:
    explicit InputHold(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
