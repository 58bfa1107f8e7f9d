#pragma once
// The work files (".…ombrix-…": named, not yet in place) of a folder, and the descriptor through which
// this process writes one, found among its open descriptors: the tests that spoil it make every later
// write, wait or flush through it fail. The removed files this process holds open, found the same way.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testsupport {

// The work files in `folder`.
inline QStringList workFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*ombrix-*")}, QDir::Files | QDir::Hidden);
}

// The descriptor of the named work file of `folder`, or -1.
inline int workFileDescriptor(const QString &folder)
{
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QStringLiteral("/.");
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        const QString link = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd);
        if (link.startsWith(prefix) && link.contains(QStringLiteral(".ombrix-")))
            return fd.toInt();
    }
    return -1;
}

// The removed files that this process still holds open, whose path begins with `prefix` (a folder,
// or a file's path), as their paths were before they lost their names.
inline QStringList removedFilesHeld(const QString &prefix)
{
    static const QString removed = QStringLiteral(" (deleted)");
    QStringList held;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(prefix) && target.endsWith(removed))
            held << target.chopped(removed.size());
    }
    return held;
}

} // namespace testsupport
