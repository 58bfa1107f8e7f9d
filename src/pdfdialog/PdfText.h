#pragma once
// Small text, number and path routines the PDF dialog works with: numbers read by their leading
// numeric part, multi-line texts kept with a separator between their lines, file-name parts,
// the date keys of value lists.
#include <QString>
#include <QStringList>

namespace ombrix::pdfdialog {

// The leading numeric part of a text ("12 mm" gives 12, "" and "abc" give 0); "&H" followed by
// hexadecimal digits (a trailing "&" allowed) reads as that hexadecimal number.
double Val(const QString &text);
// Val rounded to the nearest whole number, halves to the even one.
int ValEntier(const QString &text);
// Rounds to the nearest whole number, halves going to the even number (2.5 gives 2, 3.5 gives 4).
int ArrondiPair(double value);

// Lines separated by CR LF joined with `sep`; a final line break adds nothing.
QString CRLF_to_Separateur(const QString &text, QChar sep);
// `sep`-separated parts, each trimmed, joined by CR LF; parts before the first non-empty one dropped.
QString Separateur_to_CRLF(const QString &text, QChar sep);
// Any line breaks of an edited text ("\n" or "\r\n") as CR LF.
QString Normalise_CRLF(const QString &text);

// Paths accept "/" and "\" as separators.
QString Nom_Fichier(const QString &path);
// The text after the last point of the path when it is shorter than 5 characters, else "".
QString Extension_Fichier(const QString &path);
QString Nom_Sans_Extension(const QString &path);
// True for an existing entry that is not a folder; false for a folder, a missing or empty path.
bool FileExists(const QString &path);
// The path with "/" appended when it does not end with a separator.
QString Avec_Separateur(const QString &folder);

// dd/mm/yy or dd/mm/yyyy with "/", "." or " " at positions 3 and 6.
bool Est_Date(const QString &text);
// yyyymmdd of a date text, "" when it is not a valid date.
QString Date_vers_Cle(const QString &text);
// A numeric key yyyymmdd back as dd/mm/yyyy; any other text unchanged.
QString Cle_vers_Date(const QString &text);

// The nine characters a file name may not hold.
inline const QString &caracteresInterdits()
{
    static const QString s = QStringLiteral("\\/:*?\"<>|");
    return s;
}

} // namespace ombrix::pdfdialog
