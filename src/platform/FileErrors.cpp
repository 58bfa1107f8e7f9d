#include "platform/FileErrors.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ombrix::FileErrors {

namespace {

struct Known {
    int number;
    const char *qtText; // Qt's own wording for a few errors, nullptr when it uses the system's
    const char *french;
};

// Most specific first: the error texts are matched in this order.
const Known kKnown[] = {
    {ENOSPC, "No space left on device", "disque plein"},
    {EDQUOT, nullptr, "quota de disque dépassé"},
    {EROFS, nullptr, "support en lecture seule"},
    {EACCES, "Permission denied", "accès refusé"},
    {EPERM, nullptr, "accès refusé"},
    {EFBIG, nullptr, "fichier trop volumineux"},
    {ENOENT, "No such file or directory", "dossier ou fichier introuvable"},
    {ENOTDIR, nullptr, "dossier introuvable"},
    {EISDIR, nullptr, "un dossier porte ce nom"},
    {ENAMETOOLONG, nullptr, "nom de fichier trop long"},
    {EMFILE, "Too many open files", "trop de fichiers ouverts"},
    {ENFILE, nullptr, "trop de fichiers ouverts"},
    {ETXTBSY, nullptr, "fichier en cours d'utilisation"},
    {EIO, nullptr, "erreur d'entrée-sortie du disque"},
};

const char kUnknown[] = "erreur d'écriture";

// The system's answer to "may this file (else its folder) be written?", or 0 when it may.
int writeAccessError(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), F_OK) == 0)
        return ::access(name.constData(), W_OK) == 0 ? 0 : errno;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(folder.constData(), W_OK) == 0 ? 0 : errno;
}

} // namespace

QString cause(int errorNumber)
{
    for (const Known &k : kKnown) {
        if (k.number == errorNumber)
            return QString::fromUtf8(k.french);
    }
    return QString::fromUtf8(kUnknown);
}

QString cause(const QFileDevice &file)
{
    const QString text = file.errorString();
    for (const Known &k : kKnown) {
        if (k.qtText && text.contains(QLatin1String(k.qtText), Qt::CaseInsensitive))
            return QString::fromUtf8(k.french);
        const QString system = QString::fromLocal8Bit(std::strerror(k.number));
        if (!system.isEmpty() && text.contains(system, Qt::CaseInsensitive))
            return QString::fromUtf8(k.french);
    }
    // Qt's own wording names no system error ("Existing file ... is not writable"): ask the system.
    if (!file.fileName().isEmpty()) {
        if (const int e = writeAccessError(file.fileName()))
            return cause(e);
    }
    return QString::fromUtf8(kUnknown);
}

QString sentence(const QString &cause)
{
    if (cause.isEmpty())
        return cause;
    return cause.at(0).toUpper() + cause.mid(1) + QLatin1Char('.');
}

bool writeWhole(const QString &path, const QList<QByteArray> &pieces, QString *errorText, bool ownerOnly)
{
    // Written with the system's calls, so that every failure keeps its error number: a buffered
    // writer can lose the error of its last flush (a full disk) and rename an empty file into place.
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink())
        target = link.symLinkTarget(); // the file the link names is replaced, not the link
    const QFileInfo info(target);
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                        + QStringLiteral(".XXXXXX"));
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    const auto failed = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        if (fd != -2)
            ::unlink(temp.constData());
        if (errorText)
            *errorText = sentence(cause(error));
        return false;
    };
    if (fd < 0) {
        const int error = errno;
        fd = -2; // nothing to remove
        return failed(error);
    }
    // The mode of the file replaced, else the one a new file gets.
    struct stat st {};
    mode_t mode;
    if (::stat(finalName.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (ownerOnly)
        mode = S_IRUSR | S_IWUSR;
    if (::fchmod(fd, mode) != 0)
        return failed(errno);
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
        const ssize_t n = ::writev(fd, iov, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(n < 0 ? errno : ENOSPC);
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
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return failed(errno);
    const int closing = ::close(fd);
    fd = -1;
    if (closing != 0)
        return failed(errno);
    if (::rename(temp.constData(), finalName.constData()) != 0)
        return failed(errno);
    return true;
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText, bool ownerOnly)
{
    return writeWhole(path, QList<QByteArray>{bytes}, errorText, ownerOnly);
}

bool folderTakesNewFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.ombrix-XXXXXX"));
    return probe.open(); // removed when `probe` goes
}

} // namespace ombrix::FileErrors
