/*
 * Creates, inspects and deletes output folders for the folder chooser. Deletion runs in a fixed
 * order: clean the path, refuse a protected folder, unlink a symbolic link, and only then trash
 * the files and remove the directory.
 */
#include "web/dialog/WebFolders.h"

#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>

namespace ombrix::web {

QString HTML_Nouveau_Dossier(const QString &parent, const QString &name, QString *refusal)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QString();
    // Any two dots in a row are refused, so "a..b" is turned down as well as "..".
    if (n.contains(QLatin1Char('/')) || n.contains(QStringLiteral(".."))) {
        if (refusal)
            *refusal = QStringLiteral("Le nom « %1 » ne peut pas être donné à un dossier.").arg(n);
        return QString();
    }
    const QString path = QDir(parent).filePath(n);
    // mkdir fails on a folder that already exists, hence the isDir test first. It makes one level
    // only, so the parent must exist; a file of the same name ends in the refusal.
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path)) {
        if (refusal)
            *refusal = QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(path);
        return QString();
    }
    return QDir::cleanPath(path);
}

bool HTML_Dossier_Protege(const QString &folder)
{
    const QString f = folder.trimmed();
    // A blank path counts as protected, because QDir would take it for the current directory.
    if (f.isEmpty())
        return true;
    const QFileInfo fi(f);
    // canonicalFilePath resolves links and ".." but is empty for a missing path, which is
    // therefore only cleaned.
    const QString real = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    return real == QLatin1String("/") || real == home || QDir::cleanPath(f) == QDir::cleanPath(QDir::homePath());
}

QStringList HTML_Fichiers_Dossier(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString HTML_Supprimer_Dossier(const QString &folder)
{
    // Without the cleaning, "/tmp/site/" would give "/tmp/site" as its own parent instead of
    // "/tmp".
    const QString clean = QDir::cleanPath(folder);
    const QString parent = QFileInfo(clean).absolutePath();
    if (HTML_Dossier_Protege(clean))
        return clean;
    // A link to a folder is removed itself, never what it points to nor the files seen through it.
    if (QFileInfo(clean).isSymLink()) {
        QFile::remove(clean);
        return parent;
    }
    for (const QString &f : HTML_Fichiers_Dossier(clean))
        Shell::moveToTrash(QDir(clean).filePath(f));
    // rmdir removes an empty directory only, so sub-folders or files left behind keep it in place.
    QDir().rmdir(clean);
    return parent;
}

} // namespace ombrix::web
