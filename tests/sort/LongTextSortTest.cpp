// Sorting texts longer than a sort key holds: a key keeps only the start of a long text, and the
// order must still be the whole texts' order (a name of megabytes sorts where it belongs, two names
// that agree over the key's length are ordered by what follows).
#include "SortTestGrid.h"

#include "sort/Collation.h"
#include "sort/GridSort.h"
#include "sort/SortKeys.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

using namespace ombrix;
using namespace sorttest;

namespace {

constexpr int N = kBoundedKeyWeights;

QString rep(const QString &unit, int times) { return unit.repeated(times); }

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The order of the whole keys, the reference every other comparison must agree with.
int wholeKeyOrder(const QString &a, const QString &b, bool caseSensitive)
{
    return sign(collationKey(a, caseSensitive).compare(collationKey(b, caseSensitive)));
}

struct Pair {
    const char *what;
    QString smaller, larger;
};

// Pairs ordered by the whole texts where a key cut after N first-level weights sees no difference,
// or sees one that a cut of the whole key (all its levels) would get wrong.
std::vector<Pair> pairsAroundTheBound()
{
    const QString a = QStringLiteral("a"), e = QStringLiteral("e");
    return {
        {"letters after the bound", rep(a, N) + "a", rep(a, N) + "b"},
        {"accent after the bound", rep(e, N + 5) + "e", rep(e, N + 5) + "é"},
        {"accent before the bound, letter after it", "é" + rep(e, N) + "a", "e" + rep(e, N) + "b"},
        {"case after the bound", rep(QStringLiteral("x"), N) + "a", rep(QStringLiteral("x"), N) + "A"},
        {"ligature across the bound", rep(a, N - 1) + "oe" + "a", rep(a, N - 1) + "œ" + "z"},
        {"same letters, ligature last", rep(a, N - 1) + "oe", rep(a, N - 1) + "œ"},
        {"whole key against a cut one", rep(a, N), rep(a, N) + "a"},
        {"whole key of N weights against a cut ligature", rep(a, N), rep(a, N - 1) + "œ"},
        {"difference inside the bound", rep(a, N) + "b", rep(a, N - 1) + "b"},
        {"symbol after the bound", rep(a, N) + "#", rep(a, N) + "0"},
        {"shorter long text first", rep(QStringLiteral("Nom "), 600), rep(QStringLiteral("Nom "), 600) + "a"},
    };
}

} // namespace

TEST(BoundedCollationKey, OrdersTextsAroundTheBoundAsTheirWholeKeys)
{
    for (const Pair &p : pairsAroundTheBound()) {
        SCOPED_TRACE(p.what);
        ASSERT_EQ(wholeKeyOrder(p.smaller, p.larger, true), -1); // the table itself
        const BoundedCollationKey s(p.smaller, true), l(p.larger, true);
        EXPECT_EQ(sign(s.compare(l)), -1);
        EXPECT_EQ(sign(l.compare(s)), 1);
        EXPECT_EQ(s.compare(BoundedCollationKey(p.smaller, true)), 0);
        EXPECT_EQ(sign(compareCollation(p.smaller, p.larger, true)), -1);
        // Without regard to case the same pairs compare as their case-insensitive whole keys.
        const int ci = wholeKeyOrder(p.smaller, p.larger, false);
        EXPECT_EQ(sign(BoundedCollationKey(p.smaller, false).compare(BoundedCollationKey(p.larger, false))), ci);
        EXPECT_EQ(sign(compareCollation(p.smaller, p.larger, false)), ci);
    }
    // Texts that differ by case only, beyond the bound, are equal without regard to case.
    const QString x = rep(QStringLiteral("x"), N + 3);
    EXPECT_EQ(BoundedCollationKey(x + "a", false).compare(BoundedCollationKey(x + "A", false)), 0);
}

TEST(BoundedCollationKey, HoldsAWholeKeyOrABoundedStart)
{
    const QString shortName = QStringLiteral("Élodie d'Arvanne");
    const BoundedCollationKey k(shortName, true);
    EXPECT_FALSE(k.isCut());
    EXPECT_EQ(k.key(), collationKey(shortName, true));

    const QString huge = QStringLiteral("Bernard ") + rep(QStringLiteral("élève classe "), 20000);
    const BoundedCollationKey h(huge, true);
    EXPECT_TRUE(h.isCut());
    EXPECT_EQ(h.key().size(), size_t(N) + 1);
    // Its start is the start of the whole key's first level.
    const CollationKey whole = collationKey(huge, true);
    EXPECT_TRUE(std::equal(h.key().begin(), h.key().begin() + N, whole.begin()));
}

TEST(Collation, ComparisonWithoutKeysAgreesWithTheKeys)
{
    // Random texts over letters, accents, ligatures, case, digits and symbols, short enough to
    // often share their starts.
    const QString alphabet = QStringLiteral("aAeEéÉèoOœŒæßz09 #_-'.") + QChar(0x00A0) + QChar(0x0416);
    QRandomGenerator rng(88);
    auto text = [&] {
        QString t;
        const int len = rng.bounded(0, 6);
        for (int i = 0; i < len; ++i)
            t += alphabet[rng.bounded(int(alphabet.size()))];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = text(), b = text();
        for (bool cs : {true, false}) {
            ASSERT_EQ(sign(compareCollation(a, b, cs)), wholeKeyOrder(a, b, cs))
                << a.toStdString() << " / " << b.toStdString() << (cs ? " case-sensitive" : " case-insensitive");
        }
    }
}

TEST(LongNameSort, NamesEqualOverTheBoundAndAHugeNameSortWhereTheyBelong)
{
    // Two names that agree over more than a key holds, and differ after it; a name of 2.5 million
    // characters; real names around them. Entered in an order that the sort must change.
    const QString shared = rep(QStringLiteral("Nom élève "), 300);
    const QString huge = QStringLiteral("Bernard ") + rep(QStringLiteral("élève classe année "), 130000);
    auto grid = makeGrid({{"Zoé", "z"},
                          {shared + "Martin", "m"},
                          {huge, "h"},
                          {"Claude", "c"},
                          {shared + "Dupont", "d"},
                          {"Albert", "a"},
                          {"Bernard", "b"}});
    GridSortState state;
    PersonGridSort sorter(*grid, state, PersonGridHooks{});
    state.Col_Tri = 0;
    ASSERT_TRUE(sorter.Tri_Simple_1colonne(0));
    EXPECT_EQ(column(*grid, 1), QStringList({"a", "b", "h", "c", "d", "m", "z"}));
    // The values themselves are kept whole.
    EXPECT_EQ(grid->TextMatrix(3, 0), huge);
    EXPECT_EQ(grid->TextMatrix(6, 0), shared + "Martin");

    state.Tri_Croissant = false;
    ASSERT_TRUE(sorter.Tri_Simple_1colonne(0));
    EXPECT_EQ(column(*grid, 1), QStringList({"z", "m", "d", "c", "h", "b", "a"}));
}

TEST(LongNameSort, OneNameForSeveralPersonsFollowsTheFirstNamesBeyondTheBound)
{
    // Equal long names: the final order on name + first name reads past the bound.
    const QString name = rep(QStringLiteral("Durand "), 400);
    auto grid = makeGrid({{name, "Zélie", "1"}, {name, "Anne", "1"}, {name, "Éric", "1"}});
    GridSortState state;
    PersonGridSort sorter(*grid, state, PersonGridHooks{});
    ASSERT_TRUE(sorter.Tri_Simple_1colonne(2));
    EXPECT_EQ(column(*grid, 1), QStringList({"Anne", "Éric", "Zélie"}));
}
