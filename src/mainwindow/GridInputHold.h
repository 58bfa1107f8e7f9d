#pragma once
// Keys and mouse buttons that reach the main window while the person grid is being changed (an
// edit committed, the grid sorted again, a person added) wait until the change is over, then reach
// the window in the order they came, each going to the control that has the focus by then. None
// is lost, and none is applied to a cell or an editor that the change is about to move or close.
//
// A change holds the window's input for as long as a Scope lives; scopes nest. Input is held at
// the window (before it is routed to a control), so a key typed during a commit goes, once the
// commit is over, to whatever control the commit left the focus on. While a modal window is open
// nothing is held: the modal window takes its own input and the platform refuses the rest.
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace ombrix {

class GridInputHold : public QObject {
    Q_OBJECT
public:
    explicit GridInputHold(QWidget *window);
    ~GridInputHold() override;

    class Scope {
    public:
        explicit Scope(GridInputHold &hold);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        GridInputHold &m_hold;
    };

    // A change of the grid is running.
    bool holding() const { return m_depth > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget *m_window;
    int m_depth = 0;
    struct Held {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace ombrix
