#include "core/board/BoardLockWatch.h"

#include "core/board/BoardLock.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>

#include <poll.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ombrix {

namespace {
// A descriptor of process `pid` that becomes readable when it ends; -1 when the system gives none.
int processDescriptor(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    Q_UNUSED(pid);
    return -1;
#endif
}

bool ended(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

// Whether the lock's program runs on this machine, whose processes can be followed.
bool ofThisMachine(const BoardLockOwner &owner)
{
    if (owner.host != QSysInfo::machineHostName())
        return false;
    const QString machine = machineIdentity();
    return owner.machine.isEmpty() || machine.isEmpty() || owner.machine == machine;
}
} // namespace

bool othersChangesUnseen(const QString &folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x01021997UL: // 9P
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
    case 0x564C0000UL: // NCP
        return true;
    default:
        return false;
    }
}

BoardLockWatch::BoardLockWatch(BoardLocks &locks, std::function<void()> looked, QObject *parent)
    : QObject(parent), m_locks(locks), m_looked(std::move(looked))
{
}

BoardLockWatch::~BoardLockWatch()
{
    stopFollowing();
    m_own.reset();
}

void BoardLockWatch::look()
{
    m_lookQueued = false;
    m_locks.retake();
    follow();
    if (m_looked)
        m_looked();
}

void BoardLockWatch::lookSoon()
{
    // A burst of changes (a lock written, then renamed into place) is looked at once.
    if (m_lookQueued)
        return;
    m_lookQueued = true;
    QMetaObject::invokeMethod(this, [this] { look(); }, Qt::QueuedConnection);
}

void BoardLockWatch::stopFollowing()
{
    m_files.reset();
    m_processEnd.reset();
    if (m_processFd >= 0)
        ::close(m_processFd);
    m_processFd = -1;
    m_processPid = 0;
    m_clock.reset();
    m_means = Means::None;
}

void BoardLockWatch::followOwn()
{
    // The lock this program holds is watched for another program that would replace or remove it
    // (two programs that took over the lock of one that ended at the same moment): the one whose
    // lock went waits for the other's, or takes it again.
    const QString own = m_locks.heldLock();
    if (own.isEmpty()) {
        m_own.reset();
        return;
    }
    if (!m_own) {
        m_own = std::make_unique<QFileSystemWatcher>();
        connect(m_own.get(), &QFileSystemWatcher::fileChanged, this, &BoardLockWatch::lookSoon);
    }
    if (m_own->files() != QStringList{own}) {
        if (!m_own->files().isEmpty())
            m_own->removePaths(m_own->files());
        m_own->addPath(own);
    }
}

void BoardLockWatch::follow()
{
    followOwn();
    const QString waiting = m_locks.waiting();
    if (waiting.isEmpty()) {
        stopFollowing();
        return;
    }
    const QString lock = boardLockPath(waiting);
    const QString folder = QFileInfo(lock).absolutePath();
    // The folder stays watched from one look to the next, so that no change between them is lost;
    // the lock file is watched afresh (the one seen before may have been replaced since).
    if (!m_files) {
        m_files = std::make_unique<QFileSystemWatcher>();
        connect(m_files.get(), &QFileSystemWatcher::directoryChanged, this, &BoardLockWatch::lookSoon);
        connect(m_files.get(), &QFileSystemWatcher::fileChanged, this, &BoardLockWatch::lookSoon);
    }
    if (!m_files->directories().contains(folder)) {
        if (!m_files->directories().isEmpty())
            m_files->removePaths(m_files->directories());
        m_files->addPath(folder);
    }
    if (!m_files->files().isEmpty())
        m_files->removePaths(m_files->files());
    bool seen = m_files->directories().contains(folder) && !othersChangesUnseen(folder);
    if (QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink())
        m_files->addPath(lock);

    // The program that holds the lock, followed to its end when it runs here.
    const BoardLockEntry entry = lookAtBoardLock(waiting);
    const std::optional<BoardLockOwner> &owner = entry.owner;
    // An empty file at the lock's name changes by its age alone (it becomes a lock whose making was
    // cut short after a minute): it is looked at each second while it stands.
    if (entry.emptyFile)
        seen = false;
    const qint64 pid = owner && ofThisMachine(*owner) && lockOwnerRuns(*owner) ? owner->pid : 0;
    if (pid != m_processPid) {
        m_processEnd.reset();
        if (m_processFd >= 0)
            ::close(m_processFd);
        m_processFd = pid > 0 ? processDescriptor(pid) : -1;
        m_processPid = m_processFd >= 0 ? pid : 0;
        if (m_processFd >= 0 && !ended(m_processFd)) {
            m_processEnd = std::make_unique<QSocketNotifier>(qintptr(m_processFd), QSocketNotifier::Read);
            connect(m_processEnd.get(), &QSocketNotifier::activated, this, [this] {
                m_processEnd->setEnabled(false); // once: it stays readable
                lookSoon();
            });
        }
    }
    if (pid > 0 && !(m_processEnd && m_processEnd->isEnabled()))
        seen = false; // a process that cannot be followed, or has ended and still holds the lock

    if (seen) {
        m_clock.reset();
        m_means = Means::Events;
        return;
    }
    if (!m_clock) {
        m_clock = std::make_unique<QTimer>();
        connect(m_clock.get(), &QTimer::timeout, this, &BoardLockWatch::look);
        m_clock->start(1000);
    }
    m_means = Means::Clock;
}

} // namespace ombrix
