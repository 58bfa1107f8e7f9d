#include "PrivateMounts.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

PrivateMounts::PrivateMounts()
{
    m_previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_previous < 0) {
        fail(QStringLiteral("no /proc/thread-self/ns/mnt"));
        return;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        fail(QStringLiteral("unshare(CLONE_NEWNS) refused"));
        ::close(m_previous);
        m_previous = -1;
        return;
    }
    // Mounts made here must not propagate back to the namespace the thread came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        fail(QStringLiteral("making / private refused"));
        return;
    }
    m_active = true;
}

PrivateMounts::~PrivateMounts()
{
    if (m_previous < 0)
        return;
    // The mounts are undone first: a thread the test started meanwhile shares this thread's file
    // system context, and then the kernel refuses the way back; the view stays the one the thread
    // had before, only private.
    for (auto it = m_mounted.crbegin(); it != m_mounted.crend(); ++it) {
        if (::umount2(it->constData(), MNT_DETACH) != 0) {
            // Later tests must not run on a read-only or full folder.
            std::fprintf(stderr, "PrivateMounts: cannot undo the mount on %s: %s\n", it->constData(),
                         std::strerror(errno));
            std::abort();
        }
    }
    ::setns(m_previous, CLONE_NEWNS);
    ::close(m_previous);
}

bool PrivateMounts::makeReadOnly(const QString &folder)
{
    if (!m_active)
        return false;
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return fail(QStringLiteral("bind mount of ") + folder);
    m_mounted.append(path);
    if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return fail(QStringLiteral("read-only remount of ") + folder);
    return true;
}

bool PrivateMounts::mountSmallTmpfs(const QString &folder, qint64 bytes)
{
    if (!m_active)
        return false;
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0)
        return fail(QStringLiteral("tmpfs on ") + folder);
    m_mounted.append(path);
    return true;
}

bool PrivateMounts::fail(const QString &what)
{
    m_why = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
