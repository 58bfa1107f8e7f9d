#pragma once
// What tells that a file is still the one a job of this program put in place, without reading it:
// its device and inode, its size, and the times of its last change and last write, to the
// nanosecond. Nobody can set the time of a change: a file rewritten, truncated, renamed over or
// restored from elsewhere no longer matches, and is read to be known.
#include <QtGlobal>

#include <sys/stat.h>

namespace ombrix {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: not known
    qint64 changedNs = 0;
    qint64 modifiedNs = 0;

    bool known() const { return size >= 0; }
    static FileIdentity of(const struct stat &st)
    {
        return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

} // namespace ombrix
