#pragma once
// Deleting board files: the open board is never deleted (a file of the same name is refused too),
// the others go to the trash, and the recent-files list then drops the first entry whose file has
// gone.
#include <QString>
#include <QStringList>

namespace ombrix::table {

// True when `fileName` is the name of the open board's file (letter case ignored).
bool isSheetOpen(const QString &fileName, const QString &currentFile);

// The recent-files list loses its first entry whose file does not exist (an empty entry counts):
// the following entries move up one key and key "9" becomes empty. At most one entry goes.
// Returns true when the list changed.
bool pruneRecentFiles();

// Calls the recent-file menu's refresher with the list as it stands.
void refreshRecentFilesMenu();

} // namespace ombrix::table
