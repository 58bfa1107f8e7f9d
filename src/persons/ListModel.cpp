// The cache of the assisted-input lists' models, and the lists known to be sorted.
#include "persons/ListModel.h"

namespace ombrix::persons {

namespace lists {

namespace {

// The models of the lists met lately, by the storage of their text.
std::unordered_map<const QChar *, ListModel> &models()
{
    static std::unordered_map<const QChar *, ListModel> m;
    return m;
}

} // namespace

// The model of `list`: the kept one when `list` is its very text, else one built now. A list
// shorter than a few entries is cheap either way and not kept.
ListModel *modelFor(const QString &list)
{
    if (list.isEmpty() || !list.isSharedWith(list))
        return nullptr;
    auto &all = models();
    const auto it = all.find(list.constData());
    if (it != all.end() && it->second.source.isSharedWith(list) && it->second.source.size() == list.size())
        return &it->second;
    if (it != all.end())
        all.erase(it);
    if (all.size() >= 48)
        all.clear();
    return &all.emplace(list.constData(), ListModel::build(list)).first->second;
}

// Files the model again under the storage of its (new) text.
void rekey(ListModel *m, const QChar *oldKey)
{
    if (!m || m->source.constData() == oldKey)
        return;
    auto &all = models();
    auto node = all.extract(oldKey);
    if (node.empty() || !m->source.isSharedWith(m->source))
        return;
    node.key() = m->source.constData();
    all.erase(node.key());
    all.insert(std::move(node));
}

// The last list each column was sorted into: sorting it again would give the same text.
QHash<QString, bool> &sortedCache()
{
    static QHash<QString, bool> cache;
    return cache;
}

} // namespace lists

using namespace lists;

void forgetListModels() { models().clear(); }
QString sortedList(const QString &list)
{
    if (list.isEmpty())
        return list;
    ListModel m = ListModel::build(list);
    return m.displaysOf(m.sortedOrder());
}

bool isSortedList(const QString &list) { return list.isEmpty() || sortedCache().contains(list); }

void rememberSortedList(const QString &list)
{
    if (sortedCache().size() > 64)
        sortedCache().clear();
    sortedCache().insert(list, true);
}

} // namespace ombrix::persons
