#include "sort/Collation.h"

#include <QVarLengthArray>

#include <algorithm>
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

namespace {

// The weights of a text at one level, unit after unit (a ligature gives two), then 0 for ever: the
// level separator of the key, below every weight, so a text that ends first sorts first.
class LevelWeights {
public:
    LevelWeights(const QString &text, int level) : m_text(text), m_level(level) {}
    char32_t next()
    {
        while (m_unit >= m_weights.count) {
            if (m_pos >= m_text.size())
                return 0;
            const char16_t code = m_text.at(m_pos++).unicode();
            m_weights = code < kTableSize ? latinTable()[code] : computeWeights(QChar(code));
            m_unit = 0;
        }
        const int u = m_unit++;
        return m_level == 0 ? m_weights.p[u] : m_level == 1 ? m_weights.s[u] : m_weights.t[u];
    }

private:
    const QString &m_text;
    int m_level;
    qsizetype m_pos = 0;
    int m_unit = 0;
    CharWeights m_weights;
};

// The cut mark of a bounded key: above every weight and separator a key holds.
constexpr char32_t kCutMark = 0xFFFFFFFFu;

} // namespace

int compareCollation(const QString &a, const QString &b, bool caseSensitive)
{
    // The same order as comparing the two keys, level after level, without holding them.
    const int levels = caseSensitive ? 3 : 2;
    for (int level = 0; level < levels; ++level) {
        LevelWeights x(a, level), y(b, level);
        for (;;) {
            const char32_t wa = x.next(), wb = y.next();
            if (wa != wb)
                return wa < wb ? -1 : 1;
            if (wa == 0)
                break;
        }
    }
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = caseSensitive ? a.at(i).unicode() : a.at(i).toLower().unicode();
        const char16_t cb = caseSensitive ? b.at(i).unicode() : b.at(i).toLower().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void BoundedCollationKey::assign(const QString &text, bool caseSensitive)
{
    m_text = text;
    m_caseSensitive = caseSensitive;
    // Does the text have more first-level weights than the key holds?
    LevelWeights primary(text, 0);
    int units = 0;
    while (units <= kBoundedKeyWeights && primary.next() != 0)
        ++units;
    m_cut = units > kBoundedKeyWeights;
    if (!m_cut) {
        collationKeyInto(text, caseSensitive, m_key);
        return;
    }
    m_key.resize(size_t(kBoundedKeyWeights) + 1);
    LevelWeights again(text, 0);
    for (int i = 0; i < kBoundedKeyWeights; ++i)
        m_key[size_t(i)] = again.next();
    m_key[size_t(kBoundedKeyWeights)] = kCutMark;
}

int BoundedCollationKey::compare(const BoundedCollationKey &other) const
{
    const int c = m_key.compare(other.m_key);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Equal keys are both whole (equal texts) or both cut: only the texts can tell.
    return m_cut ? compareCollation(m_text, other.m_text, m_caseSensitive) : 0;
}

} // namespace ombrix
