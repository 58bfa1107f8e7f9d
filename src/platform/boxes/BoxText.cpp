/*
 * Filters text one UTF-16 unit at a time, dropping control and bidirectional characters and
 * keeping the rest in order.
 */
#include "platform/boxes/BoxText.h"

namespace ombrix {

bool isBidiControl(QChar c)
{
    const char16_t v = c.unicode();
    return v == 0x061C || v == 0x200E || v == 0x200F || (v >= 0x202A && v <= 0x202E) || (v >= 0x2066 && v <= 0x2069);
}

QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t v = c.unicode();
        // Line breaks go too: "a\r\nb" comes out as "ab".
        if (!isBidiControl(c) && (v >= 0x20 || c == QLatin1Char('\t')) && !(v >= 0x7F && v <= 0x9F))
            out += c;
    }
    return out;
}

} // namespace ombrix
