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
// Sorting many rows goes through collationKey() once per text, then plain key comparisons.
#include <QString>
#include <string>

namespace ombrix {

using CollationKey = std::u32string;

CollationKey collationKey(const QString &text, bool caseSensitive = true);
// The same into `key`, reusing its storage.
void collationKeyInto(const QString &text, bool caseSensitive, CollationKey &key);

// Negative, zero or positive, as a < b, a == b, a > b.
int compareCollation(const QString &a, const QString &b, bool caseSensitive = true);

} // namespace ombrix
