#pragma once
// Binds every menu entry, toolbar button and start button of the main window to its command.
// Each command runs from a queued call, once the key, click or screen reader's press that chose it
// has been answered. A command whose dialog is not part of the program yet stays in its place, disabled, so that
// nothing pretends to work; `setCommand` lets a dialog, once it exists, take its entry over.
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace ombrix {

class MainWindow;

class CommandDispatcher : public QObject {
    Q_OBJECT
public:
    explicit CommandDispatcher(MainWindow *window);

    // Installs (or replaces) the command of an entry or toolbar key and enables it.
    void setCommand(const QString &name, std::function<void()> command);
    // True when the entry or toolbar key has a command.
    bool hasCommand(const QString &name) const { return m_commands.contains(name); }
    // Runs the toolbar button of `key` as a click would (the editor is closed first).
    void toolbarClick(const QString &key);

signals:
    // A command of the menus or toolbar has run (windows that mirror the board follow it).
    void commandDone(const QString &name);

private:
    // Runs `command` from a queued call, unless, now or then, a job holds the window or a modal
    // window stands over it; nor then when the board is no longer the one it was chosen on.
    void runQueued(std::function<void()> command);
    // Whether a command chosen in `window` may run now: no hold on it, no modal window over it.
    static bool mayRun(const QWidget *window);
    void bindAll();
    QAction *actionFor(const QString &name) const;

    MainWindow *m_window;
    QHash<QString, std::function<void()>> m_commands;
};

} // namespace ombrix
