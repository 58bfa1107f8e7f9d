#include "outputs/web/WebSite.h"

#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "platform/jobs/AsideRun.h"
#include "platform/files/RunningChecksum.h"
#include "outputs/web/WebText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix::web {

using namespace sitefile;

namespace {

// The names-only record of the pictures that earlier versions kept in the images folder: it goes
// with the old pictures, and what it lists is the user's now (it holds no checksums).
const QString kOldImageList = QStringLiteral(".ombrix_images.lst");

QString withoutControls(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    return out;
}

// "name.ext" -> "name_<k>.ext".
QString numbered(const QString &name, int k)
{
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot <= 0)
        return name + QStringLiteral("_%1").arg(k);
    return name.left(dot) + QStringLiteral("_%1").arg(k) + name.mid(dot);
}

QString imageEntry(const QString &name) { return kImagesFolder + u'/' + name; }

struct Move {
    QString from, to;
};

void moveEntry(const QString &from, const QString &to, QList<Move> &done)
{
    if (!QFile::rename(from, to))
        throw WebFailure{75, from, QStringLiteral("le fichier ne peut pas être déplacé vers ") + to};
    done.append({from, to});
}

} // namespace

QString pageMark() { return QStringLiteral("<meta name=\"generator\" content=\"Ombrix\">"); }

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

PageNames::PageNames()
{
    m_taken.insert(QStringLiteral("index.htm"));
}

QString PageNames::unique(const QString &safe)
{
    QString name = shortenFileName(withoutControls(safe));
    if (name == u".htm" || name.isEmpty())
        name = QStringLiteral("page.htm");
    QString candidate = name;
    for (int k = 2; m_taken.contains(candidate); ++k)
        candidate = numbered(name, k);
    m_taken.insert(candidate);
    return candidate;
}

QString PageNames::add(const QString &rawName, const QString &key)
{
    const QString name = unique(HTML_Nom_Page(rawName));
    if (!m_byKey.contains(key))
        m_byKey.insert(key, name);
    return name;
}

QString PageNames::link(const QString &key, const QString &rawName) const
{
    const auto it = m_byKey.constFind(key);
    return it != m_byKey.cend() ? *it : HTML_Nom_Page(rawName);
}

WebSiteFiles::WebSiteFiles(const QString &outputFolder)
    : m_out(QDir::cleanPath(outputFolder.trimmed())), m_earlier(m_out, kSiteRecord), m_written(m_out, kSiteRecord)
{
}

WebSiteFiles::~WebSiteFiles()
{
    // A copy under way ends before its folder goes.
    m_copiesRun.reset();
}

void WebSiteFiles::open()
{
    m_staging.make(m_out);
    m_earlier.load();
}

void WebSiteFiles::writePage(const QString &fileName, const QList<QByteArray> &parts)
{
    // Written once under its name with the system's calls: a full disk is noticed on the page it
    // stops, and the reason is told in French. The whole folder is synced at the end.
    if (const int error = writeNewFile(m_staging.path() + u'/' + fileName, parts))
        throw WebFailure{75, m_out + u'/' + fileName, reasonFor(error)};
    RunningChecksum sum;
    qint64 size = 0;
    for (const QByteArray &part : parts) {
        sum.add(reinterpret_cast<const unsigned char *>(part.constData()), size_t(part.size()));
        size += part.size();
    }
    m_written.note(fileName, size, sum.hex());
    if (!m_pages.contains(fileName))
        m_pages.append(fileName);
}

QString WebSiteFiles::copyPicture(const QString &source)
{
    const QString key = QFileInfo(source).absoluteFilePath();
    const auto it = m_copies.constFind(key);
    if (it != m_copies.cend())
        return *it;
    // The copy is named in composed form, as the pages link it: a photo named with decomposed
    // accents on disk ("e" followed by a combining accent) keeps its picture in the browser.
    QString name = shortenFileName(withoutControls(composedText(Nom_Fichier(source))));
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("image");
    QString candidate = name;
    for (int k = 2; m_imageNames.contains(candidate); ++k)
        candidate = numbered(name, k);
    const int in = ::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw WebFailure{75, source, reasonFor(errno)};
    // The source stays open until its copy has run (or been dropped).
    const std::shared_ptr<int> opened(new int(in), [](int *fd) {
        ::close(*fd);
        delete fd;
    });
    struct stat st {};
    const std::int64_t bytes = ::fstat(in, &st) == 0 ? std::int64_t(st.st_size) : 0;
    if (!m_copiesRun)
        m_copiesRun = std::make_unique<AsideRun>(m_answer);
    const QString copy = m_staging.path() + u'/' + imageEntry(candidate);
    const QString shown = m_out + u'/' + imageEntry(candidate);
    // The copy's size and checksum go into the record of what this export wrote.
    m_copiesRun->add(
        [this, opened, copy, source, shown, candidate]() -> AsideRun::Then {
            bool readFailed = false;
            if (const int error = copyInto(*opened, copy, &readFailed))
                throw WebFailure{75, readFailed ? source : shown, reasonFor(error)};
            qint64 size = 0;
            const QByteArray sum = WrittenFiles::checksumOfFile(copy, &size);
            if (sum.isEmpty())
                throw WebFailure{75, shown, QStringLiteral("la copie ne peut pas être relue")};
            return [this, candidate, size, sum] { m_written.note(imageEntry(candidate), size, sum); };
        },
        bytes);
    m_imageNames.insert(candidate);
    m_copies.insert(key, candidate);
    return candidate;
}

