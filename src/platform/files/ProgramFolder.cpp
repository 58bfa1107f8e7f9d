#include "platform/files/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ombrix::ProgramFolder {

namespace {
QString &overridden()
{
    static QString s;
    return s;
}

QString withSlash(QString p)
{
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

// The folder of the running executable, links resolved (a launcher link in /usr/bin leads to
// the executable in its program folder). Known before any application object exists.
QString findExecutableFolder()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty())
        return QFileInfo(exe).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// Found once for the run: the executable does not move while it runs, and each document made (a
// card of thousands) asks for its fonts' folder.
QString executableFolder()
{
    static const QString folder = findExecutableFolder();
    return folder;
}
} // namespace

QString path()
{
    if (!overridden().isEmpty())
        return withSlash(overridden());
    const QString dir = executableFolder();
    // An executable copied into a bin/ folder of an installed tree finds the installed program
    // folder <prefix>/lib/ombrix beside it.
    if (!QFileInfo::exists(dir + QStringLiteral("/Fonts"))) {
        const QString installed = QDir::cleanPath(dir + QStringLiteral("/../lib/ombrix"));
        if (QFileInfo::exists(installed + QStringLiteral("/Fonts")))
            return withSlash(installed);
    }
    return withSlash(dir);
}

void setPath(const QString &folder) { overridden() = folder; }

} // namespace ombrix::ProgramFolder
