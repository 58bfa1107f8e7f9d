#pragma once
// Small text routines the print toolkit works with: blank trimming (spaces only, so the chr(160)
// separator survives), accent removal for comparisons, splits with and without empty parts, and the
// number readers (leading number, numeric test).
#include <QChar>
#include <QString>
#include <QStringList>

namespace ombrix::print {

// Separators held in cells, settings and ordered lists.
inline constexpr QChar kSepList = QChar(0x0178);       // chr(159): values of one stored list
inline constexpr QChar kSepLine = QChar(0x00A0);       // chr(160): lines of a text, parts of a condition
inline constexpr QChar kSepSort = QChar(0x00A2);       // chr(162): sort values of an ordered-list entry
inline constexpr QChar kSepEntry = QChar(0x00A3);      // chr(163): parts of an ordered-list entry
inline constexpr QChar kSepNameFirst = QChar(0x00A1);  // chr(161): name and first name of an entry
inline constexpr QChar kSepCell = QChar(0x00A4);       // chr(164): independent values of one cell

// Removes leading and trailing spaces (" " only: tabs, line breaks and chr(160) stay).
QString trimBlanks(const QString &text);

// Accented vowels and c-cedilla (Latin-1 letters) become plain letters; other characters stay.
QString removeAccents(const QString &text);

// Parts between separators, empty parts dropped. An empty text gives an empty list.
QStringList splitNonEmpty(const QString &text, const QString &separator);
// Parts between separators, empty parts kept. An empty text gives one empty part.
QStringList splitKeepEmpty(const QString &text, const QString &separator);

// The lines of a text cut at CR LF, joined by the separator; an empty last line is dropped. When no
// line before the last one holds anything, the text comes back unchanged.
QString crlfToSeparator(const QString &text, QChar separator);
// The reverse: lines joined by the separator become lines joined by CR LF, each line trimmed.
QString separatorToCrlf(const QString &text, QChar separator);

// The leading number of a text: blanks skipped, "." as the decimal point (a comma or any other
// character ends it), "&H" introducing a hexadecimal number; 0 when the text does not begin with one.
double leadingNumber(const QString &text);

// True when the text, trimmed of blanks, is a plain number: optional sign, digits, and a decimal part
// after either "," or "." (the user's decimal comma is a decimal separator).
bool isNumericText(const QString &text);
// The value of a text for which isNumericText holds, "," and "." both read as the decimal point.
double numericValue(const QString &text);

// To the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

} // namespace ombrix::print
