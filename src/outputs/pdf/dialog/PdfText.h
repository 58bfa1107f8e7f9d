#pragma once
// Small text, number and path routines the PDF dialog works with: numbers read by their leading
// numeric part, multi-line texts kept with a separator between their lines, file-name parts,
// the date keys of value lists.
#include "core/routines/PathRoutines.h"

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
// Unlike the core's CRLF_to_Separateur, leading empty lines are kept.
QString CRLF_to_Separateur(const QString &text, QChar sep);
// `sep`-separated parts, each trimmed, joined by CR LF; parts before the first non-empty one dropped.
// Unlike the core's Separateur_to_CRLF, parts lose all white space at their ends (tabs, chr(160)).
QString Separateur_to_CRLF(const QString &text, QChar sep);
// Any line breaks of an edited text ("\n" or "\r\n") as CR LF.
QString toCrLf(const QString &text);

// File-name parts are the core's path routines ("/" and "\" both separate).
using ombrix::Extension_Fichier;
using ombrix::Nom_Fichier;
using ombrix::Nom_Sans_Extension;
// True for an existing entry that is not a folder; false for a folder, a missing or empty path.
// Unlike the core's FileExists, a path of blanks only is refused without looking on disk.
bool FileExists(const QString &path);
// The path with "/" appended when it does not end with a separator.
QString withTrailingSeparator(const QString &folder);

// Kept apart from the sort keys' date routines (src/sort), which read only plain digits.
// dd/mm/yy or dd/mm/yyyy with "/", "." or " " at positions 3 and 6.
bool Est_Date(const QString &text);
// yyyymmdd of a date text, "" when it is not a valid date.
QString Date_vers_Cle(const QString &text);
// A numeric key yyyymmdd back as dd/mm/yyyy; any other text unchanged.
QString Cle_vers_Date(const QString &text);

// The nine characters a file name may not hold.
inline const QString &forbiddenCharacters()
{
    static const QString s = QStringLiteral("\\/:*?\"<>|");
    return s;
}

} // namespace ombrix::pdfdialog
