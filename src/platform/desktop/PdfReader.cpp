#include "platform/desktop/PdfReader.h"

#include "platform/desktop/DesktopApplications.h"
#include "platform/files/ReplacedFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <cstdlib>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {

namespace {
std::atomic<int> readerSearchCount{0};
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
    readerSearchCount.fetch_add(1);
    // The program the desktop associates with PDF files, read from its lists in this process.
    const DesktopApplication reader = desktopDefaultApplication(QStringLiteral("application/pdf"));
    switch (reader.status) {
    case DesktopApplication::Found: return reader.program;
    case DesktopApplication::NoAssociation: return QStringLiteral("no association");
    case DesktopApplication::EntryMissing: return QStringLiteral("file not found");
    case DesktopApplication::BadEntry: return QStringLiteral("bad format");
    case DesktopApplication::ProgramMissing: return QStringLiteral("path not found");
    }
    return QString();
}

int readerSearches() { return readerSearchCount.load(); }

bool startPdfReader(const QString &reader, const QString &path)
{
    // Returns once the reader runs its program and the process that started it has ended.
    const ReplacedFilesKept kept;
    return QProcess::startDetached(reader, {path});
}

} // namespace ombrix
