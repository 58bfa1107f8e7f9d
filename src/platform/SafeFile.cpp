#include "platform/SafeFile.h"

#include "platform/FileErrors.h"
#include "platform/WorkAside.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ombrix {

namespace {
// The open files a batch leaves to the rest of the program.
constexpr int kOpenFilesReserve = 128;
// A replaced file this large has its blocks freed a slice at a time.
constexpr qint64 kLargeReplaced = qint64(64) << 20;
constexpr qint64 kFreeSlice = qint64(64) << 20;
// The bytes of a batch waited for on the disk per unit.
constexpr qint64 kSettleSlice = qint64(2) << 20;

int openFilesAllowed()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1 << 16;
    return std::max(8, int(std::min<rlim_t>(limit.rlim_cur, 1 << 20)) - kOpenFilesReserve);
}
} // namespace

SafeFile::SafeFile(const QString &path) : m_path(path)
{
    const QFileInfo link(path);
    if (link.isSymLink())
        m_path = link.symLinkTarget(); // the file the link names is replaced, not the link
    const QFileInfo info(m_path);
    m_template = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                   + QStringLiteral(".ombrix-XXXXXX"));
    m_final = QFile::encodeName(info.absoluteFilePath());
}

SafeFile::~SafeFile()
{
    discard();
    if (m_replaced >= 0)
        ::close(m_replaced);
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
    m_temp = m_template;
    const int fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    m_fd = fd;
    m_created = true;
    FileErrors::lockWorkFile(fd);
    // The mode of the file replaced, else the one a new file gets; owner-only until then (mkostemp).
    struct stat st {};
    mode_t mode;
    if (::stat(m_final.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return fail(errno);
    return true;
}

bool SafeFile::write(const char *data, qint64 length)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(m_fd, data + done, size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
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
            return fail(n < 0 ? errno : ENOSPC);
        m_size += n;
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
    return true;
}

void SafeFile::startWriteback(qint64 from, qint64 to)
{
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
    if (m_fd >= 0 && to > from)
        ::sync_file_range(m_fd, from, to - from,
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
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
    // A file system that cannot sync (EINVAL) keeps what it has: there is nothing to wait for.
    if (::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    return true;
}

bool SafeFile::putInPlace()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    const int closing = ::close(m_fd);
    m_fd = -1;
    if (closing != 0)
        return fail(errno);
    // A large file about to be replaced is held open, so that the rename does not free its blocks.
    struct stat st {};
    int old = -1;
    if (::stat(m_final.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLargeReplaced)
        old = ::open(m_final.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (::rename(m_temp.constData(), m_final.constData()) != 0) {
        const int error = errno;
        if (old >= 0)
            ::close(old);
        return fail(error);
    }
    m_created = false; // nothing left to remove
    if (m_replaced >= 0)
        ::close(m_replaced);
    m_replaced = old;
    return true;
}

bool SafeFile::freeReplacedStep()
{
    if (m_replaced < 0)
        return false;
    struct stat st {};
    // Only a file that has no name left is shortened: the one the rename replaced.
    if (::fstat(m_replaced, &st) != 0 || st.st_nlink != 0 || st.st_size <= kFreeSlice
        || ::ftruncate(m_replaced, st.st_size - kFreeSlice) != 0) {
        ::close(m_replaced); // frees the rest
        m_replaced = -1;
        return false;
    }
    return true;
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_created) {
        ::unlink(m_temp.constData());
        m_created = false;
    }
}

// ---------------------------------------------------------------------------------------------

SafeFileBatch::SafeFileBatch(qint64 writebackLimit) : m_limit(writebackLimit), m_maxOpen(openFilesAllowed()) {}

SafeFileBatch::~SafeFileBatch()
{
    if (m_settling.valid())
        m_settling.wait(); // no worker outlives the files it waits for
    if (m_flushing.valid())
        m_flushing.wait();
}

void SafeFileBatch::add(std::unique_ptr<SafeFile> file)
{
    if (!file)
        return;
    endSettling();
    if (pending() >= m_maxOpen)
        commit();
    file->startWriteback(0, file->size());
    m_waiting += file->size();
    m_files.push_back(std::move(file));
}

void SafeFileBatch::endSettling()
{
    if (!m_settling.valid())
        return;
    m_settling.get();
    m_onDiskBytes += m_settlingSlice;
    m_waiting -= m_settlingSlice;
    m_settlingSlice = 0;
    if (m_onDiskBytes >= m_files[m_onDisk]->size()) {
        ++m_onDisk;
        m_onDiskBytes = 0;
    }
}

bool SafeFileBatch::settleStep()
{
    if (m_settling.valid()) {
        if (m_settling.wait_for(std::chrono::milliseconds(kAnswerSliceMs)) != std::future_status::ready)
            return true;
        endSettling();
        return true;
    }
    // The oldest files first, a slice at a time: their writes were started first.
    if (m_waiting <= m_limit || m_onDisk + 1 >= m_files.size())
        return false;
    SafeFile *oldest = m_files[m_onDisk].get();
    const qint64 from = m_onDiskBytes, slice = std::min(kSettleSlice, oldest->size() - m_onDiskBytes);
    // Nothing else touches that file until the wait has ended: the batch's other calls end it first.
    m_settlingSlice = slice;
    m_settling = std::async(std::launch::async, [oldest, from, slice] {
        passAsideGate();
        oldest->waitWriteback(from, from + slice);
        // On disk, the slice leaves memory: a job of thousands of megabytes does not fill the
        // memory with pages nobody reads again, which the next writes would have to reclaim.
        oldest->dropCached(from, from + slice);
    });
    return true;
}

bool SafeFileBatch::commitStep()
{
    endSettling();
    if (m_files.empty())
        return false;
    if (size_t(m_flushed) < m_files.size()) {
        if (!m_flushing.valid()) {
            // Nothing else touches the files until their flushes have ended: the next calls wait.
            std::vector<SafeFile *> files;
            for (size_t i = size_t(m_flushed); i < m_files.size(); ++i)
                files.push_back(m_files[i].get());
            m_flushing = std::async(std::launch::async, [files] {
                passAsideGate();
                std::vector<int> errors;
                for (SafeFile *f : files)
                    errors.push_back(f->flush() ? 0 : f->error());
                return errors;
            });
            return true;
        }
        if (m_flushing.wait_for(std::chrono::milliseconds(kAnswerSliceMs)) != std::future_status::ready)
            return true;
        const std::vector<int> errors = m_flushing.get();
        for (int error : errors) {
            std::unique_ptr<SafeFile> &f = m_files[size_t(m_flushed++)];
            if (error != 0) {
                m_failures.append({f->path(), error});
                f.reset();
            }
        }
        return true;
    }
    // Renamed in the order they came (a later file of the same name replaces an earlier one).
    while (m_renamed < m_files.size()) {
        std::unique_ptr<SafeFile> &f = m_files[m_renamed];
        if (!f) {
            ++m_renamed;
            continue;
        }
        if (f->freeReplacedStep())
            return true;
        if (!f->isOpen()) { // put in place, the file it replaced freed
            f.reset();
            ++m_renamed;
            continue;
        }
        if (!f->putInPlace()) {
            m_failures.append({f->path(), f->error()});
            f.reset();
            ++m_renamed;
        }
        return true;
    }
    m_files.clear();
    m_flushed = 0;
    m_renamed = 0;
    m_onDisk = 0;
    m_onDiskBytes = 0;
    m_waiting = 0;
    ++m_commits;
    return false;
}

} // namespace ombrix
