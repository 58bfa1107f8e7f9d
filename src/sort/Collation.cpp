#include "sort/Collation.h"

#include <QVarLengthArray>

#include <array>

namespace ombrix {

namespace {

// Weight classes of the first level; 0 is kept as the level separator.
constexpr char32_t kClassSymbol = 1u << 24;
constexpr char32_t kClassDigit = 2u << 24;
constexpr char32_t kClassLetter = 3u << 24;

char32_t accentWeight(char16_t mark)
{
    switch (mark) {
    case 0: return 1;        // no accent
    case 0x0301: return 2;   // acute
    case 0x0300: return 3;   // grave
    case 0x0302: return 4;   // circumflex
    case 0x0308: return 5;   // diaeresis
    case 0x0327: return 6;   // cedilla
    case 0x0303: return 7;   // tilde
    case 0x030A: return 8;   // ring
    default: return 16 + mark;
    }
}

// The weights of one character: one unit, or two for a ligature.
struct CharWeights {
    int count = 0;
    char32_t p[2] = {0, 0}, s[2] = {0, 0}, t[2] = {0, 0};
    void add(char32_t pw, char32_t sw, char32_t tw)
    {
        p[count] = pw;
        s[count] = sw;
        t[count] = tw;
        ++count;
    }
};

void addLetter(CharWeights &w, QChar base, char16_t mark, bool upper)
{
    w.add(kClassLetter | base.toLower().unicode(), accentWeight(mark), upper ? 2 : 1);
}

CharWeights computeWeights(QChar c)
{
    CharWeights w;
    const char16_t code = c.unicode();
    // Ligatures sort as their two letters.
    switch (code) {
    case 0x0153: addLetter(w, QLatin1Char('o'), 0, false); addLetter(w, QLatin1Char('e'), 0, false); return w;
    case 0x0152: addLetter(w, QLatin1Char('o'), 0, true); addLetter(w, QLatin1Char('e'), 0, true); return w;
    case 0x00E6: addLetter(w, QLatin1Char('a'), 0, false); addLetter(w, QLatin1Char('e'), 0, false); return w;
    case 0x00C6: addLetter(w, QLatin1Char('a'), 0, true); addLetter(w, QLatin1Char('e'), 0, true); return w;
    case 0x00DF: addLetter(w, QLatin1Char('s'), 0, false); addLetter(w, QLatin1Char('s'), 0, false); return w;
    default: break;
    }
    if (c.isLetter()) {
        QChar base = c;
        char16_t mark = 0;
        if (c.decompositionTag() == QChar::Canonical) {
            const QString d = c.decomposition();
            if (!d.isEmpty() && QChar(d[0]).isLetter()) {
                base = d[0];
                if (d.size() > 1)
                    mark = d[1].unicode();
            }
        }
        addLetter(w, base, mark, c.isUpper());
        return w;
    }
    if (c.isDigit()) {
        w.add(kClassDigit | char32_t(c.digitValue()), 1, 1);
        return w;
    }
    w.add(kClassSymbol | code, 1, 1);
    return w;
}

// Latin characters are looked up in a table built once.
constexpr int kTableSize = 0x250;

const std::array<CharWeights, kTableSize> &latinTable()
{
    static const std::array<CharWeights, kTableSize> table = [] {
        std::array<CharWeights, kTableSize> t;
        for (int i = 0; i < kTableSize; ++i)
            t[size_t(i)] = computeWeights(QChar(char16_t(i)));
        return t;
    }();
    return table;
}

} // namespace

CollationKey collationKey(const QString &text, bool caseSensitive)
{
    CollationKey key;
    collationKeyInto(text, caseSensitive, key);
    return key;
}

void collationKeyInto(const QString &text, bool caseSensitive, CollationKey &key)
{
    const auto &table = latinTable();
    const qsizetype n = text.size();
    // Most texts hold Latin characters only: one weight set per character, looked up.
    QVarLengthArray<CharWeights, 64> weights;
    weights.reserve(n);
    int units = 0;
    for (QChar c : text) {
        const char16_t code = c.unicode();
        weights.append(code < kTableSize ? table[code] : computeWeights(c));
        units += weights.last().count;
    }
    const int levels = caseSensitive ? 3 : 2;
    key.resize(size_t(units * levels + levels + n));
    size_t pos = 0;
    for (const CharWeights &w : weights)
        for (int i = 0; i < w.count; ++i)
            key[pos++] = w.p[i];
    key[pos++] = 0;
    for (const CharWeights &w : weights)
        for (int i = 0; i < w.count; ++i)
            key[pos++] = w.s[i];
    key[pos++] = 0;
    if (caseSensitive) {
        for (const CharWeights &w : weights)
            for (int i = 0; i < w.count; ++i)
                key[pos++] = w.t[i];
        key[pos++] = 0;
        for (QChar c : text)
            key[pos++] = char32_t(c.unicode()) + 1;
    } else {
        for (QChar c : text)
            key[pos++] = char32_t(c.toLower().unicode()) + 1;
    }
}

int compareCollation(const QString &a, const QString &b, bool caseSensitive)
{
    return collationKey(a, caseSensitive).compare(collationKey(b, caseSensitive));
}

} // namespace ombrix