void WebSiteFiles::waitForCopies()
{
    if (m_copiesRun)
        m_copiesRun->finish();
}

QStringList WebSiteFiles::foreignFiles() const
{
    QStringList foreign;
    for (const QString &p : m_pages)
        if (!isFree(m_out + u'/' + p) && !m_earlier.holds(p))
            foreign << p;
    const QString images = m_out + u'/' + kImagesFolder;
    if (isFree(images))
        return foreign;
    if (!isRealFolder(images))
        return foreign << kImagesFolder;
    QStringList names(m_imageNames.cbegin(), m_imageNames.cend());
    names.sort();
    for (const QString &n : names)
        if (!isFree(images + u'/' + n) && !m_earlier.holds(imageEntry(n)))
            foreign << imageEntry(n);
    return foreign;
}

void WebSiteFiles::commit()
{
    const QString staging = m_staging.path();
    // The record of the pages and pictures of this export goes with them.
    if (const int error = writeNewFile(staging + u'/' + kSiteRecord, m_written.bytes()))
        throw WebFailure{75, m_out + u'/' + kSiteRecord, reasonFor(error)};
    // Every page and copy reaches the disk, in one sync, before the old site is touched.
    if (const int error = m_staging.syncToDisk())
        throw WebFailure{75, m_out, reasonFor(error)};
    const QDir out(m_out);
    const QString old = staging + QStringLiteral("/.ancien");
    if (!QDir().mkpath(old + QStringLiteral("/pages")) || !QDir().mkpath(old + QStringLiteral("/images")))
        throw WebFailure{75, old, QStringLiteral("le dossier ne peut pas être créé")};
    const QSet<QString> newPages(m_pages.cbegin(), m_pages.cend());
    QList<Move> done;
    try {
        // The old pages: those of the earlier record still as this program wrote them, those the
        // new ones replace, and the record itself. The school's own pages stay.
        const QFileInfoList entries =
            out.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : entries) {
            const QString name = fi.fileName();
            const bool page = name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
                              && (newPages.contains(name) || m_earlier.holds(name));
            if (page || name == kSiteRecord)
                moveEntry(fi.filePath(), old + QStringLiteral("/pages/") + name, done);
        }
        // The old pictures: those of the earlier record still as this program wrote them, those the
        // new ones replace, and the older versions' record; the folder's other files and its
        // sub-folders stay. A link or a file standing in the folder's place goes aside (the link
        // itself, never what it points to).
        const QString images = m_out + u'/' + kImagesFolder;
        const QString newImages = staging + u'/' + kImagesFolder;
        if (!isFree(images) && !isRealFolder(images)) {
            moveEntry(images, old + QStringLiteral("/images_lien"), done);
        } else if (isRealFolder(images)) {
            const QFileInfoList files =
                QDir(images).entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo &fi : files) {
                const QString name = fi.fileName();
                if (m_imageNames.contains(name) || name == kOldImageList || m_earlier.holds(imageEntry(name)))
                    moveEntry(fi.filePath(), old + QStringLiteral("/images/") + name, done);
            }
        }
        // The new pictures, then the new pages and their record.
        if (isFree(images)) {
            moveEntry(newImages, images, done);
        } else {
            const QStringList names = QDir(newImages).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &n : names)
                moveEntry(newImages + u'/' + n, images + u'/' + n, done);
        }
        for (const QString &p : m_pages)
            moveEntry(staging + u'/' + p, m_out + u'/' + p, done);
        moveEntry(staging + u'/' + kSiteRecord, m_out + u'/' + kSiteRecord, done);
    } catch (const WebFailure &) {
        for (qsizetype i = done.size() - 1; i >= 0; --i)
            QFile::rename(done[i].to, done[i].from);
        throw;
    }
    m_staging.remove();
}

} // namespace ombrix::web
