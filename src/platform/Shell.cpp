/*
 * Hands documents and addresses to the desktop through one replaceable function, and moves files
 * to the trash. `openDocument` ends in `openUrl`, so an opener set by `setOpener` receives both
 * kinds of request; the trash does not pass through it.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace ombrix::Shell {

namespace {
bool desktopOpen(const QUrl &url) { return QDesktopServices::openUrl(url); }

Opener &opener()
{
    static Opener o = desktopOpen;
    return o;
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
    if (!path.isEmpty() && f.moveToTrash())
        return true;
    if (error)
        *error = path.isEmpty() || !QFileInfo::exists(path) ? QStringLiteral("Fichier introuvable") : f.errorString();
    return false;
}

Opener setOpener(Opener o)
{
    Opener previous = opener();
    // An empty function brings the desktop's opener back, so `openUrl` has one to call.
    opener() = o ? std::move(o) : Opener(desktopOpen);
    return previous;
}

} // namespace ombrix::Shell

namespace ombrix {

ShellResponder::ShellResponder(bool result)
{
    // The lambda keeps `this`: the responder has to stay where it is while installed.
    m_previous = Shell::setOpener([this, result](const QUrl &url) {
        m_opened << url;
        return result;
    });
}

ShellResponder::~ShellResponder() { Shell::setOpener(m_previous); }

} // namespace ombrix
