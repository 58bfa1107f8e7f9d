/*
 * Orders rows by several sort levels, each with its own direction, then by name and first name.
 * Each level's order is turned into group ranks that are added to a final key per row, and one
 * ascending sort of those keys gives the result.
 */
#include "editing/sort/LevelOrder.h"

#include "editing/sort/Collation.h"
#include "editing/sort/SortKeys.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ombrix {

namespace {

// Descending swaps the operands instead of reversing the result, so equal rows keep their earlier
// order.
void stableSortBy(QVector<int> &order, const std::vector<CollationKey> &ck, bool ascending)
{
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ck[size_t(a)] < ck[size_t(b)]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ck[size_t(b)] < ck[size_t(a)]; });
}

} // namespace

QVector<int> orderByLevels(const LevelOrderInput &in, QStringList *finalKeys)
{
    const int rowCount = int(in.names.size());
    QVector<int> order(rowCount);
    std::iota(order.begin(), order.end(), 0);
    QVector<QString> joined(rowCount);
    QVector<QString> finals(rowCount);
    std::vector<CollationKey> ck(static_cast<size_t>(rowCount));
    for (int L = 0; L < in.levelKeys.size(); ++L) {
        const QStringList &keys = in.levelKeys[L];
        for (int r = 0; r < rowCount; ++r) {
            joined[r] += keys.value(r);
            ck[size_t(r)] = collationKey(joined[r]);
        }
        stableSortBy(order, ck, in.ascending.value(L, true));
        // Starts one below, since the first row always opens a group. With firstGroup 1, joined
        // keys A, B, A in ascending order give ranks 1, 2, 1.
        int group = in.firstGroup - 1;
        for (int i = 0; i < rowCount; ++i) {
            const int r = order[i];
            if (i == 0 || joined[r] != joined[order[i - 1]])
                ++group;
            finals[r] += Cle_Hexa(double(group));
        }
    }
    for (int r = 0; r < rowCount; ++r) {
        const QString &name = in.names[r];
        finals[r] += (name.isEmpty() && in.emptyNameAsHashes ? cleNomVide() : name) + in.firstNames.value(r);
        ck[size_t(r)] = collationKey(finals[r]);
    }
    // Always ascending: the ranks already carry each level's direction.
    stableSortBy(order, ck, true);
    if (finalKeys) {
        finalKeys->clear();
        for (int r : order)
            finalKeys->append(finals[r]);
    }
    return order;
}

} // namespace ombrix
