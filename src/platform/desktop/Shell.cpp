#include "platform/desktop/Shell.h"

#include "platform/files/FileErrors.h"
#include "platform/files/ReplacedFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ombrix::Shell {

namespace {
// The desktop starts the program that opens it (the replaced files kept meanwhile, as for every
// program started).
bool desktopOpen(const QUrl &url)
{
    const ReplacedFilesKept kept;
    return QDesktopServices::openUrl(url);
}

Opener &opener()
{
    static Opener o = desktopOpen;
    return o;
}

// Creates `path` and the missing folders above it, each new one readable by its owner only.
bool makeOwnerOnlyPath(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !makeOwnerOnlyPath(parent))
        return false;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir();
}

// The user's home trash as the desktop's trash specification lays it out: $XDG_DATA_HOME/Trash
// (~/.local/share/Trash when the variable is unset or not absolute) with its folders "files" and
// "info". Made before a move, so that the move finds it where file managers look for it.
void prepareHomeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString trash = data + QStringLiteral("/Trash");
    makeOwnerOnlyPath(trash + QStringLiteral("/files"));
    makeOwnerOnlyPath(trash + QStringLiteral("/info"));
}
} // namespace

bool openDocument(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openUrl(const QUrl &url) { return url.isValid() && opener()(url); }

bool moveToTrash(const QString &path, QString *error)
{
    QFile f(path);
    if (!path.isEmpty() && QFileInfo::exists(path))
        prepareHomeTrash();
    if (!path.isEmpty() && f.moveToTrash())
        return true;
    if (error)
        *error = path.isEmpty() || !QFileInfo::exists(path) ? QStringLiteral("Fichier introuvable") : FileErrors::cause(f);
    return false;
}

Opener setOpener(Opener o)
{
    Opener previous = opener();
    opener() = o ? std::move(o) : Opener(desktopOpen);
    return previous;
}

} // namespace ombrix::Shell

namespace ombrix {

ShellResponder::ShellResponder(bool result)
{
    m_previous = Shell::setOpener([this, result](const QUrl &url) {
        m_opened << url;
        return result;
    });
}

ShellResponder::~ShellResponder() { Shell::setOpener(m_previous); }

} // namespace ombrix
