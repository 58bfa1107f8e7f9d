#include "mainwindow/WidestTexts.h"

#include "platform/grid/FlexGrid.h"
#include "platform/jobs/WorkAside.h"

#include <QFontMetrics>
#include <QStringList>

namespace ombrix {

namespace {
std::vector<int> widestOf(const std::vector<QStringList> &columns, const QFont &font)
{
    const QFontMetrics fm(font);
    std::vector<int> widest;
    for (const QStringList &column : columns) {
        int most = 0;
        for (const QString &t : column)
            most = qMax(most, fm.horizontalAdvance(t));
        widest.push_back(most);
    }
    return widest;
}
} // namespace

bool measuredAside(const FlexGridModel &g, int from, int to)
{
    return to >= from && qint64(to - from + 1) * g.Rows() >= kWidestTextsAsideCells;
}

std::vector<int> widestTexts(const FlexGridModel &g, int from, int to, const QFont &font,
                             const std::function<void()> &answer)
{
    // A column is never made wider than a screen: measuring what the grid shows of a value of
    // megabytes gives the same width at once.
    std::vector<QStringList> texts(size_t(qMax(0, to - from + 1)));
    for (int c = from; c <= to; ++c)
        for (int r = 0; r < g.Rows(); ++r)
            texts[size_t(c - from)] << FlexGridModel::shownText(g.TextMatrix(r, c));
    if (!measuredAside(g, from, to))
        return widestOf(texts, font);
    return runAside([font, texts = std::move(texts)] { return widestOf(texts, font); }, answer);
}

} // namespace ombrix
