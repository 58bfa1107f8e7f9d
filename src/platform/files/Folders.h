#pragma once
// The folder operations of the folder choosers: a new folder under the open one, and the deletion
// of a folder, whose files go to the user's trash. "/" and the home folder (and any folder the
// caller adds, such as the data folder) are never deleted; a new folder's name is one name.
#include <QString>
#include <QStringList>

namespace ombrix::Folders {

// Makes the folder `name` (trimmed) inside `parent` and returns its path. A name of blanks gives ""
// with `refusal` empty (nothing to do). A name holding "/" or "..", a folder that cannot be made,
// or, unless `openExisting`, a name already taken, gives "" with the reason in `refusal`.
QString create(const QString &parent, const QString &name, QString *refusal, bool openExisting);

// True for "/", the home folder and the folders of `alsoProtected` (also reached through "..", a
// trailing "/" or a link).
bool isProtected(const QString &folder, const QStringList &alsoProtected = {});

// The files of the folder (hidden ones too), without its sub-folders.
QStringList files(const QString &folder);

// Sends the folder's files to the trash, then removes the folder (a link to a folder is removed
// itself, never what it points to). True when the folder is gone; otherwise `failure` says why
// (a protected folder, a file that could not go, sub-folders left) and what could not go stays.
bool remove(const QString &folder, QString *failure, const QStringList &alsoProtected = {});

// Sends the whole folder, with its files and sub-folders, to the trash (a link to a folder is
// removed itself). True when the folder is gone; otherwise `failure` says why and nothing is lost.
bool removeTree(const QString &folder, QString *failure, const QStringList &alsoProtected = {});

// The folder above (the folder list's place after a deletion).
QString parentOf(const QString &folder);

} // namespace ombrix::Folders
