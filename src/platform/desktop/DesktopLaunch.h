#pragma once
// Starts a desktop entry's application on files as the desktop does, through GIO: the entry's whole
// "Exec=" line, its field codes (%f %F %u %U %i %c %k) expanded and its own arguments kept,
// "Terminal=true" honoured, no shell of ours. GIO is given the entry's bytes as this program read
// them (`readDesktopFile`), so that it reads none of the desktop's files itself.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrix {

// Starts the application of the desktop entry `entry` (its file's bytes) on `files` (full paths),
// without waiting for it. False when it cannot be started, with the reason in `why` (GIO's words
// when it gives some).
bool launchDesktopEntry(const QByteArray &entry, const QStringList &files, QString *why = nullptr);

// The first of the desktop's lists (mimeapps.list, defaults.list, mimeinfo.cache) that GIO would
// read and that is no regular file (a FIFO, which would hold GIO's read for good; a link to a
// device such as /dev/zero, which would never end); empty when there is none. GIO reads them the
// first time it starts an application, so an entry is not started while one stands.
QString unsafeDesktopList();

} // namespace ombrix
