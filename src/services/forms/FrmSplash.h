#pragma once
// The splash window shown while the program starts: name, version and an information line; it
// stays above the other windows and closes itself 2000 ms after it appears. It takes no input, so it
// is a plain window, not a dialog: a screen reader, which counts the dialogs shown without the focus
// as the main window takes it, has none to count.
#include <QWidget>

class QLabel;
class QTimer;

namespace ombrix {

class FrmSplash : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit FrmSplash(bool showInfo, QWidget *parent = nullptr);
    QLabel *lblVersion() const { return m_version; }
    QLabel *lblInfoStart() const { return m_info; }
    QLabel *lblWarning() const { return m_warning; }
    QTimer *tmrOmbrix() const { return m_timer; }
    void setInfo(const QString &text);

private:
    QLabel *m_version = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_warning = nullptr;
    QTimer *m_timer = nullptr;
};

// Shows the splash window with the given information line (not modal); it deletes itself when it
// closes. Returns it for callers that watch it.
FrmSplash *Splash_Afficher(const QString &info);

} // namespace ombrix
