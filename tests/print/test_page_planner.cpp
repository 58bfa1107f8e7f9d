/*
 * Checks how a sorted list of persons is spread over printed pages and how the text forms behind
 * it are read. Small helpers build encoded entries and settings by hand; planPages turns them into
 * cells with a page, line and column, while Calcul_Pages gives just the page count. Front pages
 * (cover, comments) come before the body and shift its page numbers. The last tests cover the
 * splitting of one entry into its parts and the reading of a typed page list.
 */
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrintText.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::print;

namespace {
QString entry(const QString &level1, const QString &level2, int n)
{
    // Three sort separators make four level slots, the last two blank here. The first kSepEntry
    // closes the levels and the second sets off the value index, so entry("A", "", 2) holds level
    // A and three blanks, the name Nom2 with Prénom, and index 0.
    return level1 + kSepSort + level2 + kSepSort + kSepSort + kSepEntry + QStringLiteral("Nom%1").arg(n)
        + kSepNameFirst + QStringLiteral("Prénom") + kSepEntry + QStringLiteral("0");
}

// Blank levels keep the persons in a single group, so only the page size decides where they go.
QStringList persons(int count)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << entry(QString(), QString(), i);
    return l;
}

// Groups of level-1 values, `size` persons each.
QStringList groups(const QStringList &values, int size)
{
    QStringList l;
    int n = 0;
    // n runs on across the groups to keep names distinct: two values with size 2 give Nom0 and
    // Nom1, then Nom2 and Nom3.
    for (const QString &v : values)
        for (int i = 0; i < size; ++i)
            l << entry(v, QString(), n++);
    return l;
}

PagePlanSettings plain()
{
    PagePlanSettings s;
    s.format = FormatPortraitPhotoAbove;
    return s;
}

PagePlanSettings grouped(bool newPage, bool titles)
{
    PagePlanSettings s = plain();
    // Column 3 forms groups; column 1 would not, as the byName case below shows.
    s.sortLevel1 = 3;
    s.newPageOnLevel1 = newPage;
    s.showSortTitles = titles;
    return s;
}
} // namespace

TEST(PagePlanner, FrontPagesOnly)
{
    PagePlanSettings s = plain();
    // With no persons the body takes no page, so the result is the front pages alone and 0 is a
    // valid count.
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 0);
    s.coverPage = true;
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 1);
    s.commentsText = QStringLiteral("Bienvenue");
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 2);
    s.commentsPosition = 2; // at the end: not counted
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 1);
    // Position 0 counts the comments page again, which leaves the blank text as the one reason for
    // the count to stay at 1.
    s.commentsPosition = 0;
    s.commentsText = QStringLiteral("   ");
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 1);
    s.commentsText = QStringLiteral("\r\n"); // only spaces are trimmed
    EXPECT_EQ(Calcul_Pages(s, {}, 3, 5), 2);
}

