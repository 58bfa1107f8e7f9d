#pragma once
// The shared text routines that the PDF helpers use (`Supprime_Accents`,
// `Split_SansVides`, `CRLF_to_Separateur`, VB's Trim, `Extension_Fichier`). The PDF library builds on
// the platform layer only, so it keeps these few private copies, written to the same contracts.
#include <QString>
#include <QStringList>

namespace ombrix::pdf {

// VB's Trim: ordinary spaces only, never chr(160).
QString vbTrim(const QString &text);
// Accented vowels and c-cedilla to plain letters (Æ to "A"; æ, Œ, ñ ... unchanged).
QString supprimeAccents(const QString &text);
// Parts between the delimiters, empty parts dropped (an empty text gives an empty list).
QStringList splitSansVides(const QString &text, const QString &delimiter);
// Lines separated by CR LF joined with the separator (leading empty lines dropped, a final line
// break adding nothing); a text without CR LF comes back unchanged.
QString crlfToSeparateur(const QString &text, const QString &separator);
// The text after the last dot when shorter than 5 characters; empty otherwise.
QString extensionFichier(const QString &path);

} // namespace ombrix::pdf
