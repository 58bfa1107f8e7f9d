#include "platform/FileErrors.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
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

bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile f(path);
    const auto failed = [&] {
        if (errorText)
            *errorText = sentence(cause(f));
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return failed();
    if (f.write(bytes) != bytes.size()) {
        const bool r = failed();
        f.cancelWriting();
        return r;
    }
    if (!f.commit())
        return failed();
    return true;
}

bool folderTakesNewFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.ombrix-XXXXXX"));
    return probe.open(); // removed when `probe` goes
}

} // namespace ombrix::FileErrors
