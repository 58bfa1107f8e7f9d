#pragma once
// The string comparison of the program's grid and list sorts, modelled on a Western desktop
// locale's collation:
//  - symbols and punctuation (space first, then by character code: "#" before "_") come before
//    digits, and digits before letters;
//  - letters compare by their base letter first ("é" sorts with "e", "œ" as "oe"), then by accent
//    (none, acute, grave, circumflex, diaeresis, cedilla, ...), then, in the case-sensitive
//    comparison, lower case before upper case;
//  - texts that are still equal compare by character code, so the case-sensitive comparison
//    never calls two different texts equal; the case-insensitive one treats "Nord" and "nord"
//    as equal.
// Sorting many rows goes through a key once per text, then plain key comparisons. A sort key holds
// only the start of a long text (BoundedCollationKey): a value of megabytes pasted into a name
// costs no more to sort than a real name, and the order stays the whole texts' order.
#include <QString>
#include <string>

namespace ombrix {

using CollationKey = std::u32string;

CollationKey collationKey(const QString &text, bool caseSensitive = true);
// The same into `key`, reusing its storage.
void collationKeyInto(const QString &text, bool caseSensitive, CollationKey &key);

// Negative, zero or positive, as a < b, a == b, a > b: the order of the texts' keys, found without
// building them (the texts are read level after level as far as they differ).
int compareCollation(const QString &a, const QString &b, bool caseSensitive = true);

// The first-level weights a sort key holds at most: far more than any real name or value needs to
// tell it from another.
inline constexpr int kBoundedKeyWeights = 1024;

// A text's sort key that holds the whole key of a text of at most kBoundedKeyWeights first-level
// weights, and the first kBoundedKeyWeights first-level weights and a cut mark of a longer one.
// Two such keys that differ order their texts exactly as the whole keys do (a whole key ends its
// first level where a cut key still has weights, and the cut mark is above any weight); two equal
// cut keys only say that the texts agree that far, and compare() then compares the texts whole.
// So the order is compareCollation's, while the key's size and the time to build it are bounded.
// The text is kept by reference count, not copied.
class BoundedCollationKey {
public:
    BoundedCollationKey() = default;
    BoundedCollationKey(const QString &text, bool caseSensitive) { assign(text, caseSensitive); }
    // Rebuilds the key for `text`, reusing its storage.
    void assign(const QString &text, bool caseSensitive);

    // Negative, zero or positive, as compareCollation(text, other's text) (both keys built with the
    // same case sensitivity).
    int compare(const BoundedCollationKey &other) const;
    friend bool operator<(const BoundedCollationKey &a, const BoundedCollationKey &b) { return a.compare(b) < 0; }

    // True when the text was longer than the key holds.
    bool isCut() const { return m_cut; }
    const CollationKey &key() const { return m_key; }

private:
    CollationKey m_key;
    QString m_text;
    bool m_caseSensitive = true;
    bool m_cut = false;
};

} // namespace ombrix
