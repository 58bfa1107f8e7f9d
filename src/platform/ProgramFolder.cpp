/*
 * Works out the program folder afresh at each call: the setPath override first, then the
 * executable's folder if it contains "Fonts", then the build's folder when one is defined.
 */
#include "platform/ProgramFolder.h"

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
} // namespace

QString path()
{
    if (!overridden().isEmpty())
        return withSlash(overridden());
    // applicationDirPath needs an application object, so without one this step is skipped.
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(dir + "/Fonts"))
            return withSlash(dir);
    }
#ifdef OMBRIX_PROGRAM_FOLDER
    return withSlash(QStringLiteral(OMBRIX_PROGRAM_FOLDER));
#else
    return withSlash(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath());
#endif
}

void setPath(const QString &folder) { overridden() = folder; }

} // namespace ombrix::ProgramFolder
