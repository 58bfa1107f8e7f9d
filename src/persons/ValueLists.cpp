#include "persons/ValueLists.h"

#include "core/GridLayout.h"
#include "persons/BoardPersons.h"
#include "persons/NameText.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ombrix::persons {

QChar sepSaisie() { return QChar(0x0178); }
QChar sepValeurs() { return QChar(0x00A4); }

QString listForm(const QString &value)
{
    if (!Est_Date(value))
        return value;
    const QString key = Date_vers_Cle(value);
    return key.isEmpty() ? value : Cle_vers_Date(key);
}

QStringList cellValues(const QString &cellText)
{
    QStringList values = splitSansVides(cellText, sepValeurs());
    if (values.isEmpty())
        values.append(QString());
    for (QString &v : values)
        v = listForm(v);
    return values;
}

namespace {
// The leading number of a text: blanks skipped, an optional sign, digits and one decimal point.
double leadingNumber(const QString &text)
{
    QString digits;
    bool seenDigit = false, seenPoint = false, seenSign = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            digits.append(c);
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            digits.append(c);
        } else {
            break;
        }
    }
    return seenDigit ? digits.toDouble() : 0.0;
}

// Position and value of the first number of an item (cut at "." and at a space), or -1.
int numberPosition(const QString &q, double *value)
{
    for (int i = 0; i < q.size(); ++i) {
        if (!q.at(i).isDigit())
            continue; // a number can only start on a digit (a sign or point before it reads 0)
        QString rest = q.mid(i);
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            rest.truncate(dot);
        const int sp = rest.indexOf(QLatin1Char(' '));
        if (sp >= 0)
            rest.truncate(sp);
        const double v = leadingNumber(rest);
        if (v > 0) {
            *value = v;
            return i;
        }
    }
    return -1;
}

// The last list each column was sorted into: sorting it again would give the same text.
QHash<QString, bool> &sortedCache()
{
    static QHash<QString, bool> cache;
    return cache;
}
} // namespace

namespace {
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
void itemsOfEntry(const QString &entry, QStringList &out)
{
    if (entry.isEmpty()) {
        out.append(QString());
        return;
    }
    for (const QString &part : entry.split(sepValeurs(), Qt::SkipEmptyParts)) {
        const QString key = Est_Date(part) ? Date_vers_Cle(part) : QString();
        out.append(key.isEmpty() ? part : key);
    }
}

// How a sorted item is written back: a date key as dd/mm/yyyy.
QString displayOf(const QString &s)
{
    const QString asDate = Cle_vers_Date(s);
    if (asDate != s && Est_Date(asDate) && !Date_vers_Cle(asDate).isEmpty())
        return asDate;
    return s;
}

// One column's list as the sort sees it, kept between edits so that a value added or taken out
// does not sort the whole list again: the items with their keys (computed once each) in
// alphabetical order, and the raw entries of the text without regard to case.
//
// It describes one text, `source`, whose storage it shares: a model is used only for a list text
// that is that very storage (see modelFor), so nothing else can have changed the list meanwhile.
struct ListModel {
    struct Item {
        QString text;    // as sorted (a date as its key)
        QString folded;  // small letters, accents removed
        QString display; // as written in the list
        QString displayLower;
        size_t lowerHash = 0;
        NumberFacts facts;
        bool alive = true;
        int runFirst = -1; // the first item of the run of two or more it is sorted in, -1 for none
        int runLength = 0; // of the run it is the first item of
    };
    QString source;
    bool sorted = false;        // Tri_SaisieAssistee leaves the text as it is
    bool rawIsDisplays = false; // the entries of `source` are the displays of `order`, in that order
    std::vector<Item> pool;
    std::vector<int> alpha;     // the living items, alphabetical order
    std::vector<int> order;     // when rawIsDisplays
    QHash<QString, int> rawLower; // entries of `source` in small letters, with their counts
    // Entries appended since the text was the displays of `order` (rawIsDisplays before them).
    bool pendingOnDisplays = false;
    QStringList pendingRaw;
    std::vector<int> pendingItems;
    RunMemos runs; // by pool index: dropped when the pool is compacted
    // `order` is the sorted order of its items, with their runs told by runFirst and runLength:
    // one value added or taken out is then put in or taken out where the whole sort would put it.
    bool canonical = false;
    QHash<QString, std::vector<int>> byLower; // the living items by displayLower

