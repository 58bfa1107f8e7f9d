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
    if (::setns(m_previous, CLONE_NEWNS) != 0) {
        // The thread would keep a view that other tests do not expect: stop here rather than let
        // later tests run on read-only folders.
        std::fprintf(stderr, "PrivateMounts: cannot return to the previous mount namespace: %s\n",
                     std::strerror(errno));
        std::abort();
    }
    ::close(m_previous);
}

bool PrivateMounts::makeReadOnly(const QString &folder)
{
    if (!m_active)
        return false;
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return fail(QStringLiteral("bind mount of ") + folder);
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
    return true;
}

bool PrivateMounts::fail(const QString &what)
{
    m_why = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
