#include "platform/files/LinkChain.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace ombrix {

namespace {
// The links followed from a path before the system's own limit: more is a loop.
constexpr int kMaxLinks = 40;
} // namespace

QString linkChainEnd(const QString &path, int *error)
{
    if (error)
        *error = 0;
    QString at = QFileInfo(path).absoluteFilePath();
    for (int links = 0;; ++links) {
        // The folder with its own links resolved, as the system resolves it: a target's ".." then
        // goes up from where the link really stands.
        const QFileInfo entry(at);
        QString folder = entry.path();
        if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
            folder = real;
        at = (folder.endsWith(u'/') ? folder : folder + u'/') + entry.fileName();
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(QFile::encodeName(at).constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return links == 0 ? path : at; // no link (a file, or nothing yet): the end of the chain
        if (links == kMaxLinks || n >= target.size()) {
            if (error)
                *error = links == kMaxLinks ? ELOOP : ENAMETOOLONG;
            return at;
        }
        const QString next = QFile::decodeName(target.left(n));
        at = next.startsWith(u'/') ? next : (folder.endsWith(u'/') ? folder : folder + u'/') + next;
    }
}

} // namespace ombrix
