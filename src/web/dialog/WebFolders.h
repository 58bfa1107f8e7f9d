#pragma once
// The output-folder chooser's folder operations: a new folder under the open one, and the deletion
// of the open folder, whose files go to the user's trash. "/" and the home folder are never
// deleted; a new folder's name is one name (no "/", no "..").
#include <QString>
#include <QStringList>

namespace ombrix::web {

// The new folder made, or "" with `refusal` set (a name holding "/" or "..") or empty (a name of
// blanks, nothing done). An existing folder of that name is opened as it is.
QString HTML_Nouveau_Dossier(const QString &parent, const QString &name, QString *refusal);

// True for "/" and the home folder (also reached through "..", a trailing "/" or a link).
bool HTML_Dossier_Protege(const QString &folder);

// The files of the folder (hidden ones too), without its sub-folders.
QStringList HTML_Fichiers_Dossier(const QString &folder);

// Sends the folder's files to the trash, then removes the folder when it is empty. Returns the
// parent folder to open; files or folders that cannot go are left where they are. A link to a folder
// is removed itself, and nothing seen through it.
QString HTML_Supprimer_Dossier(const QString &folder);

} // namespace ombrix::web
