#pragma once
// Small text routines the person code relies on: trimming of ordinary spaces only, single-character
// case mapping and splitting without empty parts (accent folding and the other shared routines come
// from the core). Case mapping is done character by character (simple mapping), so a text
// keeps its length and positions stay valid (a German sharp s stays as it is, as in the code page).
#include <QString>
#include <QStringList>

#include "core/routines/StringRoutines.h"

namespace ombrix::persons {

using ombrix::Minuscule_Initiale_Accentuee;
using ombrix::Supprime_Accents;
using ombrix::foldAccent;
using ombrix::Tiret_Espace_to_Souligne;

// Removes ordinary spaces (code 32) at both ends; the non-breaking space is kept.
QString trimSpaces(const QString &text);
// The same in place (a text of megabytes is not copied to lose its spaces).
void trimSpacesInPlace(QString &text);
// Upper or lower case, character by character.
QString upperChars(const QString &text);
QString lowerChars(const QString &text);
// The non-empty parts of `text` cut at `sep`; a text of separators only gives one empty part and
// an empty text gives an empty list.
QStringList splitNonEmpty(const QString &text, QChar sep);

// The non-breaking space that ties particles to names, and the cell separators.
inline QChar nbsp() { return QChar(0x00A0); }

} // namespace ombrix::persons
