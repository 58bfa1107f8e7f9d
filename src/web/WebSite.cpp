#include "web/WebSite.h"

#include "core/routines/PathRoutines.h"
#include "platform/FileErrors.h"
#include "web/WebText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <cerrno>

namespace ombrix::web {

namespace {

const QString kImages = QStringLiteral("ombrix_images");
// A name longer than this (in bytes) is shortened: file systems refuse names beyond 255 bytes.
constexpr int kMaxNameBytes = 180;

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

// Shortens the stem of a name (keeping its extension) to the byte limit.
QString raccourcir(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const int dot = int(name.lastIndexOf(u'.'));
    const QString ext = dot > 0 && name.size() - dot <= 8 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - ext.size());
    while (!stem.isEmpty() && (stem + ext).toUtf8().size() > kMaxNameBytes)
        stem.chop(1);
    return stem + ext;
}

// "name.ext" -> "name_<k>.ext".
QString numerote(const QString &name, int k)
{
    const int dot = int(name.lastIndexOf(u'.'));
    if (dot <= 0)
        return name + QStringLiteral("_%1").arg(k);
    return name.left(dot) + QStringLiteral("_%1").arg(k) + name.mid(dot);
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

bool dossierWebAcceptable(const QString &folder)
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
    QString name = raccourcir(sansControles(safe));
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

QSize taillePhoto(const QString &path)
{
    QImageReader reader(path);
    QSize size = reader.size();
    if (!size.isValid()) {
        if (!reader.canRead())
            return QSize();
        const QImage image = reader.read();
        if (image.isNull())
            return QSize();
        size = image.size();
    }
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size.height() > 0 && size.width() > 0 ? size : QSize();
}

WebSiteFiles::WebSiteFiles(const QString &outputFolder)
    : m_out(QDir::cleanPath(outputFolder.trimmed()))
{
}

WebSiteFiles::~WebSiteFiles()
{
    retirerStaging();
}

void WebSiteFiles::retirerStaging()
{
    if (!m_staging.isEmpty())
        supprimer(m_staging);
    m_staging.clear();
}

void WebSiteFiles::ouvrir()
{
    errno = 0;
    QTemporaryDir tmp(m_out + QStringLiteral("/.ombrix_pages_XXXXXX"));
    if (!tmp.isValid())
        throw WebFailure{75, m_out, FileErrors::sentence(FileErrors::cause(errno))};
    tmp.setAutoRemove(false);
    m_staging = tmp.path();
    if (!QDir(m_staging).mkdir(kImages))
        throw WebFailure{75, m_staging + u'/' + kImages, QStringLiteral("le dossier ne peut pas être créé")};
}

void WebSiteFiles::ecrirePage(const QString &fileName, const QByteArray &bytes)
{
    // Written whole with the system's calls: a full disk is noticed on the page it stops, and the
    // reason is told in French.
    QString why;
    if (!FileErrors::writeWhole(m_staging + u'/' + fileName, bytes, &why))
        throw WebFailure{75, m_out + u'/' + fileName, why};
    if (!m_pages.contains(fileName))
        m_pages.append(fileName);
}

QString WebSiteFiles::copierImage(const QString &source)
{
    const QString key = QFileInfo(source).absoluteFilePath();
    const auto it = m_copies.constFind(key);
    if (it != m_copies.cend())
        return *it;
    QString name = raccourcir(sansControles(Nom_Fichier(source)));
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("image");
    QString candidate = name;
    for (int k = 2; m_imageNames.contains(candidate); ++k)
        candidate = numerote(name, k);
    const QString target = m_staging + u'/' + kImages + u'/' + candidate;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw WebFailure{75, source, FileErrors::sentence(FileErrors::cause(in))};
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw WebFailure{75, source, FileErrors::sentence(FileErrors::cause(in))};
    QString why;
    if (!FileErrors::writeWhole(target, bytes, &why))
        throw WebFailure{75, source, why};
    m_imageNames.insert(candidate);
    m_copies.insert(key, candidate);
    return candidate;
}

void WebSiteFiles::valider()
{
    const QDir out(m_out);
    const QString old = m_staging + QStringLiteral("/.ancien");
    if (!QDir().mkpath(old + QStringLiteral("/pages")) || !QDir().mkpath(old + QStringLiteral("/images")))
        throw WebFailure{75, old, QStringLiteral("le dossier ne peut pas être créé")};
    QList<Move> done;
    try {
        // The old pages: every "*.htm" of the folder that is no folder.
        const QFileInfoList entries =
            out.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &fi : entries)
            if (fi.fileName().endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
                deplacer(fi.filePath(), old + QStringLiteral("/pages/") + fi.fileName(), done);
        // The old images: the files of the folder (its sub-folders stay), or the link or file that
        // stands in its place.
        const QString images = m_out + u'/' + kImages;
        const QFileInfo imagesInfo(images);
        bool folderKept = false;
        if (imagesInfo.isSymLink() || (imagesInfo.exists() && !imagesInfo.isDir())) {
            deplacer(images, old + QStringLiteral("/images_lien"), done);
        } else if (imagesInfo.isDir()) {
            folderKept = true;
            const QDir dir(images);
            const QFileInfoList files =
                dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo &fi : files)
                deplacer(fi.filePath(), old + QStringLiteral("/images/") + fi.fileName(), done);
        }
        // The new images, then the new pages.
        const QString newImages = m_staging + u'/' + kImages;
        if (folderKept) {
            const QStringList names = QDir(newImages).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &n : names)
                deplacer(newImages + u'/' + n, images + u'/' + n, done);
        } else {
            deplacer(newImages, images, done);
        }
        for (const QString &p : m_pages)
            deplacer(m_staging + u'/' + p, m_out + u'/' + p, done);
    } catch (const WebFailure &) {
        for (qsizetype i = done.size() - 1; i >= 0; --i)
            QFile::rename(done[i].to, done[i].from);
        throw;
    }
    retirerStaging();
}

} // namespace ombrix::web
