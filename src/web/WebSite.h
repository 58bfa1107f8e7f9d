#pragma once
// The files of one web export: the names of the page files (one registry names each page and every
// link to it), the copies of the photos and of the background picture, and the staging folder.
//
// Everything is written into a staging folder made inside the output folder, each file once under
// its final name; the staging folder is synced to disk once, at the end. Only then does `valider`
// put the new pages and pictures in place of the old ones; until then, and whenever a step fails,
// the old site stays whole. Nothing is deleted through a symbolic link.
//
// Only what this program wrote is removed: each page it writes carries a mark in its head
// (`pageMark`), and the pictures it copies into `ombrix_images` are listed in a record kept in
// that folder (`kImageList`). The folder's other pages and pictures (the school's own site) stay;
// those whose names the export must write are found by `foreignFiles` before anything is
// touched, so that the caller can ask before they are replaced.
//
// The staging folder is locked (flock) for as long as its export runs. A staging folder that no
// export holds was left by an interrupted one: the next export into the same folder puts back any
// old page or picture it had moved aside, then removes it.
#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace ombrix {
class AsideRun;
}

namespace ombrix::web {

// A step of the export that failed: the file concerned and why.
struct WebFailure {
    int number = 75;   // the run-time error number shown in the error box
    QString file;
    QString reason;
};

// Whether a folder may receive web pages: an absolute path to an existing folder other than "/".
bool webFolderAcceptable(const QString &folder);

// The line that marks a page as written by this program (in its head, after the author).
QString pageMark();
// Whether the file is a page this program wrote: a regular file (no link followed) whose beginning
// holds the mark.
bool pageOmbrix(const QString &path);
// The record of the pictures this program copied into `ombrix_images`, one name a line.
inline const QString kImageList = QStringLiteral(".ombrix_images.lst");

// Removes the staging folders of interrupted exports from `folder`: folders of this user named
// ".ombrix_pages_" and six letters or digits that no running export holds (where the file system
// keeps no locks, those older than a day). Old pages and pictures found moved aside in them go back
// to their places first, where nothing has taken those places since. Returns how many were removed.
int removeExportLeftovers(const QString &folder);

// Names of the page files. A raw name (base + "_" + value + ".htm") gives the file name through
// `HTML_Nom_Page`; a name already taken gets "_2" (then "_3" ...) before ".htm", so no page
// overwrites another. Each page is registered under a key (its group value, trimmed and in lower
// case); links to a key name the first page registered for it.
class PageNames {
public:
    PageNames();
    static QString cle(const QString &value) { return value.trimmed().toLower(); }
    // Names a new page.
    QString ajouter(const QString &rawName, const QString &key);
    // The page of a key; the safe form of `rawName` when no page has that key.
    QString lien(const QString &key, const QString &rawName) const;

private:
    QString unique(const QString &safe);
    QSet<QString> m_taken;
    QHash<QString, QString> m_byKey;
};

class WebSiteFiles {
public:
    explicit WebSiteFiles(const QString &outputFolder);
    ~WebSiteFiles();
    WebSiteFiles(const WebSiteFiles &) = delete;
    WebSiteFiles &operator=(const WebSiteFiles &) = delete;

    // What runs the window's events while the export waits for the photo copies (none: they are
    // simply awaited). Set it before the first copy.
    void setAnswer(std::function<void()> answer) { m_answer = std::move(answer); }

    // Makes the staging folder and its images folder; throws WebFailure.
    void ouvrir();
    const QString &dossierSortie() const { return m_out; }

    // Writes a page file into the staging folder; throws WebFailure naming the page in the site.
    void writePage(const QString &fileName, const QByteArray &bytes);
    // Copies a picture into the images folder once per source file and gives its name there, in
    // composed form (NFC) whatever the form of the source's name; two different sources of the same
    // name, or of names that differ only in that form, get distinct names ("photo_2.jpg"). The copy
    // is the file's bytes (a photo's orientation tag goes with it), made on one worker thread that
    // copies the photos in turn while the pages are written; the name is given at once, the copy
    // may still be under way. Throws WebFailure naming the source when it cannot be opened; a copy
    // that fails on the worker is told by a later call or by `attendreCopies`, naming the source
    // when it cannot be read, the copy (in the site's images folder) when it cannot be written.
    QString copierImage(const QString &source);
    // Waits for the copies under way, running the window's events meanwhile; throws WebFailure
    // for a copy that failed. Called on the export's thread before `valider`.
    void attendreCopies();

    // The files of the output folder that this program did not write and that the new site would
    // replace: pages of the same names without the mark, pictures of the same names missing from
    // the record (as "ombrix_images/<name>"), or a link or file standing where the images folder
    // goes. Called once the pages are written and the copies ended, before `valider`.
    QStringList foreignFiles() const;

    // Syncs the staging folder to disk, then puts the new site in place of the old one (the copies
    // all ended: `attendreCopies` first): the old pages and pictures of this program go, and so do
    // the files that the new ones replace (`foreignFiles`, which the caller agreed to); every
    // other file stays. Throws WebFailure after putting back what it moved.
    void valider();
    const QStringList &pagesEcrites() const { return m_pages; }

private:
    void removeStaging();
    QString m_out;
    QString m_staging;
    int m_stagingFd = -1;   // open on the staging folder: its lock, and what syncs it
    QStringList m_pages;
    QHash<QString, QString> m_copies;   // source path -> name in the images folder
    QSet<QString> m_imageNames;
    std::function<void()> m_answer;
    std::unique_ptr<AsideRun> m_copiesRun;   // the photo copies on their worker
};

} // namespace ombrix::web
