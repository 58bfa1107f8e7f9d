#pragma once
// The desktop's application for a type of file, found in this process by the desktop's own rules
// (no helper program is started, so the answer takes a few small file reads, not seconds):
//  - the lists of preferences "mimeapps.list" (and "<desktop>-mimeapps.list" for each desktop named
//    in $XDG_CURRENT_DESKTOP, first) in $XDG_CONFIG_HOME, each of $XDG_CONFIG_DIRS,
//    $XDG_DATA_HOME/applications and each of $XDG_DATA_DIRS/applications, in that order;
//  - the default is the first installed entry of the first "[Default Applications]" line for the
//    type, an entry that a list of the same or a higher rank removed (its "[Removed
//    Associations]") left out;
//  - without a default, the first installed entry among the associations, rank by rank: the
//    "[Added Associations]" of the rank's lists, then its folder's "mimeinfo.cache" (the desktop
//    entries' own "MimeType=" lines when the folder has no cache), less the associations removed
//    at that rank or a higher one;
//  - an entry is installed when its desktop file is found in the applications folders (the first
//    folder that holds it hides the others; "a-b.desktop" may also be "a/b.desktop"), is not
//    hidden, names a program in "Exec=" and that program (and its "TryExec=") exists, on $PATH
//    when it is not a full path.
// Every file of the desktop is read only when it is a regular file of a few megabytes at most (a
// FIFO, a device or a link to one is skipped, never waited on), and an id names a file inside the
// applications folders only.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ombrix {

struct DesktopApplication {
    enum Status {
        Found,          // `program` is the entry's program
        NoAssociation,  // no entry names the type
        EntryMissing,   // the entries named have no desktop file (or are hidden)
        BadEntry,       // the desktop file names no program
        ProgramMissing, // the program it names is not there
        Unreadable,     // the desktop file stands there but cannot be read (no access, not a file, too large)
    };
    Status status = NoAssociation;
    // The entry found, or when none is installed the first entry named (whose fault `status` says).
    QString desktopId;
    QString entryPath;     // its desktop file, when there is one
    QStringList arguments; // its "Exec=" line split into arguments (field codes such as %f kept)
    QString program;       // the program's full path (Found only)
    QByteArray entry;      // the desktop file's bytes as read for this answer (Found only)
};

// The desktop's application for `mimeType` ("application/pdf"), under the folders and the desktop
// named by the environment now.
DesktopApplication desktopDefaultApplication(const QString &mimeType);

// The entry `id` ("org.example.Reader.desktop") found in the applications folders, with the same
// checks as the search: Found when it is installed.
DesktopApplication desktopApplication(const QString &id);

// True when `id` can name a desktop entry: "<name>.desktop", no folder separator, no control
// character, not starting with a dot (a path such as "/usr/bin/sh" is no id).
bool isDesktopId(const QString &id);

// The bytes of the file `path` when it is a regular file of at most a few megabytes (false for a
// FIFO, a device, a folder, a larger file or one that cannot be read); never blocks on the file.
bool readDesktopFile(const QString &path, QByteArray &bytes);

// The arguments of a desktop entry's "Exec=" value: its escapes (\s, \n, \t, \r, \\) read, then
// split at blanks, a double-quoted argument taken whole with its \" \` \$ \\ read.
QStringList desktopExecArguments(const QString &exec);

} // namespace ombrix
