#pragma once
// Small text routines the person code relies on: accent folding, the name comparison form, the
// initial of a key, trimming of ordinary spaces only, single-character case mapping and splitting
// without empty parts. Case mapping is done character by character (simple mapping), so a text
// keeps its length and positions stay valid (a German sharp s stays as it is, as in the code page).
#include <QString>
#include <QStringList>

namespace ombrix::persons {

// Accented vowels and the c-cedilla to their plain letters (Æ to "A"); other characters unchanged.
void Supprime_Accents(QString &text);
// Every "-" and then every " " becomes "_".
void Tiret_Espace_to_Souligne(QString &text);
// An accented capital first letter becomes its small letter (some become the plain small letter).
void Minuscule_Initiale_Accentuee(QString &text);

// Removes ordinary spaces (code 32) at both ends; the non-breaking space is kept.
QString trimSpaces(const QString &text);
// Upper or lower case, character by character.
QString upperChars(const QString &text);
QString lowerChars(const QString &text);
// The non-empty parts of `text` cut at `sep`; a text of separators only gives one empty part and
// an empty text gives an empty list.
QStringList splitSansVides(const QString &text, QChar sep);

// The non-breaking space that ties particles to names, and the cell separators.
inline QChar nbsp() { return QChar(0x00A0); }

} // namespace ombrix::persons
