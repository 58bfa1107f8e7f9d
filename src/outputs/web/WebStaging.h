#pragma once
// The staging folder of a web export and the file operations the site's files are made of.
//
// A staging folder is made inside the output folder (".ombrix_pages_" and six letters or digits)
// and locked (flock) for as long as its export runs. A staging folder that no export holds was left
// by an interrupted one: the next export into the same folder puts back any old page or picture it
// had moved aside, then removes it. Nothing here follows a symbolic link.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ombrix::web {

// A step of the export that failed: the file concerned and why.
struct WebFailure {
    int number = 75;   // the run-time error number shown in the error box
    QString file;
    QString reason;
};

// The folder the pictures of a site go into, inside the output folder.
inline const QString kImagesFolder = QStringLiteral("ombrix_images");

// Removes the staging folders of interrupted exports from `folder`: folders of this user named
// ".ombrix_pages_" and six letters or digits that no running export holds (where the file system
// keeps no locks, those older than a day). Old pages and pictures found moved aside in them go back
// to their places first, where nothing has taken those places since. Returns how many were removed.
int removeExportLeftovers(const QString &folder);

// The staging folder of one export, locked while it lives; removed with what it holds when it goes.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder() { remove(); }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Removes the leftovers of interrupted exports, then makes and locks a new staging folder with
    // its images folder in `outputFolder`; throws WebFailure.
    void make(const QString &outputFolder);
    const QString &path() const { return m_path; }
    // Syncs the file system of the staging folder to disk; 0, or the system's error number.
    int syncToDisk() const;
    void remove();

private:
    QString m_path;
    int m_fd = -1; // open on the staging folder: its lock, and what syncs it
};

namespace sitefile {

QByteArray nativePath(const QString &path);
// The French sentence of a system error number.
QString reasonFor(int error);
// Whether nothing (not even a dangling link) has this name.
bool isFree(const QString &path);
// Whether a folder, not a link to one, has this name.
bool isRealFolder(const QString &path);
// Whether a regular file, not a link to one, has this name.
bool isRealFile(const QString &path);
// Removes a file, a link (never what it points to) or a folder with what it holds.
void removeEntry(const QString &path);
// Writes a new file whole, never through a link; 0, or the system's error number.
int writeNewFile(const QString &path, const QByteArray &bytes);
// The same with the bytes in parts, written one after the other.
int writeNewFile(const QString &path, const QList<QByteArray> &parts);
// Copies the open file `in` into the new file `target`. Returns 0, or the error number with
// `readFailed` telling which side failed.
int copyInto(int in, const QString &target, bool *readFailed);

} // namespace sitefile

} // namespace ombrix::web
