#pragma once
// frmWait, the progress window: "Veuillez patienter ...", a text line, a bar and, for a job that can
// be cancelled only, an "Annuler" button below them in a taller window. The window never goes while
// its job runs: its own close (the title bar's, Alt+F4, the window manager's) is its "Annuler" where
// the job can be cancelled, and is refused where it cannot; Escape does nothing. The job hides it
// (`hide`, `unload`).
#include "platform/jobs/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrix {

// The progress a screen reader hears, as words said whatever has the focus: the window's name and
// text as it shows, then the bar's share done in whole tenths ("30 pour cent"), no sooner than this
// after the last words said. A screen reader reads a bar's new value once in a long while (Orca every
// ten seconds), and does not read a window that shows without taking the activation (a send started
// from a dialog that stepped aside) at all.
constexpr int kProgressSaidMs = 1500;

class FrmWait : public QDialog, public ProgressWindow {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit FrmWait(QWidget *parent = nullptr);
    ~FrmWait() override;

    void setInfo(const QString &text) override;
    void setRange(int min, int max) override;
    void setValue(int value) override;
    void setBarVisible(bool visible) override;
    void setCancellable(bool cancellable) override;
    void show() override;
    void hide() override;
    void unload() override;
    // Its close: "Annuler" while the job can be cancelled, else nothing.
    void reject() override;

    // "Annuler", only while the job can be cancelled (else none).
    QPushButton *cmdCancel() const { return m_cancel; }
    QLabel *lblInfo() const { return m_info; }
    QProgressBar *pgbWait() const { return m_bar; }

protected:
    void keyPressEvent(QKeyEvent *e) override; // Escape does not close it
    void closeEvent(QCloseEvent *e) override;

private:
    QLabel *m_info;
    QProgressBar *m_bar;
    QPushButton *m_cancel = nullptr;
    bool m_cancellable = false;
    int m_saidTenth = -1;  // the tenth of the bar last said
    qint64 m_saidAt = 0;   // when words were last said (ms of the window's clock)
    QObject *m_refusals;   // the filter that says what the window refuses
    void sayProgress();
    void cancel();
};

// Whether a progress window of the program is on screen.
bool progressWindowShown();

// Creates the live progress window and makes it the run's frmWait(), the window's loop installed
// with it (WindowLoop.h).
void installLiveProgressWindow(QWidget *mainWindow);

} // namespace ombrix
