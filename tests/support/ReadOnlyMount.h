#pragma once
// A file or folder that nobody may write, root included, for the length of a test: the path is
// bound onto itself read-only in a mount namespace of the test process's own (Linux, needs the
// administrator's rights, which a test run as root has). The rest of the system sees no change, and
// the mount goes when the object does.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace ombrix::test {

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString &path) : m_path(path.toLocal8Bit())
    {
        // Our own mount namespace, in which no mount travels back to the system's.
        if (unshare(CLONE_NEWNS) != 0) {
            fail("unshare");
            return;
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            fail("mount --make-rprivate /");
            return;
        }
        if (mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            fail("mount --bind");
            return;
        }
        m_mounted = true;
        if (mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            fail("mount -o remount,ro,bind");
            return;
        }
        m_active = true;
    }
    ~ReadOnlyMount()
    {
        if (m_mounted)
            umount2(m_path.constData(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool active() const { return m_active; }
    QString error() const { return m_error; }

private:
    void fail(const char *step)
    {
        m_error = QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    }

    QByteArray m_path;
    bool m_mounted = false;
    bool m_active = false;
    QString m_error;
};

} // namespace ombrix::test
