/*
 * Builds folder paths that end in "/", so that a name can be appended directly; only createPath
 * makes folders.
 */
#include "platform/files/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace ombrix::SpecialFolders {

QString documents()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d.isEmpty())
        d = QDir::homePath();
    // Qt gives these paths without a final slash.
    if (!d.endsWith('/'))
        d += '/';
    return d;
}

QString dataFolder() { return documents() + QStringLiteral("Kavel/Ombrix/"); }

bool createPath(const QString &folder) { return QDir().mkpath(folder); }

} // namespace ombrix::SpecialFolders
