#pragma once
// Taking file paths apart. "/" is the separator; a path stored by an older version of the program
// may hold "\" instead, and both count as separators here. Texts are compared exactly.
#include <QString>

namespace ombrix {

// True for an existing entry that is not a folder (hidden and read-only files included); false for
// a folder, an empty path, a missing entry and a name pattern such as "*.jpg".
bool FileExists(const QString &path);
// The text after the last separator (the whole path when it has none; "" when it ends with one).
QString Nom_Fichier(const QString &path);
// The folder above: "/a/b/" and "/a/b" give "/a/"; "C:\" gives "C:"; "ab" gives "".
QString Repertoire_Parent(const QString &path);
// The path up to and including its last separator; "" when it has none.
QString Chemin_Fichier(const QString &path);
// The text after the last "." when it has at most 4 characters, else "".
QString Extension_Fichier(const QString &path);
// The file name without its extension (as Extension_Fichier finds it).
QString Nom_Sans_Extension(const QString &path);
// Puts `suffix` (".jpg") in place of the last 4 characters of a name holding a "."; appends it to a
// longer name without "."; a name of 3 characters or fewer is returned unchanged.
QString Change_Suffixe(const QString &name, const QString &suffix);
// Short and long forms of a path are the path itself here: the path when it exists, else "".
QString Chemin_Court(const QString &path);
QString Chemin_Long(const QString &path);

// The longest name, in UTF-8 bytes, the program gives a file it names after a person or a page:
// file systems refuse names over 255 bytes, and the rest is the room of a number added to tell
// two files apart (" (12)", "_12") and of the work file's name around it while it is written.
constexpr int kMaxFileNameBytes = 180;
// `name` cut at its end to kMaxFileNameBytes bytes in UTF-8, its extension (a dot and at most seven
// characters after it) kept whole; never half a character. A name within the limit is unchanged.
QString shortenFileName(const QString &name);

} // namespace ombrix