    bool alphaLess(int a, int b) const
    {
        const int c = pool[size_t(a)].folded.compare(pool[size_t(b)].folded);
        if (c != 0)
            return c < 0;
        return pool[size_t(a)].text.compare(pool[size_t(b)].text) < 0;
    }
    int addItem(const QString &text)
    {
        Item it;
        it.text = text;
        it.folded = lowerChars(text);
        Supprime_Accents(it.folded);
        it.display = displayOf(text);
        it.displayLower = lowerChars(it.display);
        it.lowerHash = qHash(it.displayLower);
        byLower[it.displayLower].push_back(int(pool.size()));
        pool.push_back(std::move(it));
        return int(pool.size() - 1);
    }
    void insertAlpha(int item)
    {
        const auto at = std::upper_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
        alpha.insert(at, item);
    }
    void removeAlpha(int item)
    {
        auto at = std::lower_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
        while (at != alpha.end() && *at != item)
            ++at;
        if (at != alpha.end())
            alpha.erase(at);
    }

    static ListModel build(const QString &list)
    {
        ListModel m;
        m.source = list;
        const QStringList entries = list.split(sepSaisie());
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
    void append(const QString &part, const QString &newSource)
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
        source = newSource;
    }

    // The items in their sorted order, their runs noted in the items.
    std::vector<int> sortedOrder()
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
    size_t alphaPos(int item) const
    {
        auto at = std::lower_bound(alpha.begin(), alpha.end(), item, [this](int a, int b) { return alphaLess(a, b); });
        while (at != alpha.end() && *at != item)
            ++at;
        return size_t(at - alpha.begin());
    }
    bool numbered(int item)
    {
        Item &it = pool[size_t(item)];
        it.facts.readPosition(it.text);
        return it.facts.position >= 0;
    }
    // Whether `item` goes into the run that `first` starts (it shares the text before its number).
    bool belongsTo(int first, int item)
    {
        const Item &f = pool[size_t(first)];
        Item &it = pool[size_t(item)];
        const QStringView prefix = QStringView(f.text).left(f.facts.position);
        return prefix.isEmpty() ? it.facts.leading(it.text) > 0 : it.text.startsWith(prefix);
    }
    // The run `item` is in, a numbered item alone counting as a run of one; -1 for none.
    int runOf(int item, int *length)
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
    double valueIn(int first, int item)
    {
        Item &it = pool[size_t(item)];
        return item == first ? it.facts.value : it.facts.after(it.text, pool[size_t(first)].facts.position);
    }
    // The place of `item` in the run `first` starts, as it stands in `order` (the run's place in
    // `alpha`) sorted by value and then alphabetically: after the items that come before it (and,
    // with `after`, those equal to it). order.size() + 1 when the run is not where it should be.
    size_t inRun(int first, int length, int item, bool after)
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
    bool placeAdded(int x, size_t *pos)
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
    qsizetype offsetOf(size_t pos) const
    {
        qsizetype off = 0;
        for (size_t i = 0; i < pos; ++i)
            off += pool[size_t(order[i])].display.size() + 1;
        return off;
    }

