#pragma once
// What the photo tests read back: a file's picture by its content (and the format found), and every
// file of a folder with its bytes, to prove that nothing else of the folder changed.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QString>

namespace ombrix::test {

inline QImage readBack(const QString &path, QByteArray *format = nullptr)
{
    QImageReader r(path);
    r.setDecideFormatFromContent(true);
    if (format)
        *format = r.format();
    return r.read();
}

inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.insert(it.fileName(), f.readAll());
    }
    return files;
}

} // namespace ombrix::test
