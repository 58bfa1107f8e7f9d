#pragma once
// Text routines the PDF helpers use. Accent folding, CR LF joining and the file extension are the
// shared routines of the core (core/routines); the two kept here behave differently from anything
// the core offers.
#include "core/routines/StringRoutines.h"

#include <QString>
#include <QStringList>

namespace ombrix::pdf {

// VB's Trim: ordinary spaces only, never chr(160) (the core's trimmedBlanks, as a text).
QString vbTrim(const QString &text);
// The core's accent folding (Supprime_Accents), returning the folded copy.
inline QString stripAccents(QString text)
{
    Supprime_Accents(text);
    return text;
}
// Parts between the delimiters, empty parts dropped (an empty text gives an empty list).
// Differs from the core's Split_SansVides: the delimiter may be several characters, and a text of
// delimiters only gives an empty list, not one empty part.
QStringList splitNonEmpty(const QString &text, const QString &delimiter);

} // namespace ombrix::pdf
