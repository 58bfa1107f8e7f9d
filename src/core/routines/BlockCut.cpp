#include "core/routines/BlockCut.h"

#include <algorithm>

namespace ombrix {

namespace {
const QString kEllipsis = QStringLiteral("…");

bool blank(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}
} // namespace

double roomBefore(double height, double after)
{
    return std::max(0.0, height - std::clamp(after, 0.0, std::max(0.0, height / 2)));
}

QString cutLineEnd(const QString &line, const std::function<bool(const QString &)> &fits)
{
    QString kept = line.trimmed();
    while (!kept.isEmpty() && !fits(kept + kEllipsis)) {
        const qsizetype space = kept.lastIndexOf(u' ');
        kept = space > 0 ? kept.left(space).trimmed() : kept.chopped(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
    }
    return kept + kEllipsis;
}

CutBlock cutBlock(const QStringList &values, int holds, const std::function<QStringList(const QString &, int)> &wrap,
                  const std::function<bool(const QString &)> &fits)
{
    CutBlock out;
    QList<QStringList> lines; // each value's lines, at most holds + 1 of them
    for (const QString &v : values) {
        if (blank(v))
            continue;
        QStringList l;
        for (const QString &piece : wrap(v, std::max(holds, 0) + 1))
            if (!blank(piece))
                l.append(piece.trimmed());
        if (l.size() > std::max(holds, 0) + 1)
            l.resize(std::max(holds, 0) + 1);
        if (!l.isEmpty())
            lines.append(l);
    }
    if (holds <= 0) {
        out.cut = !lines.isEmpty();
        return out;
    }
    // The most lines k that each value may keep with every value's share within what the cell holds,
    // then a line more for the first values that still want one, as long as lines are left.
    const auto taken = [&](qsizetype k) {
        qsizetype sum = 0;
        for (const QStringList &l : lines)
            sum += std::min(l.size(), k);
        return sum;
    };
    qsizetype k = 0;
    while (taken(k + 1) <= holds && taken(k + 1) > taken(k))
        ++k;
    qsizetype left = holds - taken(k);
    for (const QStringList &l : lines) {
        qsizetype share = std::min(l.size(), k);
        if (share < l.size() && left > 0) {
            ++share;
            --left;
        }
        if (share == 0) {
            out.cut = true; // left out: the cell holds fewer lines than the block has values
            continue;
        }
        for (qsizetype i = 0; i + 1 < share; ++i)
            out.lines.append(l[i]);
        if (share < l.size()) {
            out.lines.append(cutLineEnd(l[share - 1], fits));
            out.cut = true;
        } else {
            out.lines.append(l[share - 1]);
        }
    }
    return out;
}

} // namespace ombrix
