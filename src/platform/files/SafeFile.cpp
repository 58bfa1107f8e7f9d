#include "platform/files/SafeFile.h"

#include "platform/files/FileErrors.h"
#include "platform/files/LinkChain.h"
#include "platform/files/ReplacedFiles.h"
#include "platform/files/SafeFileSeams.h"

#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ombrix {

namespace {
// A replaced file this large has its blocks freed a slice at a time.
constexpr qint64 kLargeReplaced = qint64(64) << 20;

// A file system that holds no permissions (some user-space drivers answer ENOSYS or EPERM to a mode
// change of a file this program just made): the file is written all the same, with the mode the
// file system gives it.
bool modeNotHeld(int error) { return error == ENOSYS || error == EPERM || error == EOPNOTSUPP; }

// Whether a nameless file can be named through /proc (the link of its open descriptor).
bool procFdUsable()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

QByteArray procFdPath(int fd) { return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd); }
} // namespace

SafeFile::SafeFile(const QString &path, AtLink atLink) : m_path(path), m_holdFrom(kLargeReplaced), m_atLink(atLink)
{
    // Followed, the file the chain of links leads to is replaced, every link kept; otherwise the
    // entry at the path itself, a link included, is replaced.
    if (atLink == AtLink::Follow)
        m_path = linkChainEnd(path, &m_linkError);
    const QFileInfo info(m_path);
    m_template = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                   + QStringLiteral(".ombrix-XXXXXX"));
    m_final = QFile::encodeName(info.absoluteFilePath());
    m_folder = QFile::encodeName(info.absolutePath());
}

SafeFile::~SafeFile()
{
    discard();
    if (m_replaced >= 0)
        closeReplaced(m_replaced);
}

bool SafeFile::refuse(int error)
{
    m_error = error;
    return false;
}

bool SafeFile::fail(int error)
{
    m_error = error;
    discard();
    return false;
}

bool SafeFile::open()
{
    discard();
    m_error = 0;
    m_size = 0;
    m_sum = RunningChecksum();
    if (m_linkError)
        return refuse(m_linkError);
    m_temp = m_template;
    int fd = -1;
#ifdef O_TMPFILE
    // A nameless file: a process killed before it is complete leaves nothing in the folder.
    if (safefileseams::namelessAllowed() && procFdUsable()) {
        fd = ::open(m_folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // A file system that cannot make one says so in one of these ways: a named file instead.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            m_error = errno;
            return false;
        }
        m_nameless = fd >= 0;
    }
#endif
    if (fd < 0) {
        fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            return false;
        }
        m_created = true;
    }
    m_fd = fd;
    FileErrors::lockWorkFile(fd);
    // Owner-only while it is written; it takes the mode of the file replaced, else the one a new
    // file gets, when it goes in place.
    // A link replaced gives no mode of its own (nor its target's): the new file's is taken.
    struct stat st {};
    const int found = m_atLink == AtLink::Follow ? ::stat(m_final.constData(), &st) : ::lstat(m_final.constData(), &st);
    if (found == 0 && (m_atLink == AtLink::Follow || S_ISREG(st.st_mode))) {
        m_mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
    }
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 && !modeNotHeld(errno))
        return fail(errno);
    return true;
}

bool SafeFile::write(const char *data, qint64 length)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    safefileseams::diskStep(SafeFileDiskSeam::Write);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, data + done, size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return refuse(n < 0 ? errno : ENOSPC);
        if (m_summing)
            m_sum.add(reinterpret_cast<const unsigned char *>(data + done), size_t(n));
        done += n;
    }
    m_size += length;
    return true;
}

bool SafeFile::write(const QList<QByteArray> &pieces)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    // Up to kBatch pieces a call; a short write goes on from where it stopped.
    constexpr int kBatch = 512;
    iovec iov[kBatch];
    qsizetype next = 0; // the first piece not yet handed to the system
    qsizetype done = 0; // bytes of that piece already written
    while (next < pieces.size()) {
        int count = 0;
        for (qsizetype i = next; i < pieces.size() && count < kBatch; ++i) {
            const QByteArray &b = pieces[i];
            const qsizetype skip = i == next ? done : 0;
            if (b.size() - skip <= 0)
                continue;
            iov[count].iov_base = const_cast<char *>(b.constData() + skip);
            iov[count].iov_len = size_t(b.size() - skip);
            ++count;
        }
        if (count == 0)
            break;
        const ssize_t n = ::writev(m_fd, iov, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return refuse(n < 0 ? errno : ENOSPC);
        m_size += n;
        if (m_summing) {
            size_t rest = size_t(n);
            for (int k = 0; k < count && rest > 0; ++k) {
                const size_t take = std::min(rest, iov[k].iov_len);
                m_sum.add(static_cast<const unsigned char *>(iov[k].iov_base), take);
                rest -= take;
            }
        }
        qsizetype left = n;
        while (left > 0 && next < pieces.size()) {
            const qsizetype rest = pieces[next].size() - done;
            if (left >= rest) {
                left -= rest;
                ++next;
                done = 0;
            } else {
                done += left;
                left = 0;
            }
        }
        while (next < pieces.size() && pieces[next].size() == done) {
            ++next;
            done = 0;
        }
    }
    return true;
}

