/*
 * Converts text to and from Windows-1252 one character at a time: codes equal Unicode values
 * except in 0x80..0x9F, where chr indexes a table that code searches in reverse.
 */
#include "platform/xml/Win1252.h"

namespace ombrix::Win1252 {

namespace {
// Code points for 0x80..0x9F; 0 marks the five codes that have no character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QChar chr(int n)
{
    if (n < 0 || n > 255)
        return QChar(0xFFFD);
    if (n >= 0x80 && n <= 0x9F) {
        char16_t u = kHigh[n - 0x80];
        return u ? QChar(u) : QChar(0xFFFD);
    }
    return QChar(char16_t(n));
}

QString chrS(int n) { return QString(chr(n)); }

int code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // U+20AC, at index 0, gives 0x80; U+0081 matches no entry and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

QByteArray encode(const QString &text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    // A character beyond U+FFFF is two QChars, so it yields two replacements.
    for (QChar c : text) {
        int n = code(c);
        out.append(n < 0 ? replacement : char(n));
    }
    return out;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Where char is signed, byte 0xE9 would reach chr as -23 and become U+FFFD without the cast.
    for (char b : bytes)
        out.append(chr(static_cast<unsigned char>(b)));
    return out;
}

} // namespace ombrix::Win1252
