#pragma once
// Every entry under a folder as it stands, for tests that check what a write left behind: a link by
// its target as written (never followed), a folder as "folder", a file by its bytes.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <unistd.h>

namespace testsupport {

inline QMap<QString, QByteArray> entriesUnder(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo fi(path);
        const QString name = base.relativeFilePath(path);
        if (fi.isSymLink()) {
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
            entries.insert(name, "link -> " + target.left(n < 0 ? 0 : n));
        } else if (fi.isDir()) {
            entries.insert(name, "folder");
        } else {
            QFile f(path);
            entries.insert(name, f.open(QIODevice::ReadOnly) ? "file: " + f.readAll() : QByteArray("unreadable"));
        }
    }
    return entries;
}

} // namespace testsupport