bool SafeFile::restrictToOwner()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0)
        return fail(errno);
    m_mode = S_IRUSR | S_IWUSR;
    return true;
}

void SafeFile::startWriteback(qint64 from, qint64 to)
{
    if (m_fd >= 0 && to > from)
        safefileseams::diskStep(SafeFileDiskSeam::StartWriteback);
#ifdef __linux__
    if (m_fd >= 0 && to > from)
        ::sync_file_range(m_fd, from, to - from, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

void SafeFile::waitWriteback(qint64 from, qint64 to)
{
#ifdef __linux__
    // The system tells a failed write of the file once, to the first wait or flush that asks: it is
    // kept until the flush.
    if (m_fd >= 0 && to > from
        && ::sync_file_range(m_fd, from, to - from,
                             SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER)
               != 0
        && m_writeError == 0 && errno != EINVAL && errno != ESPIPE)
        m_writeError = errno;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

void SafeFile::dropCached(qint64 from, qint64 to)
{
    if (m_fd >= 0 && to > from)
        ::posix_fadvise(m_fd, from, to - from, POSIX_FADV_DONTNEED);
}

bool SafeFile::flush()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    // A file system that cannot sync (EINVAL) keeps what it has: there is nothing to wait for. A
    // failure is told, the work file left as it is: a worker may run the flush, and only the file's
    // owner discards it, once the flush has ended.
    if (m_writeError != 0)
        return refuse(m_writeError);
    if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return refuse(errno);
    return true;
}

int SafeFile::flushFileSystem() const
{
    if (m_fd < 0)
        return m_error ? m_error : EBADF;
    return ::syncfs(m_fd) == 0 ? 0 : errno;
}

bool SafeFile::checkFlushed()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (m_writeError != 0)
        return refuse(m_writeError);
#ifdef __linux__
    // The whole file (a length of 0 runs to its end): its writes all ended, a failed one told.
    if (::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER)
            != 0
        && errno != EINVAL && errno != ESPIPE)
        return refuse(errno);
    return true;
#else
    return flush();
#endif
}

quint64 SafeFile::fileSystem() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return quint64(st.st_dev);
}

bool SafeFile::nameWorkFile()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray source = procFdPath(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temp = m_template;
        for (qsizetype i = m_temp.size() - 6; i < m_temp.size(); ++i)
            m_temp[i] = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, m_temp.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_created = true;
            m_nameless = false;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool SafeFile::putInPlace()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (::fchmod(m_fd, m_mode) != 0 && !modeNotHeld(errno))
        return fail(errno);
    if (m_nameless) {
        // No file has the target's name: the work file takes it at once, nothing to replace.
        if (::linkat(AT_FDCWD, procFdPath(m_fd).constData(), AT_FDCWD, m_final.constData(), AT_SYMLINK_FOLLOW)
            == 0) {
            m_nameless = false;
            notePlaced();
            const int closing = ::close(m_fd);
            m_fd = -1;
            if (closing != 0) {
                const int error = errno;
                ::unlink(m_final.constData());
                return fail(error);
            }
            return true;
        }
        // A file has it: the work file gets a temporary name, which the rename puts in its place.
        if (errno != EEXIST || !nameWorkFile())
            return fail(errno);
    }
    // A large file about to be replaced is held open, so that the rename does not free its blocks.
    struct stat st {};
    int old = -1;
    if (::lstat(m_final.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= m_holdFrom) {
        old = ::open(m_final.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (old < 0) // a file its owner may not write: held all the same, freed whole when closed
            old = ::open(m_final.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    // Renamed while it is still open, and so locked: the clean-up of another job's work files
    // leaves it alone until it has the target's name.
    safefileseams::beforeRename(QFile::decodeName(m_temp));
    if (::rename(m_temp.constData(), m_final.constData()) != 0) {
        const int error = errno;
        if (old >= 0)
            closeReplaced(old);
        return fail(error);
    }
    m_created = false; // nothing left to remove
    if (m_replaced >= 0)
        closeReplaced(m_replaced);
    m_replaced = old;
    notePlaced();
    const int closing = ::close(m_fd);
    m_fd = -1;
    if (closing != 0)
        return refuse(errno);
    return true;
}

void SafeFile::notePlaced()
{
    struct stat now {};
    if (::fstat(m_fd, &now) == 0)
        m_placedAs = FileIdentity::of(now);
}

bool SafeFile::freeReplacedStep()
{
    return freeReplacedSlice(m_replaced);
}

int SafeFile::releaseReplaced()
{
    const int fd = m_replaced;
    m_replaced = -1;
    return fd;
}

void SafeFile::freeHeld(int fd)
{
    while (freeReplacedSlice(fd)) {
    }
}

void SafeFile::discard()
{
    unname();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_nameless = false;
}

void SafeFile::unname()
{
    if (m_created) {
        ::unlink(m_temp.constData());
        m_created = false;
    }
}

void SafeFile::settle(qint64 from, qint64 to)
{
    for (qint64 at = from; at < to;) {
        const qint64 end = std::min(to, at + kSettleSlice);
        waitWriteback(at, end);
        dropCached(at, end);
        at = end;
    }
}

} // namespace ombrix
