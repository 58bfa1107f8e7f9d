#pragma once
// The order of the assisted-input lists, inside the persons library: the numbers read in an item,
// numbered items put in the order of their numbers (with the runs sorted by earlier passes taken
// again), and the items a list entry gives the sort.
#include "persons/ValueLists.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ombrix::persons::lists {

// The leading number of a text: blanks skipped, an optional sign, digits and one decimal point.
double leadingNumber(const QString &text);
// Position and value of the first number of an item (cut at "." and at a space), or -1.
int numberPosition(const QString &q, double *value);

// The number facts of an item, read once: the first number and where it stands, the leading
// number of the whole text, and the value read after a run's prefix (for the last prefix asked).
struct NumberFacts {
    int position = -2; // -2: not read yet
    double value = 0;
    bool leadRead = false;
    double lead = 0;
    int runFrom = -1;
    double runValue = 0;

    void readPosition(const QString &t)
    {
        if (position == -2)
            position = numberPosition(t, &value);
    }
    double leading(const QString &t)
    {
        if (!leadRead) {
            lead = leadingNumber(t);
            leadRead = true;
        }
        return lead;
    }
    double after(const QString &t, int from)
    {
        if (runFrom != from) {
            runValue = from == 0 ? leading(t) : leadingNumber(t.mid(from));
            runFrom = from;
        }
        return runValue;
    }
};

// naturalOrder on items given by index, with each item's number facts read once.
// The runs sorted by the last passes over a kept list, by their first item: a run made of the
// same items in the same order is sorted the same way again.
struct RunMemo {
    std::vector<int> items;
    std::vector<int> sorted;
};
using RunMemos = std::unordered_map<int, RunMemo>;

// The run order[k, end) sorted from the memo of a run that differs from it by a few items: the
// items gone are taken out of the sorted memo, each new one put where the stable sort puts it
// (after every smaller value, and every equal one that comes before it in the run). Both runs are
// in alphabetical order (`less`), which the items kept never change between them. False when the
// runs differ too much; then nothing is changed.
template <typename ValueOf, typename Less>
bool resortFromMemo(RunMemo &memo, std::vector<int> &order, int k, int end, ValueOf valueOf, Less less)
{
    constexpr size_t kFew = 8;
    if (memo.items.empty())
        return false;
    std::vector<int> added, removed;
    size_t i = 0;
    int j = k;
    while (i < memo.items.size() || j < end) {
        if (i < memo.items.size() && j < end && memo.items[i] == order[size_t(j)]) {
            ++i;
            ++j;
        } else if (j < end && (i == memo.items.size() || less(order[size_t(j)], memo.items[i]))) {
            added.push_back(order[size_t(j++)]);
        } else {
            removed.push_back(memo.items[i++]);
        }
        if (added.size() > kFew || removed.size() > kFew)
            return false;
    }
    std::vector<int> sorted;
    sorted.reserve(size_t(end - k));
    for (int item : memo.sorted)
        if (std::find(removed.begin(), removed.end(), item) == removed.end())
            sorted.push_back(item);
    for (int item : added) {
        const double v = valueOf(item);
        const auto pos = std::upper_bound(sorted.begin(), sorted.end(), item, [&](int x, int other) {
            const double ov = valueOf(other);
            return v < ov || (v == ov && less(x, other));
        });
        sorted.insert(pos, item);
    }
    memo.items.assign(order.begin() + k, order.begin() + end);
    memo.sorted = sorted;
    std::copy(sorted.begin(), sorted.end(), order.begin() + k);
    return true;
}

// A run of two items or more: its first item in alphabetical order, and where it stands.
struct RunSpan {
    int first;
    int from, to;
};

// With `memos`, `less` is the alphabetical order the items came in. With `spans`, the runs put in
// order are told there.
template <typename TextOf, typename FactsOf, typename Less = std::less<int>>
void naturalOrderOf(std::vector<int> &order, TextOf textOf, FactsOf factsOf, RunMemos *memos = nullptr,
                    Less less = Less(), std::vector<RunSpan> *spans = nullptr)
{
    const int n = int(order.size());
    QVector<QPair<double, int>> run;
    int k = 0;
    while (k < n) {
        const QString &first = textOf(order[k]);
        NumberFacts &f = factsOf(order[k]);
        f.readPosition(first);
        const int i = f.position;
        if (i < 0) {
            ++k;
            continue;
        }
        const QStringView prefix = QStringView(first).left(i);
        int end = k + 1;
        while (end < n) {
            const QString &t = textOf(order[end]);
            const bool belongs = prefix.isEmpty() ? factsOf(order[end]).leading(t) > 0 : t.startsWith(prefix);
            if (!belongs)
                break;
            ++end;
        }
        if (end - k > 1) {
            if (spans)
                spans->push_back({order[k], k, end});
            RunMemo *memo = nullptr;
            if (memos) {
                memo = &(*memos)[order[k]];
                if (memo->items.size() == size_t(end - k)
                    && std::equal(memo->items.begin(), memo->items.end(), order.begin() + k)) {
                    std::copy(memo->sorted.begin(), memo->sorted.end(), order.begin() + k);
                    k = end;
                    continue;
                }
                // The run's first item is valued by its first number, the others after the prefix.
                const int firstItem = order[k];
                const double firstValue = f.value;
                const auto valueOf = [&](int item) {
                    return item == firstItem ? firstValue : factsOf(item).after(textOf(item), i);
                };
                if (resortFromMemo(*memo, order, k, end, valueOf, less)) {
                    k = end;
                    continue;
                }
                memo->items.assign(order.begin() + k, order.begin() + end);
            }
            run.clear();
            run.reserve(end - k);
            run.append({f.value, order[k]});
            bool inOrder = true;
            for (int j = k + 1; j < end; ++j) {
                run.append({factsOf(order[j]).after(textOf(order[j]), i), order[j]});
                inOrder = inOrder && !(run.last().first < run[run.size() - 2].first);
            }
            if (!inOrder) {
                std::stable_sort(run.begin(), run.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
                for (int j = k; j < end; ++j)
                    order[j] = run[j - k].second;
            }
            if (memo)
                memo->sorted.assign(order.begin() + k, order.begin() + end);
        }
        k = end;
    }
}

// The items a list entry gives the sort: an empty entry one empty item, any other its values
// (split on chr(164), empty parts dropped), a date as its key.
void itemsOfEntry(const QString &entry, QStringList &out);
// How a sorted item is written back: a date key as dd/mm/yyyy.
QString displayOf(const QString &s);

} // namespace ombrix::persons::lists
