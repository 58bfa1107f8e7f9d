#pragma once
// The descriptor through which this process writes the named work file (".…ombrix-…") of a folder,
// found among the process's open descriptors: the tests that spoil it make every later write, wait
// or flush through it fail.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace testsupport {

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

} // namespace testsupport
