#pragma once
// The files of one web export: the names of the page files (one registry names each page and every
// link to it), the copies of the photos and of the background picture, and the record of what the
// export wrote.
//
// Everything is written into a staging folder made inside the output folder (`StagingFolder`), each
// file once under its final name; the staging folder is synced to disk once, at the end. Only then
// does `commit` put the new pages and pictures in place of the old ones; until then, and whenever a
// step fails, the old site stays whole. Nothing is deleted or written through a symbolic link.
//
// Only what this program wrote is removed: the record of the output folder (`kSiteRecord`, see
// `WrittenFiles`) lists each page and picture an export wrote with its size and checksum, and a file
// is the program's only while it is still as the record says. A mark in a page proves nothing: a
// page copied from an old export and edited, a page or picture changed since, is the school's. The
// folder's other pages and pictures (the school's own site) stay; those whose names the export must
// write are found by `foreignFiles` before anything is touched, so that the caller can ask before
// they are replaced.
#include "platform/files/WrittenFiles.h"
#include "outputs/web/WebStaging.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ombrix {
class AsideRun;
}

namespace ombrix::web {

// Whether a folder may receive web pages: an absolute path to an existing folder other than "/".
bool webFolderAcceptable(const QString &folder);

// The generator line of every page's head (after the author). It says which program made the page,
// for the reader; the record, not this, tells a later export its pages.
QString pageMark();
// The record of the pages and pictures an export wrote, in the output folder.
inline const QString kSiteRecord = QStringLiteral(".ombrix_site.lst");

// Names of the page files. A raw name (base + "_" + value + ".htm") gives the file name through
// `HTML_Nom_Page`; a name already taken gets "_2" (then "_3" ...) before ".htm", so no page
// overwrites another. Each page is registered under a key (its group value, trimmed and in lower
// case); links to a key name the first page registered for it.
class PageNames {
public:
    PageNames();
    static QString key(const QString &value) { return value.trimmed().toLower(); }
    // Names a new page.
    QString add(const QString &rawName, const QString &key);
    // The page of a key; the safe form of `rawName` when no page has that key.
    QString link(const QString &key, const QString &rawName) const;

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

    // Makes the staging folder and its images folder, and reads the record of the earlier export;
    // throws WebFailure.
    void open();
    const QString &outputFolder() const { return m_out; }

    // Writes a page file into the staging folder; throws WebFailure naming the page in the site.
    void writePage(const QString &fileName, const QList<QByteArray> &parts);
    // Copies a picture into the images folder once per source file and gives its name there, in
    // composed form (NFC) whatever the form of the source's name; two different sources of the same
    // name, or of names that differ only in that form, get distinct names ("photo_2.jpg"). The copy
    // is the file's bytes (a photo's orientation tag goes with it), made on one worker thread that
    // copies the photos in turn while the pages are written; the name is given at once, the copy
    // may still be under way. Throws WebFailure naming the source when it cannot be opened; a copy
    // that fails on the worker is told by a later call or by `waitForCopies`, naming the source
    // when it cannot be read, the copy (in the site's images folder) when it cannot be written.
    QString copyPicture(const QString &source);
    // Waits for the copies under way, running the window's events meanwhile; throws WebFailure
    // for a copy that failed. Called on the export's thread before `commit`.
    void waitForCopies();

    // What stands in the output folder where the new site must write and that this program did not
    // write (or that changed since it did): pages of the same names, pictures of the same names (as
    // "ombrix_images/<name>"), a link at any of those names, or a link or file standing where the
    // images folder goes. Called once the pages are written and the copies ended, before `commit`.
    QStringList foreignFiles() const;

    // Syncs the staging folder to disk, then puts the new site and its record in place of the old
    // one (the copies all ended: `waitForCopies` first): the old pages and pictures of this program
    // go, and so do the files that the new ones replace (`foreignFiles`, which the caller agreed
    // to); every other file stays. Throws WebFailure after putting back what it moved.
    void commit();
    const QStringList &writtenPages() const { return m_pages; }

private:
    QString m_out;
    StagingFolder m_staging;
    WrittenFiles m_earlier; // the record of the export before this one
    WrittenFiles m_written; // what this export wrote
    QStringList m_pages;
    QHash<QString, QString> m_copies;   // source path -> name in the images folder
    QSet<QString> m_imageNames;
    std::function<void()> m_answer;
    std::unique_ptr<AsideRun> m_copiesRun;   // the photo copies on their worker
};

} // namespace ombrix::web
