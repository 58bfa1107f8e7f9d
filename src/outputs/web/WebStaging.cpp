/*
 * Does the disk work under a web export: it creates a locked working folder beside the site,
 * writes and copies files into it, and clears away the folders that interrupted runs left behind.
 * `StagingFolder::make` first has `removeExportLeftovers` sweep the output folder, then creates
 * its own folder and keeps the descriptor that carries the lock until `remove`. That lock is what
 * a later sweep tests to tell a live folder from an abandoned one. The file helpers return an
 * errno value, 0 for success, whereas `make` throws `WebFailure`.
 */
#include "outputs/web/WebStaging.h"

#include "platform/files/FileErrors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix::web {

namespace sitefile {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QString reasonFor(int error)
{
    return FileErrors::sentence(FileErrors::cause(error));
}

// Only ENOENT counts as free. Another lstat error, such as a denied permission, reads as taken, so
// `putBack` then leaves its file where it is.
bool isFree(const QString &path)
{
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) != 0 && errno == ENOENT;
}

bool isRealFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRealFile(const QString &path)
{
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void removeEntry(const QString &path)
{
    const QFileInfo fi(path);
    // isDir() follows links, so the link test is needed too: without it, a link to a folder would
    // have that folder's contents deleted.
    if (fi.isSymLink() || !fi.isDir()) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    // Hidden brings in dot names such as ".ancien", System dangling links. An entry missed here
    // would make the rmdir below fail, as it takes only an empty folder.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        removeEntry(dir.filePath(n));
    QDir().rmdir(path);
}

int writeNewFile(const QString &path, const QList<QByteArray> &parts)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return errno;
    for (const QByteArray &bytes : parts) {
        const char *p = bytes.constData();
        qint64 left = bytes.size();
        // write() may take less than it was given: with 100 bytes left and 60 taken, the next turn
        // sends the other 40.
        while (left > 0) {
            const ssize_t n = ::write(fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // Read before close(), which may change errno. A write of 0 bytes sets no errno,
                // so it is reported as a full disk.
                const int error = n < 0 ? errno : ENOSPC;
                ::close(fd);
                return error;
            }
            p += n;
            left -= n;
        }
    }
    // Some file systems report a failed write only at close, so its result counts as well.
    return ::close(fd) == 0 ? 0 : errno;
}

int writeNewFile(const QString &path, const QByteArray &bytes) { return writeNewFile(path, QList<QByteArray>{bytes}); }

int copyInto(int in, const QString &target, bool *readFailed)
{
    *readFailed = false;
    // O_EXCL makes an existing target fail with EEXIST instead of being overwritten. `in` stays
    // open for the caller to close.
    const int out = ::open(nativePath(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0)
        return errno;
    int error = 0;
    // The kernel copies (and shares the blocks where the file system can); where it cannot, the
    // bytes go through a buffer.
    bool kernel = true;
    while (kernel) {
        // Null offsets make the call use and advance both files' own positions, so the buffer loop
        // below carries on wherever the kernel stopped. Each call asks for at most 1 GiB; 0 means
        // the end of `in`.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF
            || errno == EPERM) {
            kernel = false;
            break;
        }
        error = errno;
        break;
    }
    if (!kernel) {
        char buffer[1 << 16];
        while (true) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                *readFailed = true;
                break;
            }
            if (n == 0)
                break;
            const char *p = buffer;
            ssize_t left = n;
            while (left > 0 && !error) {
                const ssize_t w = ::write(out, p, size_t(left));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    error = w < 0 ? errno : ENOSPC;
                else {
                    p += w;
                    left -= w;
                }
            }
            if (error)
                break;
        }
    }
#ifdef __linux__
    // Its way to the disk starts now, not at the end's sync: a site of camera photos would
    // otherwise leave gigabytes for that sync after the last copy.
    if (!error)
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    // An earlier error is kept, since it is nearer the cause than what close() says.
    if (::close(out) != 0 && !error)
        error = errno;
    return error;
}

} // namespace sitefile

using namespace sitefile;

namespace {

// Opens a folder (never through a link) for its lock; -1 when it cannot be opened.
int openFolder(const QString &path)
{
    return ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

bool isStagingName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^\\.ombrix_pages_[A-Za-z0-9]{6}$"));
    return re.match(name).hasMatch();
}

// Moves what stands in `from` to `to` when `to` is free.
void putBack(const QString &from, const QString &to)
{
    // rename() would silently replace a file already at `to`, hence the test. When the place is
    // taken, the old file stays in the staging folder.
    if (isFree(to))
        ::rename(nativePath(from).constData(), nativePath(to).constData());
}

// Moves the files of folder `from` into folder `to` where their names are free there.
void putBackFiles(const QString &from, const QString &to)
{
    if (!isRealFolder(from))
        return;
    if (isFree(to))
        QDir().mkdir(to);
    if (!isRealFolder(to))
        return;
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &n : names)
        putBack(from + u'/' + n, to + u'/' + n);
}

