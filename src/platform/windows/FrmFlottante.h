#pragma once
// Keeps a window above the others. A dialog holds one, sets Device to itself when it loads and
// turns OnTop on; the object goes with its window.
#include <QPointer>
#include <QWidget>

namespace ombrix {

class FrmFlottante {
public:
    void setDevice(QWidget *window) { m_device = window; }
    QWidget *Device() const { return m_device; }
    // Puts the window above the others (true) or back among them (false), keeping its place, size
    // and visibility. Throws VbError 91 when no window was given.
    void setOnTop(bool on);
    bool OnTop() const { return m_onTop; }

private:
    QPointer<QWidget> m_device;
    bool m_onTop = false;
};

} // namespace ombrix
