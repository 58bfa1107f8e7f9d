// The models of the assisted-input lists, their cache, and the lists known to be sorted.
#include "persons/ListModel.h"
#include "core/routines/TextFold.h"

namespace ombrix::persons {

namespace lists {

bool ListModel::alphaLess(int a, int b) const
{
    const int c = pool[size_t(a)].folded.compare(pool[size_t(b)].folded);
    if (c != 0)
        return c < 0;
    return pool[size_t(a)].text.compare(pool[size_t(b)].text) < 0;
}

int ListModel::addItem(const QString &text)
{
    Item it;
    it.text = text;
    it.folded = foldAccents(lowerChars(text));
    it.display = displayOf(text);
    it.displayLower = lowerChars(it.display);
    it.lowerHash = qHash(it.displayLower);
    byLower[it.displayLower].push_back(int(pool.size()));
    pool.push_back(std::move(it));
    return int(pool.size() - 1);
}

void ListModel::insertAlpha(int item)
{
    const auto at = std::upper_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
    alpha.insert(at, item);
}

void ListModel::removeAlpha(int item)
{
    auto at = std::lower_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
    while (at != alpha.end() && *at != item)
        ++at;
    if (at != alpha.end())
        alpha.erase(at);
}

ListModel ListModel::build(const QString &list)
{
    ListModel m;
    m.m_source = list;
    const QStringList entries = list.split(assistedInputSeparator());
    QStringList items;
    for (const QString &entry : entries) {
        itemsOfEntry(entry, items);
        m.rawLower[lowerChars(entry)] += 1;
    }
    m.pool.reserve(size_t(items.size()));
    for (const QString &t : std::as_const(items))
        m.alpha.push_back(m.addItem(t));
    std::stable_sort(m.alpha.begin(), m.alpha.end(), [&m](int a, int b) { return m.alphaLess(a, b); });
    return m;
}

// The entry `part` appended to the text (which becomes `newSource`).
void ListModel::append(const QString &part, const QString &newSource)
{
    if (rawIsDisplays) {
        pendingOnDisplays = true;
        pendingRaw.clear();
        pendingItems.clear();
    }
    rawIsDisplays = false;
    sorted = false;
    QStringList items;
    itemsOfEntry(part, items);
    for (const QString &t : std::as_const(items)) {
        const int i = addItem(t);
        insertAlpha(i);
        if (pendingOnDisplays)
            pendingItems.push_back(i);
    }
    if (pendingOnDisplays)
        pendingRaw.append(part);
    rawLower[lowerChars(part)] += 1;
    m_source = newSource;
}

// The items in their sorted order, their runs noted in the items.
std::vector<int> ListModel::sortedOrder()
{
    std::vector<int> ord = alpha;
    std::vector<RunSpan> spans;
    naturalOrderOf(
        ord, [this](int i) -> const QString & { return pool[size_t(i)].text; },
        [this](int i) -> NumberFacts & { return pool[size_t(i)].facts; }, &runs,
        [this](int a, int b) { return alphaLess(a, b); }, &spans);
    for (Item &it : pool)
        it.runFirst = -1;
    for (const RunSpan &r : spans) {
        for (int k = r.from; k < r.to; ++k)
            pool[size_t(ord[size_t(k)])].runFirst = r.first;
        pool[size_t(r.first)].runLength = r.to - r.from;
    }
    return ord;
}

// Where `item` stands in `alpha` (alpha.size() when it is not there).
size_t ListModel::alphaPos(int item) const
{
    auto at = std::lower_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
    while (at != alpha.end() && *at != item)
        ++at;
    return size_t(at - alpha.begin());
}

bool ListModel::numbered(int item)
{
    Item &it = pool[size_t(item)];
    it.facts.readPosition(it.text);
    return it.facts.position >= 0;
}

// Whether `item` goes into the run that `first` starts (it shares the text before its number).
bool ListModel::belongsTo(int first, int item)
{
    const Item &f = pool[size_t(first)];
    Item &it = pool[size_t(item)];
    const QStringView prefix = QStringView(f.text).left(f.facts.position);
    return prefix.isEmpty() ? it.facts.leading(it.text) > 0 : it.text.startsWith(prefix);
}

// The run `item` is in, a numbered item alone counting as a run of one; -1 for none.
int ListModel::runOf(int item, int *length)
{
    const Item &it = pool[size_t(item)];
    if (it.runFirst >= 0) {
        *length = pool[size_t(it.runFirst)].runLength;
        return it.runFirst;
    }
    *length = 1;
    return numbered(item) ? item : -1;
}

// The value an item of the run `first` starts is sorted by.
double ListModel::valueIn(int first, int item)
{
    Item &it = pool[size_t(item)];
    return item == first ? it.facts.value : it.facts.after(it.text, pool[size_t(first)].facts.position);
}

// The place of `item` in the run `first` starts, as it stands in `order` (the run's place in
// `alpha`) sorted by value and then alphabetically: after the items that come before it (and,
// with `after`, those equal to it). order.size() + 1 when the run is not where it should be.
size_t ListModel::inRun(int first, int length, int item, bool after)
{
    const size_t from = alphaPos(first);
    if (from + size_t(length) > order.size())
        return order.size() + 1;
    const double v = valueIn(first, item);
    const auto b = order.begin() + qsizetype(from), e = b + length;
    const auto at = std::partition_point(b, e, [&](int x) {
        const double xv = valueIn(first, x);
        return xv < v || (xv == v && (after ? !alphaLess(item, x) : alphaLess(x, item)));
    });
    return size_t(at - order.begin());
}

// The place in `order` of the one item appended since the text was sorted, where the whole sort
// would put it; false when its coming changes the runs around it (then the whole sort is done).
bool ListModel::placeAdded(int x, size_t *pos)
{
    if (!canonical || order.size() + 1 != alpha.size())
        return false;
    const size_t j = alphaPos(x);
    if (j >= alpha.size())
        return false;
    const int left = j > 0 ? alpha[j - 1] : -1;
    const int right = j + 1 < alpha.size() ? alpha[j + 1] : -1;
    int length = 0;
    const int first = left >= 0 ? runOf(left, &length) : -1;
    if (first >= 0 && belongsTo(first, x)) {
        const size_t at = inRun(first, length, x, true);
        if (at > order.size())
            return false;
        pool[size_t(x)].runFirst = first;
        pool[size_t(first)].runFirst = first;
        pool[size_t(first)].runLength = length + 1;
        *pos = at;
        return true;
    }
    // Not in the run before it: alone, unless the item after it would join it or it cuts a run.
    if (numbered(x) && right >= 0 && belongsTo(x, right))
        return false;
    if (first >= 0 && right >= 0 && pool[size_t(right)].runFirst == first)
        return false;
    pool[size_t(x)].runFirst = -1;
    *pos = j;
    return true;
}

// Where the text's entry number `pos` of `order` starts.
qsizetype ListModel::offsetOf(size_t pos) const
{
    qsizetype off = 0;
    for (size_t i = 0; i < pos; ++i)
        off += pool[size_t(order[i])].display.size() + 1;
    return off;
}

// Tri_SaisieAssistee for a text that is its sorted displays with one entry appended: the entry's
// item put at its place and its display spliced into the text there. False when the whole sort
// is needed.
bool ListModel::sortAdded(const QString &list, QString *text)
{
    if (!pendingOnDisplays || pendingItems.size() != 1 || pendingRaw.size() != 1 || order.empty())
        return false;
    const int x = pendingItems.front();
    const qsizetype shown = list.size() - 1 - pendingRaw.front().size(); // the sorted displays
    size_t pos = 0;
    if (shown < 0 || !placeAdded(x, &pos))
        return false;
    const QString &d = pool[size_t(x)].display;
    if (pos == order.size()) {
        *text = d == pendingRaw.front() ? list : list.left(shown) + assistedInputSeparator() + d;
    } else {
        const qsizetype off = offsetOf(pos);
        QString out;
        out.reserve(shown + 1 + d.size());
        out.append(QStringView(list).left(off));
        out.append(d);
        out.append(assistedInputSeparator());
        out.append(QStringView(list).mid(off, shown - off));
        *text = out;
    }
    order.insert(order.begin() + qsizetype(pos), x);
    return true;
}

QString ListModel::displaysOf(const std::vector<int> &ord) const
{
    qsizetype total = ord.empty() ? 0 : qsizetype(ord.size()) - 1;
    for (int i : ord)
        total += pool[size_t(i)].display.size();
    QString out(total, Qt::Uninitialized);
    QChar *p = out.data();
    const QChar sep = assistedInputSeparator();
    for (size_t j = 0; j < ord.size(); ++j) {
        if (j)
            *p++ = sep;
        const QString &d = pool[size_t(ord[j])].display;
        memcpy(static_cast<void *>(p), d.constData(), size_t(d.size()) * sizeof(QChar));
        p += d.size();
    }
    return out;
}

// The text becomes the displays of `ord` (the sorted text, or the same text read again).
void ListModel::becomeDisplays(std::vector<int> ord, const QString &text)
{
    if (pendingOnDisplays) {
        for (const QString &p : std::as_const(pendingRaw)) {
            auto it = rawLower.find(lowerChars(p));
            if (it != rawLower.end() && --it.value() <= 0)
                rawLower.erase(it);
        }
        for (int i : pendingItems)
            rawLower[pool[size_t(i)].displayLower] += 1;
    } else {
        rawLower.clear();
        for (int i : ord)
            rawLower[pool[size_t(i)].displayLower] += 1;
    }
    pendingOnDisplays = false;
    pendingRaw.clear();
    pendingItems.clear();
    order = std::move(ord);
    rawIsDisplays = true;
    canonical = true;
    m_source = text;
}

// removeValue for the one item `y` of a sorted text: taken out of `order` and its display out of
// the text. The runs stay those the whole sort would make unless the item led its run, or its
// going lets the item after it join the run before it.
void ListModel::removeSorted(int y)
{
    const size_t a = alphaPos(y);
    Item &it = pool[size_t(y)];
    size_t pos = a;
    if (it.runFirst >= 0) {
        const int first = it.runFirst;
        const int length = pool[size_t(first)].runLength;
        pos = inRun(first, length, y, false);
        while (pos < order.size() && order[pos] != y)
            ++pos;
        if (first == y)
            canonical = false;
        else
            pool[size_t(first)].runLength = length - 1;
    } else if (a > 0 && a + 1 < alpha.size()) {
        int length = 0;
        const int first = runOf(alpha[a - 1], &length);
        const int right = alpha[a + 1];
        if (first >= 0 && pool[size_t(right)].runFirst != first && belongsTo(first, right))
            canonical = false;
    }
    if (pos >= order.size() || order[pos] != y) { // not where it should be: looked for
        canonical = false;
        pos = size_t(std::find(order.begin(), order.end(), y) - order.begin());
    }
    const qsizetype off = offsetOf(pos);
    const qsizetype n = it.display.size();
    QString out;
    if (order.size() > 1) {
        out.reserve(m_source.size() - n - 1);
        const qsizetype cut = pos + 1 == order.size() ? off - 1 : off; // with the separator on one side
        out.append(QStringView(m_source).left(cut));
        out.append(QStringView(m_source).mid(cut + n + 1));
    }
    order.erase(order.begin() + qsizetype(pos));
    removeAlpha(y);
    it.alive = false;
    auto owners = byLower.find(it.displayLower);
    if (owners != byLower.end()) {
        owners->erase(std::remove(owners->begin(), owners->end(), y), owners->end());
        if (owners->empty())
            byLower.erase(owners);
    }
    m_source = out;
}

// Takes out every entry equal to `lowerValue` without regard to case, and the empty ones, as
// Ecrit_Colonne_BDD does; only when rawIsDisplays. Returns the new text.
QString ListModel::removeValue(const QString &lowerValue)
{
    if (canonical) {
        std::vector<int> gone = byLower.value(lowerValue);
        if (!lowerValue.isEmpty())
            for (int i : byLower.value(QString()))
                gone.push_back(i);
        if (gone.empty())
            return m_source;
        if (gone.size() == 1 && pool[size_t(gone.front())].alive) {
            removeSorted(gone.front());
            rawLower.remove(lowerValue);
            rawLower.remove(QString());
            if (pool.size() > 64 && alpha.size() * 2 < pool.size())
                compact();
            return m_source;
        }
    }
    canonical = false;
    std::vector<int> kept;
    kept.reserve(order.size());
    const size_t h = qHash(lowerValue);
    for (int i : order) {
        Item &it = pool[size_t(i)];
        if (it.display.isEmpty() || (it.lowerHash == h && it.displayLower == lowerValue)) {
            removeAlpha(i);
            it.alive = false;
        } else {
            kept.push_back(i);
        }
    }
    rawLower.remove(lowerValue);
    rawLower.remove(QString());
    byLower.remove(lowerValue);
    byLower.remove(QString());
    order = std::move(kept);
    m_source = displaysOf(order);
    // Dead items are dropped once they make up half the pool.
    if (pool.size() > 64 && alpha.size() * 2 < pool.size())
        compact();
    return m_source;
}

void ListModel::compact()
{
    std::vector<int> newIndex(pool.size(), -1);
    std::vector<Item> live;
    live.reserve(alpha.size());
    for (size_t i = 0; i < pool.size(); ++i) {
        if (pool[i].alive) {
            newIndex[i] = int(live.size());
            live.push_back(std::move(pool[i]));
        }
    }
    pool = std::move(live);
    runs.clear();
    for (int &i : alpha)
        i = newIndex[size_t(i)];
    for (int &i : order)
        i = newIndex[size_t(i)];
    for (int &i : pendingItems)
        i = newIndex[size_t(i)];
    byLower.clear();
    for (size_t i = 0; i < pool.size(); ++i) {
        Item &it = pool[i];
        it.runFirst = it.runFirst >= 0 ? newIndex[size_t(it.runFirst)] : -1;
        byLower[it.displayLower].push_back(int(i));
    }
}

bool ListModel::sortText(const QString &list, QString *text)
{
    QString added;
    if (sortAdded(list, &added)) {
        becomeDisplays(std::move(order), added);
        sorted = true;
        *text = added;
        return !added.isSharedWith(list);
    }
    std::vector<int> ord = sortedOrder();
    const QString all = displaysOf(ord);
    const bool changed = all != list;
    *text = changed ? all : list;
    becomeDisplays(std::move(ord), *text);
    sorted = true;
    return changed;
}

QString ListModel::sortedDisplays() { return displaysOf(sortedOrder()); }

bool ListModel::withdraw(const QString &lowerValue, const QString &list, QString *rest)
{
    *rest = removeValue(lowerValue);
    if (*rest == list) {
        m_source = list;
        return false;
    }
    return true;
}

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
    if (it != all.end() && it->second.source().isSharedWith(list) && it->second.source().size() == list.size())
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
    if (!m || m->source().constData() == oldKey)
        return;
    auto &all = models();
    auto node = all.extract(oldKey);
    if (node.empty() || !m->source().isSharedWith(m->source()))
        return;
    node.key() = m->source().constData();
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
    return m.sortedDisplays();
}

bool isSortedList(const QString &list) { return list.isEmpty() || sortedCache().contains(list); }

void rememberSortedList(const QString &list)
{
    if (sortedCache().size() > 64)
        sortedCache().clear();
    sortedCache().insert(list, true);
}

} // namespace ombrix::persons
