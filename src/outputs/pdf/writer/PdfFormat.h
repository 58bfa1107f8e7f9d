#pragma once
// Number and text forms of the PDF file, written without the user's locale, and the
// run-time conversions the writer relies on (VB's rounding to 16-bit integers, Val).
#include <QByteArray>
#include <QString>

namespace ombrix::pdf {

// `PDFNumber`: rounded to `decimals`, at least one digit before the point, a "." whatever the
// locale; "-0.00" is written "0.00".
QByteArray number(double value, int decimals);
// The same digits appended to `out`, without a temporary (the writer's content streams).
void appendNumber(QByteArray &out, double value, int decimals);
// The general number form: shortest writing with at most 15 significant digits, no trailing zeros,
// no exponent (595.28, 842, 240.975).
QByteArray general(double value);
// Whole numbers in plain digits.
inline QByteArray integer(qint64 value) { return QByteArray::number(value); }
void appendInteger(QByteArray &out, qint64 value);

// PDF literal text of page texts: "\" doubled, then "(" and ")" escaped. Bytes are Windows-1252.
QByteArray escapeLiteral(const QByteArray &bytes);
// Page text encoded as `encodeText` does and escaped as `escapeLiteral` does, appended to `out`.
void appendLiteralText(QByteArray &out, const QString &text);
// Page text as Windows-1252 bytes: a letter outside the code page as its base letter
// (`foldToWinAnsi`), "?" for a character with none.
QByteArray encodeText(const QString &text);
// A text string of the document information or of a bookmark title:
// PDFDocEncoding when every character has the same byte there as in Latin-1, otherwise UTF-16BE
// with a byte-order mark; returned escaped, ready to stand between "(" and ")".
QByteArray textString(const QString &text);
// A link URI: ASCII, characters beyond it percent-encoded as UTF-8, then escaped as literal text.
QByteArray uriString(const QString &uri);
// True when a link text may become a URI action (no script or data scheme taken from data).
bool isSafeUri(const QString &uri);

// VB's CInt: nearest whole number, ties to even; outside -32768..32767 raises error 6 (overflow).
int cint16(double value);
// Nearest whole number, ties to even, as a 32-bit number (error 6 outside its range).
qint64 roundEven(double value);
// VB's Val: the leading number of a text (blanks skipped), 0 when there is none.
double val(const QString &text);

// VB run-time error numbers and their French descriptions, as the program's error boxes show them.
[[noreturn]] void raise(int number, const QString &detail = QString());

} // namespace ombrix::pdf
