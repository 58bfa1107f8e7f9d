#pragma once
// While a job runs with the program's windows answering (its progress window's events, a work on
// another thread), the other windows of the program are out of its way: every window on screen when
// the hold starts refuses the user's input (UserInput.h: keys and shortcuts, mouse buttons, the
// wheel, menus and context menus, drops) and the window system's close requests (Alt+F4, the close
// box). Refused means dropped: nothing of it comes later. The progress window takes its own input
// (its "Annuler"), and so do the boxes and dialogs that come up after the hold started (the job's
// questions and messages).
//
//     { const JobHold hold; ... the job ... }
//
// Holds nest. `HiddenWhile` (a dialog that steps aside for its job) holds the windows through one.
//
// An assistive technology's actions reach a window through its accessible interfaces, not as events:
// the program's own interfaces (line boxes, buttons) and the main window's commands ask `holds`
// and refuse what a held window would refuse from the keyboard or the mouse.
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

    // Whether `w` is one of the windows that refuse input while the job runs.
    bool refuses(const QWidget *w) const;
    // Whether a job holds the program's windows now (one or more holds live).
    static bool active();
    // Whether a live hold refuses the input of `w`'s window.
    static bool holds(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_refusing;
};

} // namespace ombrix
