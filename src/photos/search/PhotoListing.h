#pragma once
// The photo files of a folder tree, as the photo search lists them. The tree is walked once per
// extension (".jpg", then ".bmp", then ".gif"); in each folder the sub-folders are noted first, then
// the folder's own files are taken, then the noted sub-folders are entered, depth first. A folder's
// entries are taken in name order, case ignored, so the finding order is the same on every file
// system. One pass enters at most `maxSubFolders` sub-folders and takes at most `maxFiles` files.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::photos {

// One photo file: its name as it stands on disk and its folder (ending with "/").
struct PhotoFile {
    QString name;
    QString folder;
    // The name as the lists show it: a non-breaking space becomes a space.
    QString shownName() const;
    // The hidden list's entry: the shown name, chr(160), the folder.
    QString entry() const;
    QString path() const { return folder + name; }
};

struct ListingOptions {
    QString folder;             // the chosen folder
    QString prefix;             // `txtPrefFilePic` (leading spaces are ignored)
    bool prefixCase = false;    // `chkCassePrefixe`: the prefix must match with case respected
    bool jpg = true, bmp = true, gif = true; // `chkExt(0..2)`
    int maxSubFolders = 120;    // per pass
    int maxFiles = 10000;       // per pass
};

struct PhotoListing {
    QVector<PhotoFile> found;  // finding order (`lstFilesPhotos(0)`, `lstPIC_DIR(0)`)
    QVector<PhotoFile> sorted; // alphabetical order, case ignored, by name then folder (the lists (1))
    int total = 0;             // the file counters of the passes, summed (`lblNbrPics`)
};

// `SearchFiles_in_DIR_and_SubDIRde` without its window: the lists of one listing.
PhotoListing SearchFiles_in_DIR_and_SubDIRde(const ListingOptions &options);

// One pass: adds the files of `folder` matching `pattern` (such as "IMG*.jpg", compared without
// regard to case) and, recursively, of its sub-folders. `folder` gets a final "/" when it lacks one.
// The counters are shared by every folder of the pass.
struct PassCounters {
    int files = 0;
    int subFolders = 0;
};
void FindFiles_in_DIR(QString &folder, const QString &pattern, PassCounters &counters, const ListingOptions &options,
                      QVector<PhotoFile> &out);

// Cuts a text before its first NUL character (in place, and returned).
QString FindFile_TrimNull(QString &text);

// Whether a file name matches a pattern of the file list ("a*.jpg;b?.gif"), case ignored.
bool matchesPattern(const QString &name, const QString &pattern);

// The pattern of the folder's own list (`flbPIC`) for a prefix and the ticked extensions: P*.jpg when
// ".jpg" is ticked, else P*.xxx; then ";P*.bmp" and ";P*.gif" for the others ticked.
QString flbPicPattern(const QString &prefix, bool jpg, bool bmp, bool gif);
// The pattern the list starts with.
inline QString initialFlbPicPattern() { return QStringLiteral("*.jpg;*.bmp;*.gif;*.jpeg"); }

// The folder's own files matching `pattern`, in alphabetical order (case ignored), hidden files left
// out: what the file list box `flbPIC` shows.
QStringList folderFiles(const QString &folder, const QString &pattern);

} // namespace ombrix::photos