TEST(PagePlanner, PageCounts)
{
    const QStringList threeGroups = groups({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    PagePlanSettings rangees = plain();
    rangees.format = FormatRangees;
    PagePlanSettings colonnes = plain();
    colonnes.format = FormatColonnes;
    // Page breaks and sort titles are both asked for, yet with column 1 as sort level the six
    // persons must stay on one page.
    PagePlanSettings byName = grouped(true, true);
    byName.sortLevel1 = 1;
    PagePlanSettings rangeesLevel2 = rangees;
    rangeesLevel2.sortLevel2 = 4;
    rangeesLevel2.newLineOnLevel2 = true;
    QStringList changingLevel2;
    // Nine different level-2 values: if each change broke the line, one line a page would need
    // nine pages instead of three.
    for (int i = 0; i < 9; ++i)
        changingLevel2 << entry(QStringLiteral("A"), QString::number(i), i);
    PagePlanSettings cover = plain();
    cover.coverPage = true;
    cover.commentsText = QStringLiteral("Mot du directeur");

    // The expected count follows from the lines used. Three titled groups of two take three lines,
    // so two lines a page need 2 pages; 25 persons at one a line and ten lines a page need 3. The
    // columns table accepts 0 across because its lines hold one person each.
    struct Case {
        const char *what;
        PagePlanSettings settings;
        QStringList entries;
        int across, down, expected;
    } cases[] = {
        {"15 persons fill one 3x5 page", plain(), persons(15), 3, 5, 1},
        {"16 persons need a second page", plain(), persons(16), 3, 5, 2},
        {"cover and comments before the body", cover, persons(16), 3, 5, 4},
        {"new page on each level-1 group", grouped(true, false), threeGroups, 3, 5, 3},
        {"sort titles start a line per group", grouped(false, true), threeGroups, 3, 2, 2},
        {"groups share lines without breaks", grouped(false, false), threeGroups, 3, 5, 1},
        {"case does not split a group", grouped(true, false),
         QStringList{entry(QStringLiteral("Paris"), {}, 0), entry(QStringLiteral("PARIS"), {}, 1)}, 3, 5, 1},
        {"name column forms no groups", byName, threeGroups, 3, 5, 1},
        {"columns table: one person a line", colonnes, persons(25), 0, 10, 3},
        {"rows table: one line a page", rangees, persons(9), 4, 1, 3},
        {"rows table ignores level-2 breaks", rangeesLevel2, changingLevel2, 4, 1, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Calcul_Pages(c.settings, c.entries, c.across, c.down), c.expected) << c.what;
}

TEST(PagePlanner, Level2BreaksStartNewLines)
{
    PagePlanSettings s = plain();
    s.sortLevel2 = 5;
    s.newLineOnLevel2 = true;
    QStringList l;
    for (int i = 0; i < 4; ++i)
        l << entry(QString(), QStringLiteral("x%1").arg(i / 2), i); // two level-2 groups of two
    const PagePlan plan = planPages(s, l, 3, 5);
    ASSERT_TRUE(plan.isValid());
    ASSERT_EQ(plan.cells.size(), 4);
    EXPECT_EQ(plan.cells.at(2).line, 2);
    EXPECT_EQ(plan.cells.at(2).column, 1);
    EXPECT_TRUE(plan.cells.at(2).startsLine);
    EXPECT_FALSE(plan.cells.at(2).sortTitleBefore);
}

TEST(PagePlanner, CellsOfThePlan)
{
    // Three groups of two, sort titles shown, 3 across and 2 down: the second group starts its own
    // line under a title band, the third a new page.
    const QStringList l = groups({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    PagePlanSettings s = grouped(false, true);
    s.coverPage = true;
    const PagePlan plan = planPages(s, l, 3, 2);
    ASSERT_TRUE(plan.isValid());
    // The cover takes page 1, so the first person lands on page 2 and the total is 1 + 2.
    EXPECT_EQ(plan.frontPages, 1);
    EXPECT_EQ(plan.totalPages, 3);
    // The first cell of a page sets startsPage but neither startsLine nor the title flag, even on
    // page 3 where a new group begins. The second group starts partway down page 2, so its first
    // cell carries both of these.
    struct Expected {
        int page, line, column;
        bool startsPage, startsLine, title;
    } expected[] = {
        {2, 1, 1, true, false, false}, {2, 1, 2, false, false, false},
        {2, 2, 1, false, true, true},  {2, 2, 2, false, false, false},
        {3, 1, 1, true, false, false}, {3, 1, 2, false, false, false},
    };
    // A wrong size ends the test here, before at() is called with an index past the end.
    ASSERT_EQ(plan.cells.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const PlannedCell &c = plan.cells.at(i);
        EXPECT_EQ(c.page, expected[i].page) << i;
        EXPECT_EQ(c.line, expected[i].line) << i;
        EXPECT_EQ(c.column, expected[i].column) << i;
        EXPECT_EQ(c.startsPage, expected[i].startsPage) << i;
        EXPECT_EQ(c.startsLine, expected[i].startsLine) << i;
        EXPECT_EQ(c.sortTitleBefore, expected[i].title) << i;
    }
}

TEST(PagePlanner, FullLinesAndPagesWrap)
{
    const PagePlan plan = planPages(plain(), persons(7), 3, 2);
    ASSERT_EQ(plan.cells.size(), 7);
    // Three across and two down hold six persons; the seventh opens page 2, where line and column
    // start again at 1.
    const int pages[] = {1, 1, 1, 1, 1, 1, 2};
    const int lines[] = {1, 1, 1, 2, 2, 2, 1};
    const int columns[] = {1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(plan.cells.at(i).page, pages[i]) << i;
        EXPECT_EQ(plan.cells.at(i).line, lines[i]) << i;
        EXPECT_EQ(plan.cells.at(i).column, columns[i]) << i;
    }
    EXPECT_EQ(plan.totalPages, 2);
}

TEST(PagePlanner, BadCountsAreRefused)
{
    EXPECT_FALSE(planPages(plain(), persons(3), 3, 0).isValid());
    EXPECT_FALSE(planPages(plain(), persons(3), -1, 5).isValid());
    EXPECT_FALSE(planPages(plain(), persons(3), 3, 0).error.isEmpty());
    // A refused plan gives -1, which stays distinct from the 0 pages of an empty list.
    EXPECT_EQ(Calcul_Pages(plain(), persons(3), 3, 0), -1);
    // Large counts are fine.
    EXPECT_EQ(Calcul_Pages(plain(), persons(3), 1000, 1000), 1);
}

TEST(PagePlanner, OrderedEntryParts)
{
    const OrderedEntry e = OrderedEntry::read(QStringLiteral("Lyon") + kSepSort + QStringLiteral("B") + kSepEntry
                                             + QStringLiteral("Dupont") + kSepNameFirst + QStringLiteral("Jean")
                                             + kSepEntry + QStringLiteral("1"));
    // Two levels were given; the list is still filled up to four with blanks.
    EXPECT_EQ(e.levels, QStringList({QStringLiteral("Lyon"), QStringLiteral("B"), QString(), QString()}));
    // The key keeps its inner separator between name and first name.
    EXPECT_EQ(e.key, QStringLiteral("Dupont") + kSepNameFirst + QStringLiteral("Jean"));
    EXPECT_EQ(e.valueIndex, 1);
}

TEST(PagePlanner, PageList)
{
    // Ranges are expanded, while order and duplicates stay as typed. Blank items are skipped, but
    // a list with nothing else is invalid, as are a descending range and the very long 1-99999.
    struct Case {
        const char *text;
        bool valid;
        const char *pages;
    } cases[] = {
        {"5; 8; 13-19; 21", true, "5,8,13,14,15,16,17,18,19,21"},
        {" 13 - 15 ", true, "13,14,15"},
        {"5;;8", true, "5,8"},
        {"5; ;8", true, "5,8"},
        {"3;3", true, "3,3"},
        {"7-7", true, "7"},
        {"", false, ""},
        {" ; ", false, ""},
        {"a", false, ""},
        {"19-13", false, ""},
        {"1-2-3", false, ""},
        {"2,5", false, ""},
        {"1-99999", false, ""},
    };
    for (const Case &c : cases) {
        const PageList l = parsePageList(QString::fromUtf8(c.text));
        EXPECT_EQ(l.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(l.pages.join(QLatin1Char(',')), QString::fromUtf8(c.pages)) << c.text;
        }
    }
    EXPECT_EQ(invalidPageListMessage(), QStringLiteral("Le groupe de pages à publier n'est pas valide."));
}
