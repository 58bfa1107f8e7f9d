// Sort levels and their value-order grids over a small board document.
#include "BoardFixture.h"

#include "outputs/tabs/ValueOrderLevels.h"
#include "platform/xml/Win1252.h"

#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;

using namespace ombrix::outputtabs;

namespace {

const QChar kSep = ombrix::Win1252::sepList();

QString joined(const QStringList &l) { return l.join(kSep); }
QStringList list(const char *csv) { return QString::fromUtf8(csv).split(QLatin1Char(',')); }

// Column positions in the sort lists of the fixture: 3 Classe (Sixième, Cinquième), 4 Ville.
constexpr int kClasse = 3, kVille = 4;

QString hierar(const QDomDocument &doc, int position)
{
    return fixture::attr(doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), position - 1);
}

void setHierar(QDomDocument &doc, int position, const QString &v)
{
    doc.elementsByTagName(QStringLiteral("HIERARCol")).item(position - 1).toElement().setAttribute(
        QStringLiteral("HIERARValue"), v);
}

void setAssistedList(QDomDocument &doc, int position, const QString &v)
{
    fixture::setText(doc, QStringLiteral("SaisieCOL"), v, position - 1);
}

} // namespace

TEST(ValueOrderFill, StoredOrderShownInTheLevelsDirection)
{
    fixture::Board b;
    setHierar(b.doc, kVille, joined(list("b,a,c")));
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kVille);
    EXPECT_FALSE(v.fill(0));
    EXPECT_EQ(v.level(0).rows, list("b,a,c"));
    v.setAscending(0, false);
    EXPECT_FALSE(v.fill(0));
    EXPECT_EQ(v.level(0).rows, list("c,a,b"));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("b,a,c")));
    // The chooser lists the same values alphabetically.
    EXPECT_EQ(v.chooserValues(0), list("a,b,c"));
}

TEST(ValueOrderFill, AssistedInputBecomesTheStoredOrderFirstValueFirst)
{
    fixture::Board b;
    setAssistedList(b.doc, kVille, joined(list("x,y")));
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(1, kVille);
    v.setAscending(1, false);
    EXPECT_TRUE(v.fill(1));
    EXPECT_EQ(v.level(1).rows, list("y,x"));
    // The order is the list's own, not the reversed display.
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("x,y")));
}

TEST(ValueOrderFill, TrailingSeparatorGivesAnEmptyLastValue)
{
    fixture::Board b;
    setHierar(b.doc, kVille, QStringLiteral("Lyon") + kSep);
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kVille);
    v.fill(0);
    EXPECT_EQ(v.level(0).rows, QStringList({QStringLiteral("Lyon"), QString()}));
}

TEST(ValueOrderFill, SwitchingColumnNeverKeepsThePreviousValues)
{
    fixture::Board b;
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kClasse);
    v.fill(0);
    ASSERT_EQ(v.level(0).rows, QStringList({QStringLiteral("Sixième"), QStringLiteral("Cinquième")}));
    // Ville has neither a stored order nor an assisted-input list.
    v.setPosition(0, kVille);
    EXPECT_FALSE(v.fill(0));
    EXPECT_TRUE(v.level(0).rows.isEmpty());
    EXPECT_EQ(hierar(b.doc, kVille), "");
    // The name column has no grid.
    v.setPosition(0, kClasse);
    v.fill(0);
    v.setPosition(0, 1);
    v.fill(0);
    EXPECT_TRUE(v.level(0).rows.isEmpty());
    // A column whose HIERARCol element is missing.
    v.setPosition(0, kClasse);
    v.fill(0);
    fixture::removeElement(b.doc, QStringLiteral("HIERARCol"), kClasse - 1);
    fixture::removeElement(b.doc, QStringLiteral("HIERARCol"), kClasse - 1);
    fixture::removeElement(b.doc, QStringLiteral("HIERARCol"), kClasse - 1);
    fixture::removeElement(b.doc, QStringLiteral("HIERARCol"), kClasse - 1);
    v.setPosition(0, 6); // Email: its HIERARCol is gone
    EXPECT_FALSE(v.fill(0));
    EXPECT_TRUE(v.level(0).rows.isEmpty());
}

TEST(ValueOrderEdit, MovingAValue)
{
    struct Case {
        const char *name;
        int row;
        const char *value;
        const char *rows;
    };
    const Case cases[] = {
        {"last value to row 1", 1, "D", "D,A,B,C"},
        {"first value to the end", 4, "A", "B,C,D,A"},
        {"value to the row it holds", 2, "B", "A,B,C,D"},
        {"middle value up", 2, "C", "A,C,B,D"},
    };
    for (const Case &c : cases) {
        fixture::Board b;
        setHierar(b.doc, kVille, joined(list("A,B,C,D")));
        setHierar(b.doc, kClasse, QStringLiteral("untouched"));
        outputtabs::ValueOrderLevels v(&b.doc);
        v.setPosition(0, kVille);
        v.fill(0);
        // The order is stored even when nothing moved.
        EXPECT_TRUE(v.moveValue(0, c.row, QString::fromUtf8(c.value))) << c.name;
        EXPECT_EQ(v.level(0).rows, list(c.rows)) << c.name;
        EXPECT_EQ(hierar(b.doc, kVille), joined(list(c.rows))) << c.name;
        EXPECT_EQ(hierar(b.doc, kClasse), "untouched") << c.name;
    }
}

