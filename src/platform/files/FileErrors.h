#pragma once
// Why a file could not be written, in the user's words: the French cause of a failed open, write or
// rename ("disque plein", "accès refusé" ...), never the system's English text. And the one way the
// program writes a whole file: through a temporary file beside it and a rename, so that a failure
// leaves the previous file whole.
#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include "platform/files/FileIdentity.h"

class QFileDevice;

namespace ombrix {
// What a symbolic link standing at a written path is to the writer.
enum class AtLink {
    Follow,  // the file the link names is replaced
    Replace, // the link itself is replaced; what it names is never written
};
} // namespace ombrix

namespace ombrix::FileErrors {

// The cause for a system error number (errno), in lower case without a final stop:
// "disque plein", "accès refusé", "support en lecture seule", "fichier trop volumineux", a chain of
// more than 40 links or a loop of links ...
QString cause(int errorNumber);
// The cause of the last failure of a Qt file (QFile, QSaveFile): its error text names the system
// error, which is matched against the system's own texts. Unknown errors give "erreur d'écriture".
QString cause(const QFileDevice &file);
// "Disque plein." from "disque plein": the cause as a sentence of its own.
QString sentence(const QString &cause);

// The system error number behind the last failure of a Qt file: the one its error text names, else
// what the file system of its file tells now (a full or read-only file system, a file or folder
// that may not be written); 0 when nothing is known.
int errorNumber(const QFileDevice &file);
// The cause of a failed write to `path` with the system error `errorNumber` (errno right after the
// failing call). An error that names no cause (0, EIO, EINVAL ...) is completed by what the file
// system of `path` tells now: full, read-only, not writable.
QString causeAt(const QString &path, int errorNumber);

// The message of an output that could not be written: it names the file and gives the cause as a
// sentence, "Le fichier /x/visagerie.pdf n'a pas pu être écrit : Disque plein." Every output (PDF,
// office files, pages, photos of a batch) says its write failures in these words.
QString cannotWrite(const QString &path, int errorNumber);
QString cannotWrite(const QString &path, const QFileDevice &file);
// The same with a cause sentence already found (the `errorText` of `writeWhole`).
QString cannotWriteBecause(const QString &path, const QString &causeSentence);
// The run-time error number a failed write is raised with: 61 (disque plein) for a full disk or a
// quota, 70 (permission refusée) for a refusal or a read-only medium, else 75.
int vbErrorNumber(int errorNumber);

// Writes `bytes` to `path` through a temporary file in the same folder (".<name>.ombrix-XXXXXX",
// locked while it is written) and a rename. On failure
// returns false with the cause as a sentence in `errorText`, and the previous file is unchanged.
// The new file keeps the mode of the file it replaces (a new file: 0666 less the umask); with
// `ownerOnly` it is readable and writable by its owner alone. The temporary file is owner-only from
// its creation, so its contents are never readable by others on the way. A link at `path` is
// followed unless `atLink` says to replace it (an output written into a folder the user chose).
bool writeWhole(const QString &path, const QByteArray &bytes, QString *errorText = nullptr, bool ownerOnly = false,
                AtLink atLink = AtLink::Follow);
// The same with the file's bytes in pieces, written one after the other (no copy joins them).
// `placed`, when given, receives what the new file was as it took its name (`SafeFile::placedAs`).
bool writeWhole(const QString &path, const QList<QByteArray> &pieces, QString *errorText = nullptr,
                bool ownerOnly = false, AtLink atLink = AtLink::Follow, FileIdentity *placed = nullptr);

// True when a new file can be created in `folder` (a probe file is created there and removed). A
// folder on a read-only file system, or one the user may not write into, refuses new files even when
// the files already in it are writable.
bool folderTakesNewFiles(const QString &folder);

// Work files of the program that a job killed on its way left behind. In `folder`: the temporary
// files of `writeWhole` (".<name>.ombrix-XXXXXX"), the probes of `folderTakesNewFiles`
// (".ombrix-XXXXXX"), and the names `extra` matches whole (another job's own work files). A file is
// removed only when it is a regular file of this user, no write under way holds its lock, and it
// was last changed at least `minAgeSeconds` ago; nothing else in the folder is ever touched.
// Returns the number of files removed.
int removeStaleWorkFiles(const QString &folder, int minAgeSeconds = 60,
                         const QRegularExpression &extra = QRegularExpression());
// Takes the lock a work file keeps while it is written (released when the file is closed or its
// process ends), so that `removeStaleWorkFiles` leaves it alone. False when another holds it.
bool lockWorkFile(int fd);

} // namespace ombrix::FileErrors
