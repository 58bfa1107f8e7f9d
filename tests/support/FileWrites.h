#pragma once
// Counts the writes of one file while it is watched, as the kernel reports them (inotify on its
// folder): a file renamed onto it (a save through a temporary file) and a write of the file itself
// closed, one each.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

class FileWrites {
public:
    explicit FileWrites(const QString &path) : m_name(QFile::encodeName(QFileInfo(path).fileName()))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0
            && ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                                   IN_MOVED_TO | IN_CLOSE_WRITE)
                   < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    bool watching() const { return m_fd >= 0; }

    // The writes of the file since the watch began or since the last call.
    int count()
    {
        int n = 0;
        alignas(inotify_event) char buf[16384];
        for (;;) {
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got <= 0)
                return n;
            for (ssize_t at = 0; at < got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len > 0 && QByteArray(e->name) == m_name)
                    ++n;
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

} // namespace testsupport
