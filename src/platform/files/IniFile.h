#pragma once
// Settings files of the INI kind, read and written one key at a time.
// Section and key names are compared without regard to case; a missing file, section or key reads
// as ""; a value holds at most 511 characters. Key names may hold "/", spaces and accents.
// Files are UTF-8 text; lines that are neither "[section]" nor "key=value" are kept but ignored.
#include <QList>
#include <QString>

#include <utility>

namespace ombrix {

constexpr int kIniMaxValueLength = 511;

// Returns the value of `key` in `section` of `file`, or "".
QString LireINI(const QString &file, const QString &section, const QString &key);
// Every write leaves the file readable and writable by its owner only (mode 0600), whatever mode it
// had: the program's settings file holds the mail password.
// Writes the key, creating the file, the section and the key as needed, through a temporary file and
// a rename. Returns false when the file cannot be written; the failure is then reported in a message
// box with the path and the cause, once for a file until a write to it succeeds again.
bool EcrireINI(const QString &file, const QString &section, const QString &key, const QString &value);
// Writes several keys of one section, in order, as EcrireINI writes each (a key given twice keeps
// its last value), with one reading of the file and one write through a temporary file and a
// rename, however many keys there are.
bool EcrireINIValeurs(const QString &file, const QString &section, const QList<std::pair<QString, QString>> &values);
// The same for a secret, such as a password: a value whose blanks at either end, or whose
// surrounding quotes, reading would drop is written inside double quotes, so that it reads back
// exactly as written.
bool EcrireINIPrive(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace ombrix
