#pragma once
// Boards that another program has open, for the tests: a process of this machine that runs until the
// test ends it (the program a lock names), the number of a process that has ended, and the lock such
// a program leaves beside a board.
#include "core/board/BoardLock.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrix::test {

// A process that runs until it goes (it only waits).
struct RunningChild {
    pid_t pid = ::fork();
    RunningChild()
    {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~RunningChild()
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    RunningChild(const RunningChild &) = delete;
    RunningChild &operator=(const RunningChild &) = delete;
};

// The number of a process that has ended.
inline qint64 endedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// Another program of this machine, Marie Durand's, running as `pid` (started when that process
// started), which opened its board on 04/05/2026 at 10:22.
inline BoardLockOwner anotherProgram(qint64 pid)
{
    BoardLockOwner o = BoardLockOwner::thisProcess();
    o.user = QStringLiteral("marie");
    o.name = QStringLiteral("Marie Durand");
    o.pid = pid;
    o.started = processStartTicks(pid);
    o.since = QDateTime(QDate(2026, 5, 4), QTime(10, 22, 33));
    return o;
}

// Leaves `owner`'s lock beside `board`; false when it cannot be written.
inline bool writeBoardLock(const QString &board, const BoardLockOwner &owner)
{
    QFile f(boardLockPath(board));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(owner.text()) == owner.text().size();
}

// The process the lock beside `board` names (0: none).
inline qint64 lockPid(const QString &board)
{
    const std::optional<BoardLockOwner> o = readBoardLock(board);
    return o ? o->pid : 0;
}

} // namespace ombrix::test
