/*
 * Makes and deletes folders for callers that show the outcome as a French sentence, filled in only
 * when they pass a string for it. Both deletions clean the path, then let `refusedOrLink` settle
 * protected folders and links before anything goes to the trash. A real folder is then emptied
 * file by file and removed, or moved to the trash in one piece, sub-folders included.
 */
#include "platform/files/Folders.h"

#include "platform/desktop/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace ombrix::Folders {

namespace {
// A missing path has an empty canonical form, so it falls back to its cleaned absolute path;
// otherwise two different missing folders would compare equal.
QString real(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
}
} // namespace

QString create(const QString &parent, const QString &name, QString *refusal, bool openExisting)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QString();
    if (n.contains(QLatin1Char('/')) || n.contains(QStringLiteral(".."))) {
        if (refusal)
            *refusal = QStringLiteral("Le nom « %1 » ne peut pas être donné à un dossier.").arg(n);
        return QString();
    }
    const QString path = QDir(parent).filePath(n);
    // A plain file of that name is refused even with `openExisting`.
    if (QFileInfo::exists(path) && !(openExisting && QFileInfo(path).isDir())) {
        if (refusal)
            *refusal = QStringLiteral("Le dossier %1 existe déjà.").arg(QDir::cleanPath(path));
        return QString();
    }
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path)) {
        if (refusal)
            *refusal = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(QDir::cleanPath(path));
        return QString();
    }
    return QDir::cleanPath(path);
}

bool isProtected(const QString &folder, const QStringList &alsoProtected)
{
    const QString f = folder.trimmed();
    // A blank path counts as protected, since `QDir` takes an empty one for the current folder.
    if (f.isEmpty())
        return true;
    const QString r = real(f);
    if (r == QLatin1String("/") || r == real(QDir::homePath()) || QDir::cleanPath(f) == QDir::cleanPath(QDir::homePath()))
        return true;
    for (const QString &p : alsoProtected)
        if (!p.trimmed().isEmpty() && (r == real(p.trimmed()) || QDir::cleanPath(f) == QDir::cleanPath(p.trimmed())))
            return true;
    return false;
}

QStringList files(const QString &folder)
{
    // `QDir::System` also lists broken links and special files, which would otherwise make `rmdir`
    // fail without being named.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

namespace {
// A protected folder is refused (false); a link to a folder is removed itself (true when it went).
// Nothing for a real folder that may go.
std::optional<bool> refusedOrLink(const QString &clean, QString *failure, const QStringList &alsoProtected)
{
    if (!isProtected(clean, alsoProtected) && !QFileInfo(clean).isSymLink())
        return std::nullopt;
    if (!isProtected(clean, alsoProtected) && QFile::remove(clean))
        return true;
    if (failure)
        *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé.").arg(clean);
    return false;
}
} // namespace

// Cleaned first, so that "/a/b/" gives "/a" and not "/a/b".
QString parentOf(const QString &folder) { return QFileInfo(QDir::cleanPath(folder)).absolutePath(); }

bool remove(const QString &folder, QString *failure, const QStringList &alsoProtected)
{
    const QString clean = QDir::cleanPath(folder);
    // Tests whether there is an answer, not its value: a refusal (`false`) also returns here.
    if (const std::optional<bool> done = refusedOrLink(clean, failure, alsoProtected))
        return *done;
    QStringList left;
    for (const QString &f : files(clean))
        if (!Shell::moveToTrash(QDir(clean).filePath(f)))
            left << f;
    // `rmdir` takes only an empty folder, so a file left behind or a sub-folder keeps it in place;
    // files already moved stay in the trash.
    if (QDir().rmdir(clean))
        return true;
    if (failure) {
        if (!left.isEmpty())
            *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé : ces fichiers n'ont pas pu être "
                                      "supprimés : %2.")
                           .arg(clean, left.join(QStringLiteral(", ")));
        else if (!QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
            *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé : il contient des sous-dossiers.").arg(clean);
        else
            *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé.").arg(clean);
    }
    return false;
}

bool removeTree(const QString &folder, QString *failure, const QStringList &alsoProtected)
{
    const QString clean = QDir::cleanPath(folder);
    // `isDir` follows links, so a link to a folder passes on to `refusedOrLink`, while a file or a
    // broken link stops here.
    if (!QFileInfo(clean).isDir()) {
        if (failure)
            *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé.").arg(clean);
        return false;
    }
    if (const std::optional<bool> done = refusedOrLink(clean, failure, alsoProtected))
        return *done;
    QString error;
    if (Shell::moveToTrash(clean, &error) && !QFileInfo::exists(clean))
        return true;
    if (failure)
        *failure = QStringLiteral("Le dossier %1 ne peut pas être supprimé : %2.").arg(clean, error);
    return false;
}

} // namespace ombrix::Folders
