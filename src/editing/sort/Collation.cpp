/*
 * Turns a text into a key whose plain comparison gives a dictionary order. The key holds base
 * characters first, then accents, then case and the exact characters, with a 0 between levels, so
 * a later level counts only when the earlier ones are equal. "cote" comes before "côte": the
 * letters tie and the accent weights 1 and 4 decide.
 */
#include "editing/sort/Collation.h"

namespace ombrix {

namespace {

// Weight classes of the first level; 0 is kept as the level separator.
constexpr char32_t kClassSymbol = 1u << 24;
// The class sits above the 16 bits of a character, so symbols come before digits and digits before
// letters.
constexpr char32_t kClassDigit = 2u << 24;
constexpr char32_t kClassLetter = 3u << 24;

// Marks outside the table get 16 plus their code, which keeps them after the listed ones and
// distinct from them.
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

struct Units {
    CollationKey primary, secondary, tertiary, identical;
    void add(char32_t p, char32_t s, char32_t t)
    {
        primary.push_back(p);
        secondary.push_back(s);
        tertiary.push_back(t);
    }
};

void addLetter(Units &u, QChar base, char16_t mark, bool upper)
{
    u.add(kClassLetter | base.toLower().unicode(), accentWeight(mark), upper ? 2 : 1);
}

void addChar(Units &u, QChar c)
{
    const char16_t code = c.unicode();
    // Ligatures sort as their two letters.
    switch (code) {
    case 0x0153: addLetter(u, QLatin1Char('o'), 0, false); addLetter(u, QLatin1Char('e'), 0, false); return;
    case 0x0152: addLetter(u, QLatin1Char('o'), 0, true); addLetter(u, QLatin1Char('e'), 0, true); return;
    case 0x00E6: addLetter(u, QLatin1Char('a'), 0, false); addLetter(u, QLatin1Char('e'), 0, false); return;
    case 0x00C6: addLetter(u, QLatin1Char('a'), 0, true); addLetter(u, QLatin1Char('e'), 0, true); return;
    case 0x00DF: addLetter(u, QLatin1Char('s'), 0, false); addLetter(u, QLatin1Char('s'), 0, false); return;
    default: break;
    }
    if (c.isLetter()) {
        QChar base = c;
        char16_t mark = 0;
        // Only canonical forms are split: "é" gives the base "e" and the acute mark, weight 2.
        if (c.decompositionTag() == QChar::Canonical) {
            const QString d = c.decomposition();
            if (!d.isEmpty() && QChar(d[0]).isLetter()) {
                base = d[0];
                if (d.size() > 1)
                    mark = d[1].unicode();
            }
        }
        addLetter(u, base, mark, c.isUpper());
        return;
    }
    if (c.isDigit()) {
        u.add(kClassDigit | char32_t(c.digitValue()), 1, 1);
        return;
    }
    u.add(kClassSymbol | code, 1, 1);
}

} // namespace

CollationKey collationKey(const QString &text, bool caseSensitive)
{
    Units u;
    const qsizetype n = text.size();
    u.primary.reserve(n + 1);
    for (QChar c : text)
        addChar(u, c);
    CollationKey key;
    key.reserve(u.primary.size() * 4 + n + 4);
    key += u.primary;
    key.push_back(0);
    key += u.secondary;
    // The separator is lower than any weight, so a text sorts before its own extensions: "mar"
    // before "marc".
    key.push_back(0);
    if (caseSensitive) {
        key += u.tertiary;
        key.push_back(0);
        // The added 1 keeps 0 for the separators. This level parts texts that tie so far, such as
        // "oe" and "œ".
        for (QChar c : text)
            key.push_back(char32_t(c.unicode()) + 1);
    } else {
        // Without case, "Été" and "été" get the same key and compare as 0.
        for (QChar c : text.toLower())
            key.push_back(char32_t(c.unicode()) + 1);
    }
    return key;
}

int compareCollation(const QString &a, const QString &b, bool caseSensitive)
{
    return collationKey(a, caseSensitive).compare(collationKey(b, caseSensitive));
}

} // namespace ombrix
