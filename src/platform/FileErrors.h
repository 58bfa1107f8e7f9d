#pragma once
// Why a file could not be written, in the user's words: the French cause of a failed open, write or
// rename ("disque plein", "accès refusé" ...), never the system's English text. And the one way the
// program writes a whole file: through a temporary file beside it and a rename, so that a failure
// leaves the previous file whole.
#include <QByteArray>
#include <QList>
#include <QString>

class QFileDevice;

namespace ombrix::FileErrors {

// The cause for a system error number (errno), in lower case without a final stop:
// "disque plein", "accès refusé", "support en lecture seule", "fichier trop volumineux" ...
QString cause(int errorNumber);
// The cause of the last failure of a Qt file (QFile, QSaveFile): its error text names the system
// error, which is matched against the system's own texts. Unknown errors give "erreur d'écriture".
QString cause(const QFileDevice &file);
// "Disque plein." from "disque plein": the cause as a sentence of its own.
QString sentence(const QString &cause);

// Writes `bytes` to `path` through a temporary file in the same folder and a rename. On failure
// returns false with the cause as a sentence in `errorText`, and the previous file is unchanged.
// The new file keeps the mode of the file it replaces (a new file: 0666 less the umask); with
// `ownerOnly` it is readable and writable by its owner alone. The temporary file is owner-only from
// its creation, so its contents are never readable by others on the way.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText = nullptr, bool ownerOnly = false);
// The same with the file's bytes in pieces, written one after the other (no copy joins them).
bool writeWhole(const QString &path, const QList<QByteArray> &pieces, QString *errorText = nullptr,
                bool ownerOnly = false);

// True when a new file can be created in `folder` (a probe file is created there and removed). A
// folder on a read-only file system, or one the user may not write into, refuses new files even when
// the files already in it are writable.
bool folderTakesNewFiles(const QString &folder);

} // namespace ombrix::FileErrors
