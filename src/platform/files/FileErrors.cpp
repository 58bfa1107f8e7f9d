#include "platform/files/FileErrors.h"

#include "platform/files/SafeFile.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
    {ELOOP, nullptr, "le chemin passe par plus de 40 liens symboliques à la suite, ou par une boucle de liens"},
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

// What the file system of `path` (its nearest existing folder) tells of a write there now: ENOSPC
// when it is full, EROFS when it is mounted read-only, the refusal of a write to the file or its
// folder; 0 when nothing stands in the way.
int fileSystemError(const QString &path)
{
    QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!folder.isEmpty() && !QFileInfo(folder).isDir() && folder != QStringLiteral("/"))
        folder = QFileInfo(folder).absolutePath();
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY)
            return EROFS;
        if (fs.f_bavail == 0 || (fs.f_files > 0 && fs.f_favail == 0))
            return ENOSPC;
    }
    return writeAccessError(path);
}

bool namesACause(int errorNumber)
{
    if (errorNumber == 0 || errorNumber == EIO)
        return false;
    for (const Known &k : kKnown) {
        if (k.number == errorNumber)
            return true;
    }
    return false;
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

int errorNumber(const QFileDevice &file)
{
    const QString text = file.errorString();
    int named = 0;
    for (const Known &k : kKnown) {
        const QString system = QString::fromLocal8Bit(std::strerror(k.number));
        // Qt's own wording, in English or as the program's translations give it.
        const bool qtWords = k.qtText
            && (text.contains(QLatin1String(k.qtText), Qt::CaseInsensitive)
                || text.contains(QCoreApplication::translate("QIODevice", k.qtText), Qt::CaseInsensitive));
        if (qtWords
            || (!system.isEmpty() && text.contains(system, Qt::CaseInsensitive))) {
            named = k.number;
            break;
        }
    }
    // Qt's own wording names no system error ("Existing file ... is not writable", a failed
    // commit): ask the file system.
    if (!namesACause(named) && !file.fileName().isEmpty()) {
        if (const int e = fileSystemError(file.fileName()))
            return e;
    }
    return named;
}

QString cause(const QFileDevice &file)
{
    return cause(errorNumber(file));
}

QString causeAt(const QString &path, int errorNumber)
{
    if (!namesACause(errorNumber) && !path.isEmpty()) {
        if (const int e = fileSystemError(path))
            return cause(e);
    }
    return cause(errorNumber);
}

QString cannotWriteBecause(const QString &path, const QString &causeSentence)
{
    return QStringLiteral("Le fichier ") + path + QStringLiteral(" n'a pas pu être écrit : ") + causeSentence;
}

QString cannotWrite(const QString &path, int errorNumber)
{
    return cannotWriteBecause(path, sentence(causeAt(path, errorNumber)));
}

QString cannotWrite(const QString &path, const QFileDevice &file)
{
    return cannotWriteBecause(path, sentence(cause(file)));
}

int vbErrorNumber(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return 61;
    case EACCES:
    case EPERM:
    case EROFS:
        return 70;
    default:
        return 75;
    }
}

QString sentence(const QString &cause)
{
    if (cause.isEmpty())
        return cause;
    return cause.at(0).toUpper() + cause.mid(1) + QLatin1Char('.');
}

bool writeWhole(const QString &path, const QList<QByteArray> &pieces, QString *errorText, bool ownerOnly, AtLink atLink,
                FileIdentity *placed)
{
    // Written with the system's calls, so that every failure keeps its error number: a buffered
    // writer can lose the error of its last flush (a full disk) and rename an empty file into place.
    SafeFile file(path, atLink);
    if (file.open() && (!ownerOnly || file.restrictToOwner()) && file.write(pieces) && file.commit()) {
        if (placed)
            *placed = file.placedAs();
        return true;
    }
    if (errorText)
        *errorText = sentence(causeAt(file.path(), file.error()));
    return false;
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText, bool ownerOnly, AtLink atLink)
{
    return writeWhole(path, QList<QByteArray>{bytes}, errorText, ownerOnly, atLink);
}

bool folderTakesNewFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.ombrix-XXXXXX"));
    if (!probe.open())
        return false;
    lockWorkFile(int(probe.handle()));
    return true; // removed when `probe` goes
}

bool lockWorkFile(int fd)
{
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

int removeStaleWorkFiles(const QString &folder, int minAgeSeconds, const QRegularExpression &extra)
{
    static const QRegularExpression ours(QStringLiteral("^\\.(.+\\.)?ombrix-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch() && !(extra.isValid() && !extra.pattern().isEmpty() && extra.match(name).hasMatch()))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        const bool candidate = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
            && now - qint64(st.st_mtim.tv_sec) >= minAgeSeconds;
        // A write under way holds the lock: the file is only removed while this side holds it.
        if (candidate && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat again {};
            // Still the same file under that name (not replaced meanwhile).
            if (::lstat(path.constData(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev
                && ::unlink(path.constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

} // namespace ombrix::FileErrors
