#include "platform/PdfReader.h"

#include "platform/ReplacedFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {
// The first word of a desktop entry's Exec line, quotes removed.
QString execProgram(const QString &exec)
{
    const QString line = exec.trimmed();
    if (line.startsWith(u'"')) {
        const qsizetype end = line.indexOf(u'"', 1);
        return end < 0 ? QString() : line.mid(1, end - 1);
    }
    return line.section(u' ', 0, 0);
}
} // namespace

void OpenFiles::walk()
{
    m_files.clear();
    m_walked = true;
    ++m_walks;
    const pid_t self = ::getpid();
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return;
    while (const dirent *p = ::readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(p->d_name, &end, 10);
        if (end == p->d_name || *end != '\0' || pid == self)
            continue;
        const QByteArray fdDir = QByteArray("/proc/") + p->d_name + "/fd/";
        // Processes of other users are not readable: they cannot hold the user's file open unseen
        // in practice, and the test stays quiet about them.
        DIR *fds = ::opendir(fdDir.constData());
        if (!fds)
            continue;
        while (const dirent *fd = ::readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            struct stat st {};
            // stat follows the link to the open file itself: its device and inode, whatever path
            // (or none, for a file since renamed or removed) the link shows.
            if (::stat((fdDir + fd->d_name).constData(), &st) == 0 && S_ISREG(st.st_mode))
                m_files.insert({quint64(st.st_dev), quint64(st.st_ino)});
        }
        ::closedir(fds);
    }
    ::closedir(proc);
}

bool OpenFiles::holds(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false; // a new file: nobody can hold it, and no walk is made
    if (!m_walked)
        walk();
    return m_files.contains({quint64(st.st_dev), quint64(st.st_ino)});
}

bool PDF_Fichier_Verrouille(const QString &path)
{
    OpenFiles files;
    return files.holds(path);
}

QString PDF_Chercher_Lecteur(const QString &fileName, const QString &folder)
{
    Q_UNUSED(fileName);
    Q_UNUSED(folder);
    // The program associated with PDF files: xdg-mime names its desktop entry.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QStringLiteral("no association");
    QProcess query;
    {
        const ReplacedFilesKept kept; // until it runs its program
        query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
        query.waitForStarted(5000);
    }
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return QString();
    }
    const QString desktop = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().section(u';', 0, 0);
    if (desktop.isEmpty())
        return QStringLiteral("no association");
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop);
    if (entry.isEmpty())
        return QStringLiteral("file not found");
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("file not found");
    QString exec;
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'['))
            mainGroup = line == u"[Desktop Entry]";
        else if (mainGroup && line.startsWith(QStringLiteral("Exec=")))
            exec = line.mid(5);
    }
    const QString program = execProgram(exec);
    if (program.isEmpty())
        return QStringLiteral("bad format");
    const QString found = QFileInfo(program).isAbsolute() ? (QFileInfo(program).isExecutable() ? program : QString())
                                                          : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return QStringLiteral("path not found");
    return found;
}

bool startPdfReader(const QString &reader, const QString &path)
{
    // Returns once the reader runs its program and the process that started it has ended.
    const ReplacedFilesKept kept;
    return QProcess::startDetached(reader, {path});
}

} // namespace ombrix
