#pragma once
// Shared pieces of the fuzzing targets and of the tests that run their properties on the seeds: a
// folder of the fuzzing process's own (process id in its name, so that parallel workers never write
// each other's files), and the files of seed folders.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <initializer_list>

namespace fuzzsupport {

struct OwnFolder {
    explicit OwnFolder(const char *name)
        : path(QDir::tempPath() + QStringLiteral("/ombrix_fuzz_%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()))
    {
        QDir().mkpath(path);
    }
    ~OwnFolder() { QDir(path).removeRecursively(); }
    QString file(const char *name) const { return path + QLatin1Char('/') + QLatin1String(name); }
    QString path;
};

struct SeedFile {
    QString name;
    QByteArray bytes;
};

// Every file of the folders, in name order.
inline QList<SeedFile> seedFiles(std::initializer_list<const char *> folders)
{
    QList<SeedFile> out;
    for (const char *folder : folders)
        for (const QFileInfo &info : QDir(QString::fromUtf8(folder)).entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(info.absoluteFilePath());
            if (f.open(QIODevice::ReadOnly))
                out.append({info.fileName(), f.readAll()});
        }
    return out;
}

} // namespace fuzzsupport
