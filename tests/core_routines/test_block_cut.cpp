// A label block too tall for its cell even at the smallest size, cut to the lines the cell holds:
// its values share them, a long value is cut (and ends with "…"), the values after it keep their
// place. The wrap here splits a value at "|" and the width is a number of characters.
#include "core/routines/BlockCut.h"

#include <gtest/gtest.h>

using namespace ombrix;

namespace {
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList wrapAtBars(const QString &value, int most)
{
    QStringList l = value.split(u'|');
    if (l.size() > most + 1)
        l.resize(most + 1); // a wrap may stop past what it was asked for
    return l;
}

CutBlock cut(const QStringList &values, int holds, int width = 20)
{
    return cutBlock(values, holds, wrapAtBars, [width](const QString &line) { return line.size() <= width; });
}

QStringList split(const char *text)
{
    return QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts);
}
} // namespace

TEST(BlockCut, ValuesShareTheLinesTheCellHolds)
{
    struct Case {
        const char *what;
        QStringList values;
        int holds;
        const char *lines; // the lines kept, joined by ","
        bool cut;
    } cases[] = {
        {"a long value before the class: cut, the class keeps its place",
         {q("c1|c2|c3|c4|c5|c6"), q("6A")}, 3, "c1,c2…,6A", true},
        {"the long value last", {q("Marie"), q("c1|c2|c3|c4")}, 3, "Marie,c1,c2…", true},
        {"a block that fits comes whole", {q("c1|c2"), q("6A")}, 5, "c1,c2,6A", false},
        {"exactly as many lines as held", {q("c1|c2"), q("6A")}, 3, "c1,c2,6A", false},
        {"two long values share, the first takes the line left over",
         {q("a1|a2|a3|a4"), q("b1|b2|b3|b4")}, 5, "a1,a2,a3…,b1,b2…", true},
        {"a short value between two long ones keeps its line",
         {q("a1|a2|a3|a4"), q("6A"), q("b1|b2|b3")}, 4, "a1,a2…,6A,b1…", true},
        {"fewer lines than values: the first values a line each",
         {q("x1|x2"), q("y"), q("z")}, 2, "x1…,y", true},
        {"a value of far more lines than held", {q("c1|c2|c3|c4|c5|c6|c7|c8|c9"), q("6A")}, 2, "c1…,6A", true},
        {"blank values are no values", {q("  "), q("c1|c2|c3"), QString(), q("6A")}, 2, "c1…,6A", true},
        {"no line held: everything left out", {q("Marie"), q("6A")}, 0, "", true},
        {"no line held and nothing to write", {q(" ")}, 0, "", false},
    };
    for (const Case &c : cases) {
        const CutBlock b = cut(c.values, c.holds);
        EXPECT_EQ(b.lines, split(c.lines)) << c.what << ": " << b.lines.join(u',').toStdString();
        EXPECT_EQ(b.cut, c.cut) << c.what;
        EXPECT_LE(b.lines.size(), std::max(c.holds, 0)) << c.what;
    }
}

TEST(BlockCut, TheCutLineEndsWithinTheWidth)
{
    const auto within = [](int width) { return [width](const QString &l) { return l.size() <= width; }; };
    // Room for the mark: the line kept whole.
    EXPECT_EQ(cutLineEnd(q("Une phrase"), within(20)), q("Une phrase…"));
    // No room: the last word goes, then letters of a word alone.
    EXPECT_EQ(cutLineEnd(q("Une phrase"), within(10)), q("Une…"));
    EXPECT_EQ(cutLineEnd(q("Anticonstitutionnellement"), within(6)), q("Antic…"));
    // A cell too narrow for anything keeps the mark alone.
    EXPECT_EQ(cutLineEnd(q("Mot"), within(0)), q("…"));
    // A letter outside the basic plane is never split in two.
    const QString emoji = QString::fromUtf8("ab\U0001F600");
    EXPECT_EQ(cutLineEnd(emoji, within(3)), q("ab…"));

    const CutBlock b = cut({q("Un mot de trop|suite"), q("6A")}, 2, 12);
    EXPECT_EQ(b.lines, (QStringList{q("Un mot de…"), q("6A")}));
}
