#include "platform/capture/ThreadEnds.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ombrix::capture {

namespace {

// pidfd_open's flag for a thread rather than a whole process (Linux 6.9); the C library's headers
// may be older than the kernel.
constexpr unsigned kPidfdThread = O_EXCL;
// Between two looks at the thread list, where the kernel has no pidfd of a thread.
constexpr int kLookEveryMs = 2;

bool threadListed(pid_t tid)
{
    return QDir(QStringLiteral("/proc/self/task/%1").arg(tid)).exists();
}

// Until `deadline`: true once the thread has ended.
bool waitOne(pid_t tid, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const int fd = int(syscall(SYS_pidfd_open, tid, kPidfdThread));
    if (fd < 0 && errno == ESRCH)
        return true;
    if (fd >= 0) {
        // The pidfd becomes readable once the thread has ended.
        pollfd p{fd, POLLIN, 0};
        int ready = 0;
        for (;;) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            ready = poll(&p, 1, int(std::max<long long>(left, 0)));
            if (ready >= 0 || errno != EINTR)
                break;
        }
        close(fd);
        return ready > 0;
    }
    // A kernel without pidfds of threads: the thread's entry is looked at until it goes.
    while (threadListed(tid)) {
        if (steady_clock::now() >= deadline)
            return false;
        poll(nullptr, 0, kLookEveryMs);
    }
    return true;
}

} // namespace

std::vector<pid_t> processThreads()
{
    std::vector<pid_t> ids;
    const QStringList names = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool ok = false;
        const pid_t id = pid_t(name.toInt(&ok));
        if (ok)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<pid_t> threadsStartedBetween(const std::vector<pid_t> &before, const std::vector<pid_t> &now)
{
    std::vector<pid_t> started;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(started));
    return started;
}

bool waitThreadsEnded(const std::vector<pid_t> &threads, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool allEnded = true;
    for (const pid_t tid : threads)
        allEnded = waitOne(tid, deadline) && allEnded;
    return allEnded;
}

} // namespace ombrix::capture