TEST(ValueOrderEdit, DescendingLevelStoresBottomUpAndTwinLevelFollows)
{
    fixture::Board b;
    setHierar(b.doc, kVille, joined(list("A,B,C")));
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kVille);
    v.setPosition(2, kVille);
    v.setAscending(2, false);
    v.fill(0);
    v.fill(2);
    ASSERT_EQ(v.level(2).rows, list("C,B,A"));
    // Level 1 puts C first: level 3, descending, shows it last.
    ASSERT_TRUE(v.moveValue(0, 1, QStringLiteral("C")));
    EXPECT_EQ(v.level(0).rows, list("C,A,B"));
    EXPECT_EQ(v.level(2).rows, list("B,A,C"));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("C,A,B")));
    // An edit on the descending level reads its grid from the bottom.
    ASSERT_TRUE(v.moveValue(2, 3, QStringLiteral("A")));
    EXPECT_EQ(v.level(2).rows, list("B,C,A"));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("A,C,B")));
    EXPECT_EQ(v.level(0).rows, list("A,C,B"));
}

TEST(ValueOrderEdit, DirectionAndAlphabeticalOrder)
{
    fixture::Board b;
    setHierar(b.doc, kVille, joined(list("Nice,arles,Brest")));
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kVille);
    v.setPosition(1, kVille);
    v.setAscending(1, false);
    v.fill(0);
    v.fill(1);
    // The direction reverses the display only.
    EXPECT_TRUE(v.setDirection(0, false));
    EXPECT_EQ(v.level(0).rows, list("Brest,arles,Nice"));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("Nice,arles,Brest")));
    // Alphabetical order, without regard to case, stored first value first; both levels follow.
    EXPECT_TRUE(v.sortAlphabetically(1));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("arles,Brest,Nice")));
    EXPECT_EQ(v.level(0).rows, list("Nice,Brest,arles"));
    EXPECT_EQ(v.level(1).rows, list("Nice,Brest,arles"));
    EXPECT_TRUE(v.setDirection(0, true));
    EXPECT_EQ(v.level(0).rows, list("arles,Brest,Nice"));
}

TEST(ValueOrderEdit, LevelsWithoutAGridStoreNothing)
{
    fixture::Board b;
    setHierar(b.doc, kVille, joined(list("A,B")));
    outputtabs::ValueOrderLevels v(&b.doc);
    v.setPosition(0, kVille);
    v.fill(0);
    // The level moves to the first name: its hidden grid is emptied and nothing is written.
    v.setPosition(0, 2);
    v.fill(0);
    EXPECT_FALSE(v.setDirection(0, false));
    EXPECT_FALSE(v.sortAlphabetically(0));
    EXPECT_FALSE(v.moveValue(0, 1, QStringLiteral("A")));
    EXPECT_EQ(hierar(b.doc, 2), "");
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("A,B")));
    // A single value is stored without separator.
    setHierar(b.doc, kVille, QStringLiteral("Seul"));
    v.setPosition(0, kVille);
    v.fill(0);
    EXPECT_TRUE(v.setDirection(0, true)); // the level was left descending above
    EXPECT_EQ(hierar(b.doc, kVille), "Seul");
}

// The print dialog's sort tab: each change of a level's column runs PRINT_Init_flgTri, which gives
// the level its column and direction and refills its grid.
TEST(ValueOrderFill, PrintInitFlgTriRefillsTheLevelForItsColumn)
{
    fixture::Board b;
    setHierar(b.doc, kClasse, joined(list("Sixième,Cinquième,Quatrième")));
    outputtabs::ValueOrderLevels v(&b.doc);
    struct Case {
        int position;
        bool ascending;
        QStringList rows;
    };
    const Case cases[] = {
        {kClasse, true, list("Sixième,Cinquième,Quatrième")},
        {kClasse, false, list("Quatrième,Cinquième,Sixième")}, // ranks 1..n from the last stored value
        {kVille, false, {}},                                     // no values: nothing of Classe is kept
        {kClasse, true, list("Sixième,Cinquième,Quatrième")},
        {1, true, {}},                                           // the name: no grid
        {2, false, {}},                                          // the first name: no grid
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(PRINT_Init_flgTri(v, 2, c.position, c.ascending));
        EXPECT_EQ(v.level(2).position, c.position);
        EXPECT_EQ(v.level(2).hasGrid(), c.position >= 3);
        EXPECT_EQ(v.level(2).rows, c.rows) << c.position << " " << c.ascending;
    }
    // A column with an assisted-input list only gets that list as its stored order.
    setAssistedList(b.doc, kVille, joined(list("Paris,,Lyon")));
    EXPECT_TRUE(PRINT_Init_flgTri(v, 2, kVille, true));
    EXPECT_EQ(v.level(2).rows, list("Paris,,Lyon"));
    EXPECT_EQ(hierar(b.doc, kVille), joined(list("Paris,,Lyon")));
}
