#pragma once
// While another program holds the lock of the board open here (BoardLock.h), this program takes it
// as soon as that lock goes: the watch waits for what frees it, never looking again and again. It
// follows the lock's folder and the lock file (removed, replaced, written), and the process the
// lock names when it runs on this machine (its end, through a process descriptor), and looks at the
// lock again at each of these events.
//
// Where these events cannot be had, it looks once a second instead: a folder the system cannot
// watch (no watch left), a folder on a network or user-space file system (another machine's lock
// that goes there is not seen by this machine's watch), or a process it cannot follow.
#include <QObject>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

namespace ombrix {

class BoardLocks;

class BoardLockWatch : public QObject {
public:
    // `looked` runs after each look (the caption names the other program, or no longer does).
    BoardLockWatch(BoardLocks &locks, std::function<void()> looked, QObject *parent = nullptr);
    ~BoardLockWatch() override;

    // Looks at the lock now (takes it when it is free) and follows what stands in its way; called
    // when the open board changes too.
    void look();

    // How the lock is followed now.
    enum class Means {
        None,   // nothing waited for: this program holds the lock of its board, or has no board
        Events, // the folder's and the lock's changes, and the process's end
        Clock,  // a look every second (see above)
    };
    Means means() const { return m_means; }

private:
    void follow();
    void followOwn();
    void stopFollowing();
    void lookSoon();

    BoardLocks &m_locks;
    std::function<void()> m_looked;
    std::unique_ptr<QFileSystemWatcher> m_files;
    std::unique_ptr<QFileSystemWatcher> m_own; // the lock this program holds
    std::unique_ptr<QSocketNotifier> m_processEnd;
    int m_processFd = -1;
    qint64 m_processPid = 0;
    std::unique_ptr<QTimer> m_clock;
    Means m_means = Means::None;
    bool m_lookQueued = false;
};

// Whether the file system of `folder` is one whose changes made by another machine this machine's
// watch may not see (a network or user-space file system); false when it cannot be told.
bool othersChangesUnseen(const QString &folder);

} // namespace ombrix
