#include "sort/LevelOrder.h"

#include "sort/Collation.h"
#include "sort/LongTextMemo.h"
#include "sort/SortKeys.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace ombrix {

namespace {

// The rank of each row's text among the distinct texts in collation order: equal texts share a
// rank, so the sorts compare whole numbers. Many rows share few values (classes, towns), which are
// then collated once each.
std::vector<int> collationRanks(int rowCount, const std::function<QString(int)> &textOf)
{
    QHash<QString, int> index;
    QVector<QString> distinct;
    std::vector<int> rowIndex(size_t(rowCount), 0);
    for (int r = 0; r < rowCount; ++r) {
        const QString t = textOf(r);
        auto it = index.constFind(t);
        if (it == index.constEnd()) {
            it = index.insert(t, int(distinct.size()));
            distinct.append(t);
        }
        rowIndex[size_t(r)] = *it;
    }
    // Bounded keys: a value of megabytes is keyed by its start, and read further only against
    // another that starts the same.
    std::vector<BoundedCollationKey> keys(size_t(distinct.size()));
    for (int i = 0; i < distinct.size(); ++i)
        keys[size_t(i)].assign(distinct[i], true);
    std::vector<int> byKey(size_t(distinct.size()));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    std::vector<int> rankOfDistinct(size_t(distinct.size()), 0);
    for (size_t i = 0; i < byKey.size(); ++i)
        rankOfDistinct[size_t(byKey[i])] = int(i);
    std::vector<int> ranks(size_t(rowCount), 0);
    for (int r = 0; r < rowCount; ++r)
        ranks[size_t(r)] = rankOfDistinct[size_t(rowIndex[size_t(r)])];
    return ranks;
}

} // namespace

QVector<int> orderByLevels(const LevelOrderInput &in, QStringList *finalKeys)
{
    // Sorting the joined keys of levels 1 to L and numbering their runs comes to sorting, within
    // each run of the previous levels, on the key of level L alone; so each level sorts on
    // (group of the previous levels, key of this level) and numbers the runs of that pair. The group
    // of the last level then orders the rows like the joined group numbers would.
    const int rowCount = int(in.names.size());
    QVector<int> order(rowCount);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> group(size_t(rowCount), 0);
    QVector<QString> finals(finalKeys ? rowCount : 0);
    for (int L = 0; L < in.levelKeys.size(); ++L) {
        const QStringList &keys = in.levelKeys[L];
        const std::vector<int> rank = collationRanks(rowCount, [&keys](int r) { return keys.value(r); });
        const bool ascending = in.ascending.value(L, true);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (group[size_t(a)] != group[size_t(b)])
                return group[size_t(a)] < group[size_t(b)];
            return ascending ? rank[size_t(a)] < rank[size_t(b)] : rank[size_t(b)] < rank[size_t(a)];
        });
        std::vector<int> next(size_t(rowCount), 0);
        int g = in.firstGroup - 1;
        for (int i = 0; i < rowCount; ++i) {
            const int r = order[i];
            const int prev = i > 0 ? order[i - 1] : -1;
            if (i == 0 || group[size_t(r)] != group[size_t(prev)] || rank[size_t(r)] != rank[size_t(prev)])
                ++g;
            next[size_t(r)] = g;
        }
        group.swap(next);
        if (finalKeys) {
            for (int r = 0; r < rowCount; ++r)
                finals[r] += Cle_Hexa(double(group[size_t(r)]));
        }
    }
    // Name and first name joined once per row: a name of megabytes is copied once, not per use, and
    // not again by the next sorts while it keeps its storage.
    QVector<QString> joinedNames(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString &name = in.names[r];
        const QString first = name.isEmpty() && in.emptyNameAsHashes ? emptyNameKey() : name;
        const QString second = in.firstNames.value(r);
        joinedNames[r] = longTextMemo(QLatin1StringView("joined name"), {first, second}, [&] { return first + second; });
    }
    auto namesOf = [&joinedNames](int r) { return joinedNames[r]; };
    const std::vector<int> nameRank = collationRanks(rowCount, namesOf);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (group[size_t(a)] != group[size_t(b)])
            return group[size_t(a)] < group[size_t(b)];
        return nameRank[size_t(a)] < nameRank[size_t(b)];
    });
    if (finalKeys) {
        finalKeys->clear();
        for (int r : order) {
            const QString &groups = finals[r], &names = joinedNames[r];
            finalKeys->append(longTextMemo(QLatin1StringView("final key"), {groups, names}, [&] { return groups + names; }));
        }
    }
    return order;
}

} // namespace ombrix
