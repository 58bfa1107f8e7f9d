#pragma once
// Cutting a line of a text file into its fields, and the numbers the text import dialog reads from
// its boxes.
//
// A line is cut at each occurrence of the separator (compared character for character). Field 1 runs
// from the start of the line to the first separator; each further field starts at the character
// that follows the first character of the cut, so a separator of several characters leaves its
// other characters at the start of the next field; the last field runs to the end of the line.
// Fields are not trimmed. An empty separator cuts before every character: a line of c characters
// gives c + 1 empty fields. There is no quoting: a separator always cuts.
#include <QString>
#include <QStringList>

namespace ombrix::import {

struct LineCut {
    bool ok = true;
    int errorNumber = 0;      // 9: more fields than allowed; 6: a cut beyond character 32767
    QString errorDescription;
    QStringList fields;
};

// Cuts `line` at `separator`; a line may hold at most `maxFields` fields.
LineCut cutLine(const QString &line, const QString &separator, int maxFields);

// The number of fields of `line` cut at `separator` as typed, empty fields included (one more than
// the separators it holds; an empty separator leaves the line whole and counts 1; an empty line
// counts 0).
int countFields(const QString &line, const QString &separator);

// The field count of the first non-empty line of `lines` (0 when there is none).
int countColumnsInLines(const QStringList &lines, const QString &separator);

// The number a text starts with, as the column count box is read: leading blanks skipped, an
// optional sign, digits and one decimal point, rounded to the nearest whole number (halves to the
// even one); 0 when the text starts with no number. `overflow` is set when the number does not fit
// a 16-bit whole number.
int numberAtTextStart(const QString &text, bool *overflow = nullptr);

// The field number of a mapping cell: k for "Champ n°<k>", 0 for "(aucune colonne)" (letter case
// ignored) or any text without a number after "n°".
int fieldOfText(const QString &text);
// The mapping cell of a field number.
QString fieldText(int field);

} // namespace ombrix::import
