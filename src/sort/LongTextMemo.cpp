/*
 * Looks results up in a small mutex-guarded list shared by all threads, most recent first; a hit
 * moves to the front, while a miss runs the maker and pushes out the oldest.
 */
#include "sort/LongTextMemo.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace ombrix {

namespace {

struct Kept {
    QLatin1StringView what;
    QList<QString> parts;
    QString result;
};

constexpr int kKept = 8;

bool samePart(const QString &kept, const QString &part)
{
    if (kept.size() != part.size())
        return false;
    if (part.size() < kLongTextMemoLength)
        return kept == part;
    // The kept copy holds a reference, so this storage cannot be freed and reused for other text
    // while the entry lives.
    return kept.constData() == part.constData();
}

} // namespace

QString longTextMemo(QLatin1StringView what, const QList<QString> &parts, const std::function<QString()> &make)
{
    qsizetype total = 0;
    bool owned = true;
    for (const QString &p : parts) {
        total += p.size();
        // A long part that is raw data has no reference to hold: its storage could change under it.
        owned = owned && (p.size() < kLongTextMemoLength || p.isSharedWith(p));
    }
    // Two parts of 40000 characters total 80000 and are kept, though each is compared by value.
    if (total < kLongTextMemoLength || !owned)
        return make();
    static QMutex mutex;
    static QList<Kept> kept; // the most recently asked for first
    {
        const QMutexLocker lock(&mutex);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const Kept &k = kept[i];
            if (k.what != what || k.parts.size() != parts.size()
                || !std::equal(parts.cbegin(), parts.cend(), k.parts.cbegin(), samePart))
                continue;
            // Copied before the move, after which k may name another entry.
            const QString result = k.result;
            kept.move(i, 0);
            return result;
        }
    }
    // Made unlocked, so make may itself call longTextMemo; threads missing together each make the
    // text.
    const QString result = make();
    const QMutexLocker lock(&mutex);
    kept.prepend({what, parts, result});
    while (kept.size() > kKept)
        kept.removeLast();
    return result;
}

} // namespace ombrix
