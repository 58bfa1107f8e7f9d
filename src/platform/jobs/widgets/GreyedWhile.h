#pragma once
// A window greyed while a job runs in front of it (its progress window above): its controls take
// no input meanwhile, and once the scope ends the control that had the focus has it back. Greying
// a window takes the focus from its controls, so that without this the keyboard and a screen
// reader would find the window with no control focused once the job is over.
#include <QPointer>
#include <QWidget>

namespace ombrix {

class GreyedWhile {
public:
    explicit GreyedWhile(QWidget *window);
    ~GreyedWhile();
    GreyedWhile(const GreyedWhile &) = delete;
    GreyedWhile &operator=(const GreyedWhile &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace ombrix
