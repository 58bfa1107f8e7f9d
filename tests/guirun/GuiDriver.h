#pragma once
// Drives the real program in its own process, as a person at the keyboard would: a list of steps
// run one after the other from timers, so that a step that opens a modal dialog (and so waits in
// that dialog's event loop) lets the next steps run inside it. A step waits until it is ready (a
// window is up, a dialog is in front), then acts; a step not ready in time fails the run, which
// then closes what is open and lets the program end.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace ombrix::guirun {

class GuiDriver : public QObject {
public:
    // What a modal dialog in front gets when a step only wants it out of the way.
    using Dismiss = std::function<void(QWidget *)>;

    GuiDriver();

    // A step: `ready` is asked every tick until it says yes (null: ready at once), then `act` runs
    // once (it may open a modal dialog: the following steps then run inside it). Steps added while
    // an action runs (before it opens a dialog) come right after that action's step.
    void step(const QString &name, std::function<bool()> ready, std::function<void()> act, int timeoutMs = 60000);
    // A step that only waits for `condition`, closing with `dismiss` any modal dialog or extra
    // window in front meanwhile (the main window excepted).
    void waitFor(const QString &name, std::function<bool()> condition, int timeoutMs = 60000);
    // Waits until no modal dialog and no window but the main one is shown, closing them.
    void settle(const QString &name, int timeoutMs = 60000);

    void start();
    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    bool finished() const { return m_index >= m_steps.size(); }
    // The titles of the modal dialogs seen in front, in order (each once while it stays up).
    const QStringList &modalsSeen() const { return m_modals; }
    // The modal windows the run expects, each "Class|title|text" with `*` standing for any text
    // (the text is a message box's; other windows have none): a modal seen in front that matches
    // none fails the run, whoever closes it.
    void expectModals(const QStringList &patterns) { m_expected = patterns; }
    void fail(const QString &why);
    // What a failure prints besides its reason (the state of the window, say).
    void setReport(std::function<void()> report) { m_report = std::move(report); }

    // Closes a modal dialog as a person would: Esc first, then its rejecting button, then close().
    void dismiss(QWidget *modal);
    void setMainWindow(QWidget *w) { m_main = w; }
    QWidget *mainWindow() const { return m_main; }
    // The modal widget in front (null when none), noting its title.
    QWidget *modalInFront();

private:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
        int timeoutMs = 60000;
        bool started = false;
        QElapsedTimer clock;
    };
    void tick();
    void bailOut();
    bool closeExtraWindows();

    QList<Step> m_steps;
    qsizetype m_index = 0;
    int m_insertAt = -1; // while an action runs: where the steps it adds go
    QString m_failure;
    QStringList m_modals;
    QStringList m_expected;
    QPointer<QWidget> m_lastModal;
    int m_attempts = 0;
    QPointer<QWidget> m_main;
    std::function<void()> m_report;
};

// Keys, as the keyboard gives them, to the widget that has the focus.
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(const QString &text);

} // namespace ombrix::guirun
