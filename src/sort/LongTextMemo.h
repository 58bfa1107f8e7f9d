#pragma once
// Texts the sorts make from long texts (a value's sort key, a name joined to its first name, a final
// key), kept while those texts keep their storage: a name of megabytes pasted into a cell is keyed
// and joined at its first sort, and the next sorts (the list of an output, the sort after each edit)
// take the same texts again instead of copying megabytes each.
#include <QString>

#include <QList>

#include <functional>

namespace ombrix {

// Parts and results shorter than this are made at each call: copying them costs nothing.
inline constexpr qsizetype kLongTextMemoLength = 65536;

// The text `make` gives for `parts`, which must depend on the parts' values alone; `what` names
// what is made (each caller its own name). When the parts add up to kLongTextMemoLength characters
// or more, the result is kept for the next calls of the same name with the same parts: a long part
// is the same when it is the very same storage (held here, so that nothing can change it in place),
// a short one when it is equal. A few results are kept, the least recently asked for going first;
// parts without a storage of their own (raw data) are never kept.
QString longTextMemo(QLatin1StringView what, const QList<QString> &parts, const std::function<QString()> &make);

} // namespace ombrix