    // Tri_SaisieAssistee for a text that is its sorted displays with one entry appended: the entry's
    // item put at its place and its display spliced into the text there. False when the whole sort
    // is needed.
    bool sortAdded(const QString &list, QString *text)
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
            *text = d == pendingRaw.front() ? list : list.left(shown) + sepSaisie() + d;
        } else {
            const qsizetype off = offsetOf(pos);
            QString out;
            out.reserve(shown + 1 + d.size());
            out.append(QStringView(list).left(off));
            out.append(d);
            out.append(sepSaisie());
            out.append(QStringView(list).mid(off, shown - off));
            *text = out;
        }
        order.insert(order.begin() + qsizetype(pos), x);
        return true;
    }
    QString displaysOf(const std::vector<int> &ord) const
    {
        qsizetype total = ord.empty() ? 0 : qsizetype(ord.size()) - 1;
        for (int i : ord)
            total += pool[size_t(i)].display.size();
        QString out(total, Qt::Uninitialized);
        QChar *p = out.data();
        const QChar sep = sepSaisie();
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
    void becomeDisplays(std::vector<int> ord, const QString &text)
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
        source = text;
    }

    // removeValue for the one item `y` of a sorted text: taken out of `order` and its display out of
    // the text. The runs stay those the whole sort would make unless the item led its run, or its
    // going lets the item after it join the run before it.
    void removeSorted(int y)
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
            out.reserve(source.size() - n - 1);
            const qsizetype cut = pos + 1 == order.size() ? off - 1 : off; // with the separator on one side
            out.append(QStringView(source).left(cut));
            out.append(QStringView(source).mid(cut + n + 1));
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
        source = out;
    }

    // Takes out every entry equal to `lowerValue` without regard to case, and the empty ones, as
    // Ecrit_Colonne_BDD does; only when rawIsDisplays. Returns the new text.
    QString removeValue(const QString &lowerValue)
    {
        if (canonical) {
            std::vector<int> gone = byLower.value(lowerValue);
            if (!lowerValue.isEmpty())
                for (int i : byLower.value(QString()))
                    gone.push_back(i);
            if (gone.empty())
                return source;
            if (gone.size() == 1 && pool[size_t(gone.front())].alive) {
                removeSorted(gone.front());
                rawLower.remove(lowerValue);
                rawLower.remove(QString());
                if (pool.size() > 64 && alpha.size() * 2 < pool.size())
                    compact();
                return source;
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
        source = displaysOf(order);
        // Dead items are dropped once they make up half the pool.
        if (pool.size() > 64 && alpha.size() * 2 < pool.size())
            compact();
        return source;
    }

    void compact()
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
};

// The models of the lists met lately, by the storage of their text.
std::unordered_map<const QChar *, ListModel> &models()
{
    static std::unordered_map<const QChar *, ListModel> m;
    return m;
}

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
} // namespace

void forgetListModels() { models().clear(); }

void Ajout_SaisieAssistee(QDomDocument &doc, int gridCol, const QString &text)
{
    const int k = GridLayout::colElementIndex(gridCol);
    if (k < 0)
        return;
    const QVector<QDomElement> cols = colElements(doc);
    if (k >= cols.size())
        return;
    QDomElement col = cols[k];
    const QVector<QDomElement> hierars = hierarElements(doc);
    QDomElement hierar = k < hierars.size() ? hierars[k] : QDomElement();

    QStringList parts = text.split(sepValeurs());
    for (QString &p : parts)
        p = listForm(p);

    QString list = childText(col, QStringLiteral("SaisieCOL"));
    bool changed = false;
    for (const QString &part : std::as_const(parts)) {
        if (list.isEmpty()) {
            list = part;
            changed = changed || !part.isEmpty();
        } else {
            // The list's entries are known in small letters: a new value is looked up, not searched.
            ListModel *m = modelFor(list);
            const QString lp = lowerChars(part);
            bool present = false;
            if (m) {
                present = m->rawLower.contains(lp);
            } else {
                for (const QString &entry : list.split(sepSaisie()))
                    if (lowerChars(entry) == lp) {
                        present = true;
                        break;
                    }
            }
            if (!present) {
                const QChar *key = list.constData();
                list += sepSaisie() + part;
                if (m) {
                    m->append(part, list);
                    rekey(m, key);
                }
                changed = true;
            }
        }
        // A custom value order keeps its order: a value new to the column goes at its end.
        if (!hierar.isNull()) {
            const QString attr = QStringLiteral("HIERARValue");
            const QString order = hierar.attribute(attr);
            if (!order.isEmpty() && !part.isEmpty()) {
                bool inOrder = false;
                const QString lp = lowerChars(part);
                for (const QString &entry : order.split(sepSaisie()))
                    if (lowerChars(entry) == lp) {
                        inOrder = true;
                        break;
                    }
                if (!inOrder)
                    hierar.setAttribute(attr, order + sepSaisie() + part);
            }
        }
    }
    if (changed)
        setChildText(col, QStringLiteral("SaisieCOL"), list);
}

