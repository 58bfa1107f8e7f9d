#pragma once
// chr(n) of the Windows-1252 code page, and conversion of text to and from its bytes.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace ombrix::Win1252 {

// The character of code n (0..255) in Windows-1252; codes with no character map to U+FFFD.
QChar chr(int n);
// A one-character string, as chr$(n) gives.
QString chrS(int n);
// The code of c in Windows-1252, or -1 when the code page has no such character.
int code(QChar c);
// Encodes text; characters outside the code page become `replacement`.
QByteArray encode(const QString &text, char replacement = '?');
QString decode(const QByteArray &bytes);

// Separators held in cells and settings.
inline QChar sepList() { return chr(159); }      // between values of one stored list
inline QChar sepCondition() { return chr(160); } // between parts of a condition, particle list entries
inline QChar sepCell() { return chr(164); }      // between independent values of one cell

} // namespace ombrix::Win1252
