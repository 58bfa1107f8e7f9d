#include "platform/desktop/PdfReader.h"

#include "platform/desktop/DesktopApplications.h"
#include "platform/desktop/DesktopLaunch.h"
#include "platform/files/ReplacedFiles.h"
#include "platform/jobs/WorkAside.h"

#include <QFile>
#include <QFileInfo>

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

bool OpenFiles::identify(const QString &path, std::pair<quint64, quint64> &id)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    id = {quint64(st.st_dev), quint64(st.st_ino)};
    return true;
}

bool OpenFiles::holds(const QString &path)
{
    std::pair<quint64, quint64> id;
    if (!identify(path, id))
        return false; // a new file: nobody can hold it, and no walk is made
    if (!m_walked)
        walk();
    return m_files.contains(id);
}

bool OpenFiles::holds(const QString &path, const std::function<void()> &answer)
{
    std::pair<quint64, quint64> id;
    if (!identify(path, id))
        return false;
    if (!m_walked)
        runAside([this] { walk(); }, answer);
    return m_files.contains(id);
}

bool PDF_Fichier_Verrouille(const QString &path)
{
    OpenFiles files;
    return files.holds(path);
}

bool PDF_Fichier_Verrouille(const QString &path, const std::function<void()> &answer)
{
    OpenFiles files;
    return files.holds(path, answer);
}

QString PDF_Chercher_Lecteur(const QString &fileName, const QString &folder)
{
    Q_UNUSED(fileName);
    Q_UNUSED(folder);
    readerSearchCount.fetch_add(1);
    // The program the desktop associates with PDF files, read from its lists in this process.
    const DesktopApplication reader = desktopDefaultApplication(QStringLiteral("application/pdf"));
    switch (reader.status) {
    case DesktopApplication::Found: return reader.desktopId;
    case DesktopApplication::NoAssociation: return QStringLiteral("no association");
    case DesktopApplication::EntryMissing: return QStringLiteral("file not found");
    case DesktopApplication::BadEntry: return QStringLiteral("bad format:") + reader.entryPath;
    case DesktopApplication::ProgramMissing: return QStringLiteral("path not found");
    case DesktopApplication::Unreadable: return QStringLiteral("unreadable:") + reader.entryPath;
    }
    return QString();
}

int readerSearches() { return readerSearchCount.load(); }

bool pdfReaderInstalled(const QString &reader)
{
    return isDesktopId(reader) && desktopApplication(reader).status == DesktopApplication::Found;
}

bool startPdfReader(const QString &reader, const QString &path, QString *why)
{
    const DesktopApplication app = isDesktopId(reader) ? desktopApplication(reader) : DesktopApplication{};
    if (app.status != DesktopApplication::Found) {
        if (why)
            *why = QStringLiteral("« %1 » n'est pas une application installée").arg(reader);
        return false;
    }
    // Returns once the reader runs its program and the process that started it has ended.
    const ReplacedFilesKept kept;
    return launchDesktopEntry(app.entry, {path}, why);
}

} // namespace ombrix
