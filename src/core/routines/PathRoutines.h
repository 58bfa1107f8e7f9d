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

} // namespace ombrix
