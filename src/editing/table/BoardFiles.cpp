/*
 * Matches a file name against the open board's path, and keeps the recent-files list and its menu
 * in step with the disk.
 */
#include "editing/table/BoardFiles.h"

#include "core/settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ombrix::table {

bool isSheetOpen(const QString &fileName, const QString &currentFile)
{
    QString current = currentFile;
    current.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
    return !name.isEmpty() && fileName.compare(name, Qt::CaseInsensitive) == 0;
}

bool pruneRecentFiles()
{
    for (int i = 0; i < kMrofSize; ++i) {
        const QString v = recentFile(i);
        if (!v.isEmpty() && QFileInfo(v).isFile())
            continue;
        for (int d = i; d < kMrofSize - 1; ++d)
            setRecentFile(d, recentFile(d + 1));
        // The shift leaves the last entry standing twice, in its old place and one above, so the
        // last key is blanked.
        setRecentFile(kMrofSize - 1, QString());
        return true;
    }
    return false;
}

void refreshRecentFilesMenu()
{
    // Taking the refresher out is how it is read, so it is put back before the call.
    RecentFilesRefresher refresher = setRecentFilesRefresher({});
    setRecentFilesRefresher(refresher);
    if (refresher)
        refresher(recentFileMenuEntries());
}

} // namespace ombrix::table