void naturalOrder(QStringList &items)
{
    std::vector<int> order(size_t(items.size()));
    for (int i = 0; i < items.size(); ++i)
        order[size_t(i)] = i;
    std::vector<NumberFacts> facts(order.size());
    naturalOrderOf(
        order, [&items](int i) -> const QString & { return items[i]; },
        [&facts](int i) -> NumberFacts & { return facts[size_t(i)]; });
    QStringList out;
    out.reserve(items.size());
    for (int i : order)
        out.append(items[i]);
    items = out;
}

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

void Tri_SaisieAssistee(QDomDocument &doc)
{
    const QVector<QDomElement> cols = colElements(doc);
    for (int k = 2; k < cols.size(); ++k) {
        const QString list = childText(cols[k], QStringLiteral("SaisieCOL"));
        if (list.isEmpty())
            continue;
        ListModel *m = modelFor(list);
        if (!m) {
            if (sortedCache().contains(list))
                continue;
            const QString sorted = sortedList(list);
            if (sorted != list)
                setChildText(cols[k], QStringLiteral("SaisieCOL"), sorted);
            rememberSortedList(sorted);
            continue;
        }
        if (m->sorted)
            continue;
        // A list another part of the program marked as sorted when it took values out of it.
        if (!m->rawIsDisplays && sortedCache().contains(list)) {
            m->sorted = true;
            continue;
        }
        const QChar *key = list.constData();
        QString added;
        if (m->sortAdded(list, &added)) {
            if (!added.isSharedWith(list))
                setChildText(cols[k], QStringLiteral("SaisieCOL"), added);
            m->becomeDisplays(std::move(m->order), added);
            m->sorted = true;
            rekey(m, key);
            continue;
        }
        std::vector<int> ord = m->sortedOrder();
        const QString sorted = m->displaysOf(ord);
        if (sorted != list) {
            setChildText(cols[k], QStringLiteral("SaisieCOL"), sorted);
            m->becomeDisplays(std::move(ord), sorted);
        } else {
            m->becomeDisplays(std::move(ord), list);
        }
        m->sorted = true;
        rekey(m, key);
    }
}

// Takes the values equal to `value` (letter case ignored) and the empty entries out of a column's
// list text, keeping the order of the rest; true when the text changed.
bool withdrawFromList(QDomElement col, const QString &value)
{
    const QString list = childText(col, QStringLiteral("SaisieCOL"));
    if (list.isEmpty())
        return false;
    const QString lv = lowerChars(value);
    ListModel *m = modelFor(list);
    if (m && m->rawIsDisplays) {
        const QChar *key = list.constData();
        const QString rest = m->removeValue(lv);
        if (rest == list) {
            m->source = list;
            return false;
        }
        setChildText(col, QStringLiteral("SaisieCOL"), rest);
        rekey(m, key);
        return true;
    }
    QStringList kept;
    for (const QString &item : list.split(sepSaisie()))
        if (!item.isEmpty() && lowerChars(item) != lv)
            kept.append(item);
    // The list is sorted again right after; the rest keeps its order meanwhile.
    const QString rest = kept.join(sepSaisie());
    if (isSortedList(list) || (m && m->sorted))
        rememberSortedList(rest); // taking items out keeps the order sorted
    if (rest == list)
        return false;
    setChildText(col, QStringLiteral("SaisieCOL"), rest);
    return true;
}

} // namespace ombrix::persons
