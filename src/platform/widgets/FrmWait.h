#pragma once
// frmWait, the progress window: "Veuillez patienter ...", a text line, a bar and a hidden "Annuler"
// button that a cancellable job reveals by enlarging the window.
#include "platform/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ombrix {

class FrmWait : public QDialog, public ProgressWindow {
    Q_OBJECT
public:
    explicit FrmWait(QWidget *parent = nullptr);

    void setInfo(const QString &text) override;
    void setRange(int min, int max) override;
    void setValue(int value) override;
    void setBarVisible(bool visible) override;
    void setCancellable(bool cancellable) override;
    void show() override;
    void hide() override;
    void unload() override;
    void processEvents() override;

    QPushButton *cmdCancel() const { return m_cancel; }
    QLabel *lblInfo() const { return m_info; }
    QProgressBar *pgbWait() const { return m_bar; }

protected:
    void keyPressEvent(QKeyEvent *e) override; // Escape does not close it

private:
    QLabel *m_info;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_cancellable = false;
};

// Creates the live progress window and makes it the run's frmWait().
void installLiveProgressWindow(QWidget *mainWindow);

} // namespace ombrix
