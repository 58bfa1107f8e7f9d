#pragma once
// Splitting a text into a list of parts.
#include <QString>
#include <QStringList>
#include <optional>

namespace ombrix {

enum SplitCompare { CompareExact = 0, CompareText = 1 };

// General split: parts are cut at each `separator` (one or more characters) compared as asked.
// A separator at the very end adds no empty last part; separators at the start or side by side
// give empty parts. `limit` stops the cutting after that many parts (the rest of the text is not
// gathered); a negative limit means no limit. An empty text or a limit of 0 makes no part and
// throws VbError 9 (subscript out of range); so does an empty separator.
QStringList Split_Chaine(const QString &text, const QString &separator, int limit = -1,
                         SplitCompare compare = CompareExact);

// The two one-character splits give no list for an empty text (std::nullopt): callers test for an
// empty text before they split and index the result.
// Every part, empty ones included (a text ending with the separator gets an empty last part).
std::optional<QStringList> Split_AvecVides(const QString &text, QChar separator);
// The non-empty parts only; a text made of separators only gives one empty part.
std::optional<QStringList> Split_SansVides(const QString &text, QChar separator);

} // namespace ombrix
