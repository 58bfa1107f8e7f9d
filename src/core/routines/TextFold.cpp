#include "core/routines/TextFold.h"

#include "core/routines/StringRoutines.h"

#include <QStringView>
#include <array>

namespace ombrix {

namespace {

// The blocks of combining diacritical marks: the accents that the fold leaves out. The marks of
// other scripts (kana voicing, Hebrew points, Indic signs) are parts of their letters and stay.
bool isDiacriticalMark(char32_t c)
{
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Letters without a decomposition that the fold gives a plain form; null when there is none.
const char *plainLetter(char32_t c)
{
    switch (c) {
    case 0x0141: return "L";  // Ł
    case 0x0142: return "l";  // ł
    case 0x013F: return "L";  // Ŀ
    case 0x0140: return "l";  // ŀ
    case 0x00D8: return "O";  // Ø
    case 0x00F8: return "o";  // ø
    case 0x0110: return "D";  // Đ
    case 0x0111: return "d";  // đ
    case 0x00D0: return "D";  // Ð
    case 0x00F0: return "d";  // ð
    case 0x0126: return "H";  // Ħ
    case 0x0127: return "h";  // ħ
    case 0x0166: return "T";  // Ŧ
    case 0x0167: return "t";  // ŧ
    case 0x0131: return "i";  // ı
    case 0x00DF: return "ss"; // ß
    case 0x1E9E: return "SS"; // ẞ
    case 0x00C6: return "AE"; // Æ
    case 0x00E6: return "ae"; // æ
    case 0x0152: return "OE"; // Œ
    case 0x0153: return "oe"; // œ
    default: return nullptr;
    }
}

void appendCodePoint(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

// One code point of a decomposition (or one without any): left out, made plain or kept.
void appendFoldedPart(QString &out, char32_t c)
{
    if (isDiacriticalMark(c) || QChar::category(c) == QChar::Other_Format)
        return;
    if (const char *plain = plainLetter(c)) {
        out += QLatin1String(plain);
        return;
    }
    if (QChar::category(c) == QChar::Separator_Space) {
        out += QLatin1Char(' ');
        return;
    }
    appendCodePoint(out, c);
}

// The fold of one code point, from its compatibility decomposition.
void appendFoldedSlow(QString &out, char32_t c)
{
    if (plainLetter(c) || isDiacriticalMark(c) || QChar::category(c) == QChar::Other_Format) {
        appendFoldedPart(out, c);
        return;
    }
    QString one;
    appendCodePoint(one, c);
    const QString parts = one.normalized(QString::NormalizationForm_KD);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        char32_t p = parts.at(i).unicode();
        if (QChar::isHighSurrogate(p) && i + 1 < parts.size() && parts.at(i + 1).isLowSurrogate()) {
            p = QChar::surrogateToUcs4(parts.at(i).unicode(), parts.at(i + 1).unicode());
            ++i;
        }
        appendFoldedPart(out, p);
    }
}

// The fold of every character below U+0300 (Latin letters and their neighbours), made once.
const std::array<QString, 0x300> &latinFolds()
{
    static const std::array<QString, 0x300> table = [] {
        std::array<QString, 0x300> t;
        for (char32_t c = 0; c < 0x300; ++c) {
            if (c < 0x80 && QChar::category(c) != QChar::Other_Format)
                t[c] = QString(QChar(char16_t(c)));
            else
                appendFoldedSlow(t[c], c);
        }
        return t;
    }();
    return table;
}

} // namespace

QString foldAccents(QStringView text, qsizetype limit)
{
    const std::array<QString, 0x300> &latin = latinFolds();
    QString out;
    out.reserve(limit >= 0 ? std::min(text.size(), limit + 1) : text.size());
    const char16_t *u = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (limit >= 0 && out.size() >= limit)
            break;
        const char16_t c = u[i];
        if (c < 0x80) {
            out += QChar(c);
            continue;
        }
        if (c < 0x300) {
            out += latin[c];
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            cp = QChar::surrogateToUcs4(c, u[i + 1]);
            ++i;
        }
        appendFoldedSlow(out, cp);
    }
    if (limit >= 0 && out.size() > limit)
        out.truncate(limit);
    // The marks the fold keeps (other scripts') are put back on their letters, so that a kana
    // written whole or with its voicing mark apart folds alike.
    return composedText(out);
}

char16_t foldedLatinChar(char16_t c)
{
    if (c >= 0x300)
        return 0;
    const QString &f = latinFolds()[c];
    return f.size() == 1 ? f.at(0).unicode() : char16_t(0);
}

QString plainBlanks(const QString &text)
{
    const QString composed = composedText(text);
    QString out;
    out.reserve(composed.size());
    for (QChar c : composed) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Format)
            continue;
        out += cat == QChar::Separator_Space ? QChar(u' ') : c;
    }
    return out;
}

QString looseText(QStringView text)
{
    return foldAccents(text).toCaseFolded();
}

} // namespace ombrix
