#include "web/WebSite.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "platform/AsideRun.h"
#include "platform/FileErrors.h"
#include "web/WebText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix::web {

namespace {

const QString kImages = QStringLiteral("ombrix_images");
// Removes a file, a link (never what it points to) or a folder with what it holds.
void supprimer(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.isSymLink() || !fi.isDir()) {
        QFile::remove(path);
        return;
    }
    const QDir dir(path);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &n : names)
        supprimer(dir.filePath(n));
    QDir().rmdir(path);
}

QString sansControles(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    return out;
}

// "name.ext" -> "name_<k>.ext".
QString numerote(const QString &name, int k)
{
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot <= 0)
        return name + QStringLiteral("_%1").arg(k);
    return name.left(dot) + QStringLiteral("_%1").arg(k) + name.mid(dot);
}

QByteArray chemin(const QString &path)
{
    return QFile::encodeName(path);
}

QString raison(int error)
{
    return FileErrors::sentence(FileErrors::cause(error));
}

// Whether nothing (not even a dangling link) has this name.
bool libre(const QString &path)
{
    struct stat st {};
    return ::lstat(chemin(path).constData(), &st) != 0 && errno == ENOENT;
}

bool dossierReel(const QString &path)
{
    struct stat st {};
    return ::lstat(chemin(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes a new file whole; 0, or the system's error number.
int ecrireFichier(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(chemin(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return errno;
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return error;
        }
        p += n;
        left -= n;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

// Copies the open file `in` into the new file `target`. Returns 0, or the error number with
// `readFailed` telling which side failed.
int copierFichier(int in, const QString &target, bool *readFailed)
{
    *readFailed = false;
    const int out = ::open(chemin(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (out < 0)
        return errno;
    int error = 0;
    // The kernel copies (and shares the blocks where the file system can); where it cannot, the
    // bytes go through a buffer.
    bool kernel = true;
    while (kernel) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF
            || errno == EPERM) {
            kernel = false;
            break;
        }
        error = errno;
        break;
    }
    if (!kernel) {
        char buffer[1 << 16];
        while (true) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = errno;
                *readFailed = true;
                break;
            }
            if (n == 0)
                break;
            const char *p = buffer;
            ssize_t left = n;
            while (left > 0 && !error) {
                const ssize_t w = ::write(out, p, size_t(left));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    error = w < 0 ? errno : ENOSPC;
                else {
                    p += w;
                    left -= w;
                }
            }
            if (error)
                break;
        }
    }
#ifdef __linux__
    // Its way to the disk starts now, not at the end's sync: a site of camera photos would
    // otherwise leave gigabytes for that sync after the last copy.
    if (!error)
        ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (::close(out) != 0 && !error)
        error = errno;
    return error;
}

// Opens a folder (never through a link) for its lock; -1 when it cannot be opened.
int ouvrirDossier(const QString &path)
{
    return ::open(chemin(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

bool nomDeStaging(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^\\.ombrix_pages_[A-Za-z0-9]{6}$"));
    return re.match(name).hasMatch();
}

// Moves what stands in `from` to `to` when `to` is free.
void remettre(const QString &from, const QString &to)
{
    if (libre(to))
        ::rename(chemin(from).constData(), chemin(to).constData());
}

// Moves the files of folder `from` into folder `to` where their names are free there.
void remettreFichiers(const QString &from, const QString &to)
{
    if (!dossierReel(from))
        return;
    if (libre(to))
        QDir().mkdir(to);
    if (!dossierReel(to))
        return;
    const QStringList names = QDir(from).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &n : names)
        remettre(from + u'/' + n, to + u'/' + n);
}

// Puts back the old pages and pictures that an interrupted swap had moved aside into `staging`.
void restaurer(const QString &staging, const QString &folder)
{
    const QString old = staging + QStringLiteral("/.ancien");
    if (!dossierReel(old))
        return;
    const QString images = folder + u'/' + kImages;
    remettre(old + QStringLiteral("/images_lien"), images);
    remettre(old + QStringLiteral("/images_dossier"), images);
    remettreFichiers(old + QStringLiteral("/images_dossier"), images);
    remettreFichiers(old + QStringLiteral("/images"), images);
    const QString pages = old + QStringLiteral("/pages");
    if (dossierReel(pages)) {
        const QStringList names = QDir(pages).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &n : names)
            remettre(pages + u'/' + n, folder + u'/' + n);
    }
}

// Whether nothing but a regular file stands at `path` (no link followed).
bool fichierReel(const QString &path)
{
    struct stat st {};
    return ::lstat(chemin(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names in the pictures record of an images folder ("" lines and paths left out).
QSet<QString> imagesListees(const QString &images)
{
    QSet<QString> names;
    const QString record = images + u'/' + kImageList;
    if (!fichierReel(record))
        return names;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return names;
    const QStringList lines = QString::fromUtf8(f.read(4 << 20)).split(u'\n');
    for (QString line : lines) {
        line.remove(u'\r');
        if (!line.isEmpty() && !line.contains(u'/') && line != u"." && line != u"..")
            names.insert(line);
    }
    return names;
}

struct Move {
    QString from, to;
};

void deplacer(const QString &from, const QString &to, QList<Move> &done)
{
    if (!QFile::rename(from, to))
        throw WebFailure{75, from, QStringLiteral("le fichier ne peut pas être déplacé vers ") + to};
    done.append({from, to});
}

} // namespace

QString pageMark() { return QStringLiteral("<meta name=\"generator\" content=\"Ombrix\">"); }

bool pageOmbrix(const QString &path)
{
    const int fd = ::open(chemin(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    QByteArray head;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // The mark stands in the head, after the author's name (escaped, of any length).
        head.resize(64 * 1024);
        qsizetype got = 0;
        while (got < head.size()) {
            const ssize_t n = ::read(fd, head.data() + got, size_t(head.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        head.truncate(got);
    }
    ::close(fd);
    return head.contains(pageMark().toLatin1());
}

bool webFolderAcceptable(const QString &folder)
{
    const QString f = folder.trimmed();
    if (f.isEmpty() || !QDir::isAbsolutePath(f))
        return false;
    const QFileInfo fi(f);
    if (!fi.isDir())
        return false;
    return QDir(fi.absoluteFilePath()).canonicalPath() != QStringLiteral("/") && QDir::cleanPath(f) != u"/";
}

int removeExportLeftovers(const QString &folder)
{
    const QString out = QDir::cleanPath(folder);
    const QStringList names = QDir(out).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    int removed = 0;
    for (const QString &name : names) {
        if (!nomDeStaging(name))
            continue;
        const QString path = out + u'/' + name;
        const int fd = ouvrirDossier(path);
        if (fd < 0)
            continue;
        struct stat st {};
        bool stale = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
        if (stale && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Held by a running export; on a file system that keeps no locks, left for a day.
            stale = errno != EWOULDBLOCK && errno != EINTR
                    && QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).secsTo(QDateTime::currentDateTime()) > 86400;
        }
        if (stale) {
            restaurer(path, out);
            supprimer(path);
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

PageNames::PageNames()
{
    m_taken.insert(QStringLiteral("index.htm"));
}

QString PageNames::unique(const QString &safe)
{
    QString name = shortenFileName(sansControles(safe));
    if (name == u".htm" || name.isEmpty())
        name = QStringLiteral("page.htm");
    QString candidate = name;
    for (int k = 2; m_taken.contains(candidate); ++k)
        candidate = numerote(name, k);
    m_taken.insert(candidate);
    return candidate;
}

QString PageNames::ajouter(const QString &rawName, const QString &key)
{
    const QString name = unique(HTML_Nom_Page(rawName));
    if (!m_byKey.contains(key))
        m_byKey.insert(key, name);
    return name;
}

QString PageNames::lien(const QString &key, const QString &rawName) const
{
    const auto it = m_byKey.constFind(key);
    return it != m_byKey.cend() ? *it : HTML_Nom_Page(rawName);
}

WebSiteFiles::WebSiteFiles(const QString &outputFolder)
    : m_out(QDir::cleanPath(outputFolder.trimmed()))
{
}

WebSiteFiles::~WebSiteFiles()
{
    // A copy under way ends before its folder goes.
    m_copiesRun.reset();
    removeStaging();
}

void WebSiteFiles::removeStaging()
{
    if (!m_staging.isEmpty())
        supprimer(m_staging);
    m_staging.clear();
    if (m_stagingFd >= 0)
        ::close(m_stagingFd);
    m_stagingFd = -1;
}

void WebSiteFiles::ouvrir()
{
    removeExportLeftovers(m_out);
    for (int attempt = 0; attempt < 5 && m_staging.isEmpty(); ++attempt) {
        QByteArray name = chemin(m_out + QStringLiteral("/.ombrix_pages_XXXXXX"));
        if (!::mkdtemp(name.data()))
            throw WebFailure{75, m_out, raison(errno)};
        const int fd = ouvrirDossier(QFile::decodeName(name));
        if (fd < 0) {
            const int error = errno;
            ::rmdir(name.constData());
            throw WebFailure{75, m_out, raison(error)};
        }
        // Another export's clean-up may have taken the new folder for a stale one before it was
        // locked: it is gone then, and another is made.
        ::flock(fd, LOCK_EX);
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        m_stagingFd = fd;
        m_staging = QFile::decodeName(name);
    }
    if (m_staging.isEmpty())
        throw WebFailure{75, m_out, QStringLiteral("le dossier ne peut pas être créé")};
    if (::mkdir(chemin(m_staging + u'/' + kImages).constData(), 0777) != 0)
        throw WebFailure{75, m_out + u'/' + kImages, raison(errno)};
}

void WebSiteFiles::writePage(const QString &fileName, const QByteArray &bytes)
{
    // Written once under its name with the system's calls: a full disk is noticed on the page it
    // stops, and the reason is told in French. The whole folder is synced at the end.
    if (const int error = ecrireFichier(m_staging + u'/' + fileName, bytes))
        throw WebFailure{75, m_out + u'/' + fileName, raison(error)};
    if (!m_pages.contains(fileName))
        m_pages.append(fileName);
}

QString WebSiteFiles::copierImage(const QString &source)
{
    const QString key = QFileInfo(source).absoluteFilePath();
    const auto it = m_copies.constFind(key);
    if (it != m_copies.cend())
        return *it;
    // The copy is named in composed form, as the pages link it: a photo named with decomposed
    // accents on disk ("e" followed by a combining accent) keeps its picture in the browser.
    QString name = shortenFileName(sansControles(composedText(Nom_Fichier(source))));
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("image");
    QString candidate = name;
    for (int k = 2; m_imageNames.contains(candidate); ++k)
        candidate = numerote(name, k);
    const int in = ::open(chemin(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw WebFailure{75, source, raison(errno)};
    // The source stays open until its copy has run (or been dropped).
    const std::shared_ptr<int> opened(new int(in), [](int *fd) {
        ::close(*fd);
        delete fd;
    });
    struct stat st {};
    const std::int64_t bytes = ::fstat(in, &st) == 0 ? std::int64_t(st.st_size) : 0;
    if (!m_copiesRun)
        m_copiesRun = std::make_unique<AsideRun>(m_answer);
    const QString copy = m_staging + u'/' + kImages + u'/' + candidate;
    const QString shown = m_out + u'/' + kImages + u'/' + candidate;
    m_copiesRun->add(
        [opened, copy, source, shown]() -> AsideRun::Then {
            bool readFailed = false;
            if (const int error = copierFichier(*opened, copy, &readFailed))
                throw WebFailure{75, readFailed ? source : shown, raison(error)};
            return {};
        },
        bytes);
    m_imageNames.insert(candidate);
    m_copies.insert(key, candidate);
    return candidate;
}

void WebSiteFiles::attendreCopies()
{
    if (m_copiesRun)
        m_copiesRun->finish();
}

QStringList WebSiteFiles::foreignFiles() const
{
    QStringList foreign;
    for (const QString &p : m_pages) {
        const QString path = m_out + u'/' + p;
        if (!libre(path) && !pageOmbrix(path))
            foreign << p;
    }
    const QString images = m_out + u'/' + kImages;
    if (libre(images))
        return foreign;
    if (!dossierReel(images))
        return foreign << kImages;
    const QSet<QString> ours = imagesListees(images);
    QStringList names(m_imageNames.cbegin(), m_imageNames.cend());
    names.sort();
    for (const QString &n : names)
        if (!libre(images + u'/' + n) && !ours.contains(n))
            foreign << kImages + u'/' + n;
    return foreign;
}

void WebSiteFiles::valider()
{
    // The record of the pictures of this export goes with them.
    {
        QStringList names(m_imageNames.cbegin(), m_imageNames.cend());
        names.sort();
        QByteArray list;
        for (const QString &n : names)
            list += n.toUtf8() + '\n';
        if (const int error = ecrireFichier(m_staging + u'/' + kImages + u'/' + kImageList, list))
            throw WebFailure{75, m_out + u'/' + kImages + u'/' + kImageList, raison(error)};
    }
    // Every page and copy reaches the disk, in one sync, before the old site is touched.
    if (::syncfs(m_stagingFd) != 0)
        throw WebFailure{75, m_out, raison(errno)};
    const QDir out(m_out);
    const QString old = m_staging + QStringLiteral("/.ancien");
    if (!QDir().mkpath(old + QStringLiteral("/pages")) || !QDir().mkpath(old + QStringLiteral("/images")))
        throw WebFailure{75, old, QStringLiteral("le dossier ne peut pas être créé")};
    const QSet<QString> newPages(m_pages.cbegin(), m_pages.cend());
    QList<Move> done;
    try {
        // The old pages: those this program wrote, and those the new ones replace. The school's
        // own pages stay.
        const QFileInfoList entries =
            out.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : entries)
            if (fi.fileName().endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
                && (newPages.contains(fi.fileName()) || pageOmbrix(fi.filePath())))
                deplacer(fi.filePath(), old + QStringLiteral("/pages/") + fi.fileName(), done);
        // The old pictures: those of the record, its own file and those the new ones replace; the
        // folder's other files and its sub-folders stay. A link or a file standing in the folder's
        // place goes aside (the link itself, never what it points to).
        const QString images = m_out + u'/' + kImages;
        const QString newImages = m_staging + u'/' + kImages;
        if (!libre(images) && !dossierReel(images)) {
            deplacer(images, old + QStringLiteral("/images_lien"), done);
        } else if (dossierReel(images)) {
            QSet<QString> going = imagesListees(images);
            going.insert(kImageList);
            going.unite(m_imageNames);
            const QFileInfoList files =
                QDir(images).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo &fi : files)
                if (going.contains(fi.fileName()))
                    deplacer(fi.filePath(), old + QStringLiteral("/images/") + fi.fileName(), done);
        }
        // The new pictures, then the new pages.
        if (libre(images)) {
            deplacer(newImages, images, done);
        } else {
            const QStringList names = QDir(newImages).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &n : names)
                deplacer(newImages + u'/' + n, images + u'/' + n, done);
        }
        for (const QString &p : m_pages)
            deplacer(m_staging + u'/' + p, m_out + u'/' + p, done);
    } catch (const WebFailure &) {
        for (qsizetype i = done.size() - 1; i >= 0; --i)
            QFile::rename(done[i].to, done[i].from);
        throw;
    }
    removeStaging();
}

} // namespace ombrix::web