// Puts back the old pages and pictures that an interrupted swap had moved aside into `staging`.
void restoreMovedAside(const QString &staging, const QString &folder)
{
    const QString old = staging + QStringLiteral("/.ancien");
    if (!isRealFolder(old))
        return;
    const QString images = folder + u'/' + kImagesFolder;
    // The order matters: a whole entry goes back first if the images name is free. Once
    // "images_dossier" has moved that way, `putBackFiles` finds no such folder and returns; if the
    // name was taken, its files are merged in one by one.
    putBack(old + QStringLiteral("/images_lien"), images);
    putBack(old + QStringLiteral("/images_dossier"), images);
    putBackFiles(old + QStringLiteral("/images_dossier"), images);
    putBackFiles(old + QStringLiteral("/images"), images);
    const QString pages = old + QStringLiteral("/pages");
    if (isRealFolder(pages)) {
        const QStringList names = QDir(pages).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &n : names)
            putBack(pages + u'/' + n, folder + u'/' + n);
    }
}

} // namespace

int removeExportLeftovers(const QString &folder)
{
    const QString out = QDir::cleanPath(folder);
    // Hidden is required because staging names begin with a dot.
    const QStringList names = QDir(out).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int removed = 0;
    for (const QString &name : names) {
        if (!isStagingName(name))
            continue;
        const QString path = out + u'/' + name;
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        struct stat st {};
        // The checks run on the opened descriptor, so they concern the very folder that gets
        // locked, even if its name changes hands meanwhile.
        bool stale = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
        // LOCK_NB returns at once instead of waiting for the running export to end.
        if (stale && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Held by a running export; on a file system that keeps no locks, left for a day.
            stale = errno != EWOULDBLOCK && errno != EINTR
                    && QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).secsTo(QDateTime::currentDateTime()) > 86400;
        }
        // Restoring comes before removal, which would otherwise delete the old pages. The
        // descriptor is closed only afterwards, so the lock covers both.
        if (stale) {
            restoreMovedAside(path, out);
            removeEntry(path);
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

void StagingFolder::make(const QString &outputFolder)
{
    removeExportLeftovers(outputFolder);
    for (int attempt = 0; attempt < 5 && m_path.isEmpty(); ++attempt) {
        QByteArray name = nativePath(outputFolder + QStringLiteral("/.ombrix_pages_XXXXXX"));
        if (!::mkdtemp(name.data()))
            throw WebFailure{75, outputFolder, reasonFor(errno)};
        const int fd = openFolder(QFile::decodeName(name));
        if (fd < 0) {
            const int error = errno;
            ::rmdir(name.constData());
            throw WebFailure{75, outputFolder, reasonFor(error)};
        }
        // Another export's clean-up may have taken the new folder for a stale one before it was
        // locked: it is gone then, and another is made.
        ::flock(fd, LOCK_EX);
        struct stat st {};
        // A removed folder that is still open has a link count of 0.
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        // Path and descriptor are set together, which also ends the loop.
        m_fd = fd;
        m_path = QFile::decodeName(name);
    }
    if (m_path.isEmpty())
        throw WebFailure{75, outputFolder, QStringLiteral("le dossier ne peut pas être créé")};
    // `m_path` is already set, so `remove` cleans up if this throws. The error names the images
    // folder's final place, not the staging one.
    if (::mkdir(nativePath(m_path + u'/' + kImagesFolder).constData(), 0777) != 0)
        throw WebFailure{75, outputFolder + u'/' + kImagesFolder, reasonFor(errno)};
}

// One syncfs() covers every file written so far, which is why the writers above do not sync their
// own. It needs the descriptor opened by `make`.
int StagingFolder::syncToDisk() const
{
    return ::syncfs(m_fd) == 0 ? 0 : errno;
}

void StagingFolder::remove()
{
    // Deleted while the lock is still held, so no other export's sweep works on the folder at the
    // same time. A second call finds nothing to do.
    if (!m_path.isEmpty())
        removeEntry(m_path);
    m_path.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace ombrix::web
