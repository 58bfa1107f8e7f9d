// A progress bar as a screen reader reads it: Orca says a bar's share as its value over the width of
// its range, value / (maximum - minimum), whatever its minimum; what the bar tells must give the
// share the bar shows, for a bar that starts at 1 (a pass over the rows of a board) as for one at 0.
#include "platform/access/ProgressBarAccessible.h"

#include <QAccessible>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// The share Orca says of the interface (its getValueAsPercent).
int orcaShare(QAccessibleInterface *i)
{
    QAccessibleValueInterface *v = i->valueInterface();
    if (!v)
        return -1;
    const double min = v->minimumValue().toDouble(), value = v->currentValue().toDouble(),
                 max = v->maximumValue().toDouble();
    return max == min ? -1 : int(value / (max - min) * 100);
}

} // namespace

TEST(ProgressBarHeard, TheShareSaidIsTheShareShown)
{
    installProgressBarAccessible();
    struct Case {
        int min, max, value, share;
    };
    // Ten persons walked from the first row (1 to 10), from the fourth (4 to 10), a bar from 0.
    const Case cases[] = {{1, 10, 10, 100}, {1, 10, 1, 0},  {1, 11, 3, 20},  {4, 10, 10, 100},
                          {4, 10, 7, 50},   {0, 100, 20, 20}, {0, 10, 10, 100}, {-5, 5, 0, 50}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
        QProgressBar bar;
        bar.setRange(c.min, c.max);
        bar.setValue(c.value);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(&bar);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), QAccessible::ProgressBar);
        EXPECT_EQ(orcaShare(i), c.share);
        EXPECT_EQ(i->text(QAccessible::Value), QString::number(c.share) + QLatin1Char('%'));
    }
    // A bar not started yet (no value) is at its start.
    QProgressBar bar;
    bar.setRange(1, 10);
    bar.reset();
    EXPECT_EQ(orcaShare(QAccessible::queryAccessibleInterface(&bar)), 0);
}
