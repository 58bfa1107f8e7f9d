// One-column and multi-level sorts of the person grid.
#include "SortTestGrid.h"

#include "sort/GridSort.h"
#include "sort/SortKeys.h"
#include "platform/boxes/MsgBox.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace sorttest;

namespace {

// Each test gets a fresh sort state, an empty call log and its own box responder, which records an
// error box so that the test can read its text.
class GridSortTest : public ::testing::Test {
protected:
    // The comma is fixed here so that reading numbers does not depend on the machine's settings;
    // the null character in TearDown keeps it from staying in force for later tests.
    void SetUp() override { setRegionalDecimalSeparator(QLatin1Char(',')); }
    void TearDown() override { setRegionalDecimalSeparator(QChar()); }

    // Each hook only logs its call, so a test can check which ones ran and in what order. They
    // hold this, so they must not outlive the fixture.
    PersonGridHooks recordingHooks()
    {
        PersonGridHooks h;
        h.columnNames = [] { return columnNames(); };
        h.Couleur_Lignes = [this] { calls << "couleurs"; };
        h.Affiche_Personne_Sel = [this] { calls << "apercu"; };
        h.setPersonNumber = [this](const QString &n) { calls << "num " + n; };
        return h;
    }

    GridSortState state;
    QStringList calls;
    MsgBoxResponder boxes;
};

// Builds one level of a multi-level sort. The list index is not the grid column: 3 sorts grid
// column 2, and 4 sorts column 3. With no value order, cells are compared by their own content.
SortLevel level(int listIndex, bool ascending = true, QStringList order = {})
{
    SortLevel l;
    l.listIndex = listIndex;
    l.ascending = ascending;
    l.valueOrder = std::move(order);
    return l;
}

} // namespace

TEST_F(GridSortTest, NumbersEmptyCellsAndTextsInBothDirections)
{
    // Ascending puts empty cells first, then numbers by value (2, 9, 10, where text order would
    // put "10" first), then texts. Descending is the exact reverse, empty cells included.
    auto grid = makeGrid({{"A", "a", "10"}, {"B", "b", "9"}, {"C", "c", ""}, {"D", "d", "2"}, {"E", "e", "abc"}});
    PersonGridSort sorter(*grid, state, recordingHooks());
    state.Col_Tri = 2;
    ASSERT_TRUE(sorter.Tri_Simple_1colonne(2));
    EXPECT_EQ(column(*grid, 2), QStringList({"", "2", "9", "10", "abc"}));

    // The sorter built above sees this change: it works on the shared state, not on a copy taken
    // when it was built.
    state.Tri_Croissant = false;
    ASSERT_TRUE(sorter.Tri_Simple_1colonne(2));
    EXPECT_EQ(column(*grid, 2), QStringList({"abc", "10", "9", "2", ""}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(GridSortTest, DatesByYearAndDottedDatesAsDigits)
{
    // The fifth value of a row lands in grid column 6, since column 5 is kept for the sort's own
    // keys. Dates compare by year first, so 12/11/2007 comes before 05/03/2008, and "Inconnue"
    // follows them as a text.
    auto grid = makeGrid({{"A", "", "", "", "05/03/2008"}, {"B", "", "", "", "12/11/2007"},
                          {"C", "", "", "", "05.03.2008"}, {"D", "", "", "", "Inconnue"}});
    PersonGridSort(*grid, state).Tri_Simple_1colonne(6);
    // "05.03.2008" is keyed "05032008", a digit string, which sorts before the date keys "2007...".
    EXPECT_EQ(column(*grid, 6), QStringList({"05.03.2008", "12/11/2007", "05/03/2008", "Inconnue"}));
}

TEST_F(GridSortTest, TiesByNameThenFirstNameAscendingInEitherDirection)
{
    auto grid = makeGrid({{"Martin", "Paul", "X"}, {"Durand", "Zoé", "X"}, {"Martin", "Anne", "X"},
                          {"Durand", "Alain", "Y"}});
    // The direction applies to the sorted column alone: "Y" comes before "X", but the three
    // persons sharing "X" still go Durand, Martin Anne, Martin Paul.
    state.Tri_Croissant = false;
    PersonGridSort(*grid, state).Tri_Simple_1colonne(2);
    EXPECT_EQ(persons(*grid), QStringList({"Durand Alain", "Durand Zoé", "Martin Anne", "Martin Paul"}));
}

TEST_F(GridSortTest, ValuesDifferingInCaseAreTwoNeighbouringGroups)
{
    // Were case ignored, the four would form one group ordered A, C, D, E. Instead "nord" (C, E)
    // precedes "Nord" (A, D), and names only order the rows inside each group.
    auto grid = makeGrid({{"A", "", "Nord"}, {"B", "", "sud"}, {"C", "", "nord"}, {"D", "", "Nord"}, {"E", "", "nord"}});
    PersonGridSort(*grid, state).Tri_Simple_1colonne(2);
    EXPECT_EQ(column(*grid, 2), QStringList({"nord", "nord", "Nord", "Nord", "sud"}));
    EXPECT_EQ(persons(*grid), QStringList({"C ", "E ", "A ", "D ", "B "}));
}

TEST_F(GridSortTest, MarksTitleRowOneAndHooks)
{
    auto grid = makeGrid({{"B", "b", "2"}, {"A", "a", "1"}});
    grid->setTextMatrix(0, 3, "v Ville"); // a mark left from an earlier sort
    state.Col_Tri = 2;
    PersonGridSort(*grid, state, recordingHooks()).Tri_Simple_1colonne(2);
    // "^ " marks an ascending column and "v " a descending one. Only one title may carry a mark,
    // so the one on "Ville" has to go.
    EXPECT_EQ(grid->TextMatrix(0, 2), "^ Classe");
    EXPECT_EQ(grid->TextMatrix(0, 3), "Ville");
    EXPECT_EQ(grid->TextMatrix(0, 0), "Nom");
    EXPECT_EQ(grid->TextMatrix(0, 6), "Date"); // COL 5 is grid column 6
    EXPECT_EQ(grid->Row(), 1);
    // The order matters here: the number first, then the preview, then the row colours.
    EXPECT_EQ(calls, QStringList({"num 1", "apercu", "couleurs"}));
    // column 5 holds each row's final key: group number, name, first name
    EXPECT_EQ(grid->TextMatrix(1, 5), "_____1Aa");
    // The group number is padded to six characters with underscores; name and first name follow
    // without a separator.
    EXPECT_EQ(grid->TextMatrix(2, 5), "_____2Bb");
    // Drawing must be on again once the sort returns, or the grid would no longer show its
    // changes.
    EXPECT_TRUE(grid->Redraw());

    // A new sorter on the same state must replace the earlier mark, not put a second one in front
    // of it.
    state.Tri_Croissant = false;
    PersonGridSort(*grid, state, recordingHooks()).Tri_Simple_1colonne(2);
    EXPECT_EQ(grid->TextMatrix(0, 2), "v Classe");
}

TEST_F(GridSortTest, RowColoursAreRepaintedAfterTheRowsMoved)
{
    auto grid = makeGrid({{"B", "", ""}, {"A", "", ""}, {"C", "", ""}});
    const QColor cycle[] = {Qt::yellow, Qt::cyan, Qt::green};
    // Colours belong to the position, not to the person: rows 1, 2, 3 are yellow, cyan, green
    // whoever stands there.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setCellBackColor(r, 0, cycle[(r - 1) % 3]);
    // Only the colour hook is set; the sort has to cope with the others being empty.
    PersonGridHooks hooks;
    hooks.Couleur_Lignes = [&] {
        for (int r = 1; r < grid->Rows(); ++r)
            grid->setCellBackColor(r, 0, cycle[(r - 1) % 3]);
    };
    PersonGridSort(*grid, state, hooks).Tri_Simple_1colonne(0);
    EXPECT_EQ(persons(*grid), QStringList({"A ", "B ", "C "}));
    // A stood in row 2, in cyan. Had the hook run before the rows moved, or not at all, A could
    // have brought that colour along.
    EXPECT_EQ(grid->CellBackColor(1, 0), QColor(Qt::yellow));
    EXPECT_EQ(grid->CellBackColor(2, 0), QColor(Qt::cyan));
}

TEST_F(GridSortTest, NegativeColumnLeavesEverythingUntouched)
{
    auto grid = makeGrid({{"B", "", "2"}, {"A", "", "1"}});
    // Set to 2 because a completed sort selects row 1: a selection that moved by mistake would
    // show.
    grid->setRow(2);
    EXPECT_FALSE(PersonGridSort(*grid, state, recordingHooks()).Tri_Simple_1colonne(-1));
    EXPECT_EQ(persons(*grid), QStringList({"B ", "A "}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->TextMatrix(0, 0), "Nom");
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(GridSortTest, ColumnOutsideTheGridIsReportedAndChangesNothing)
{
    auto grid = makeGrid({{"B", "", "2"}, {"A", "", "1"}});
    EXPECT_FALSE(PersonGridSort(*grid, state).Tri_Simple_1colonne(12));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Erreur dans Tri_Simple_1colonne : \n"));
    EXPECT_EQ(persons(*grid), QStringList({"B ", "A "}));
    // The bad column must not make the grid grow to hold it.
    EXPECT_EQ(grid->Cols(), 7);
}

TEST_F(GridSortTest, VeryLongCellsAndMultiValuedCellsSortAsText)
{
    const QString huge = QString(10000, QLatin1Char('z'));
    auto grid = makeGrid({{"A", "", huge}, {"B", "", QStringLiteral("b\u00A4a")}, {"C", "", "b"}});
    PersonGridSort(*grid, state).Tri_Simple_1colonne(2);
    EXPECT_EQ(persons(*grid), QStringList({"C ", "B ", "A "}));
}

// ---- multi-level sort ----------------------------------------------------------------------

TEST_F(GridSortTest, ValueOrderRanksComeBeforeUnlistedTextsAfterEmptyCells)
{
    auto grid = makeGrid({{"A", "", "4e"}, {"B", "", "CM2"}, {"C", "", "6e"}, {"D", "", ""},
                          {"E", "", " 6E "}, {"F", "", "5e"}});
    OutputSortSpec spec;
    // The listed values take ranks 1, 2, 3. " 6E " gets the rank of "6e", as case and outer spaces
    // do not count in the match.
    spec.levels[0] = level(3, true, {"6e", "5e", "4e"});
    // The second argument is the index of the last level to apply, counted from 0, so 3 allows all
    // four.
    ASSERT_TRUE(PersonGridSort(*grid, state).Tri_Complexe(spec, 3));
    EXPECT_EQ(column(*grid, 2), QStringList({"", "6e", " 6E ", "5e", "4e", "CM2"}));
}

TEST_F(GridSortTest, EmptyValueInAnOrderGivesEmptyCellsItsRank)
{
    auto grid = makeGrid({{"A", "", "x"}, {"B", "", ""}, {"C", "", "y"}});
    OutputSortSpec spec;
    // The empty text is listed second, so the empty cell goes between "y" and "x" instead of
    // coming first as it otherwise would.
    spec.levels[0] = level(3, true, {"y", "", "x"});
    PersonGridSort(*grid, state).Tri_Complexe(spec, 0);
    EXPECT_EQ(column(*grid, 2), QStringList({"y", "", "x"}));
}

TEST_F(GridSortTest, UnrankedNumberFallsAmongRanks)
{
    auto grid = makeGrid({{"A", "", "30"}, {"B", "", "2"}, {"C", "", "10"}, {"D", "", "20"}});
    OutputSortSpec spec;
    spec.levels[0] = level(3, true, {"30", "10", "20"}); // ranks 1, 2, 3; "2" is unranked
    PersonGridSort(*grid, state).Tri_Complexe(spec, 0);
    // "2" keys like rank 2 and shares that group with "10"; names order the group
    EXPECT_EQ(column(*grid, 2), QStringList({"30", "2", "10", "20"}));
}

TEST_F(GridSortTest, DescendingLevelFollowsTheStoredOrder)
{
    auto grid = makeGrid({{"A", "", "C"}, {"B", "", "A"}, {"C", "", "B"}});
    OutputSortSpec spec;
    // Stored order A, B, C shown from its last value on a descending level: C, B, A ranked 1, 2, 3.
    spec.levels[0] = level(3, false, rowsOfValueOrder({"A", "B", "C"}, false));
    EXPECT_EQ(spec.levels[0].valueOrder, QStringList({"C", "B", "A"}));
    PersonGridSort(*grid, state).Tri_Complexe(spec, 0);
    // The two reversals cancel out: C, B, A have ranks 1, 2, 3, and a descending level reads them
    // from 3 down to 1, which gives A, B, C.
    EXPECT_EQ(column(*grid, 2), QStringList({"A", "B", "C"}));
}

TEST_F(GridSortTest, TwoLevelsWithTheSecondDescending)
{
    auto grid = makeGrid({{"Z", "", "1", "b"}, {"Y", "", "2", "a"}, {"X", "", "1", "a"}, {"W", "", "1", "b"},
                          {"V", "", "2", "c"}});
    OutputSortSpec spec;
    spec.levels[0] = level(3, true);
    spec.levels[1] = level(4, false);
    PersonGridSort(*grid, state).Tri_Complexe(spec, 3);
    // Level 1 puts the "1" rows before the "2" rows. Within "1", descending puts "b" before "a",
    // so X is last, while W and Z tie on "b" and go by name, ascending. Within "2", "c" (V)
    // precedes "a" (Y).
    EXPECT_EQ(persons(*grid), QStringList({"W ", "Z ", "X ", "V ", "Y "}));
}

TEST_F(GridSortTest, LevelsStopAtTheFirstEmptyOne)
{
    auto grid = makeGrid({{"A", "", "1", "x", "2"}, {"B", "", "1", "x", "1"}});
    OutputSortSpec spec;
    spec.levels[0] = level(3);
    spec.levels[1] = level(4);
    spec.levels[3] = level(6); // level 3 is empty: level 4 is not applied
    PersonGridSort(*grid, state).Tri_Complexe(spec, 3);
    // Both rows tie on the two levels applied, so names decide. Had the last level counted, B with
    // "1" would come before A with "2".
    EXPECT_EQ(persons(*grid), QStringList({"A ", "B "}));

    // applying only up to level 1 ignores level 2
    auto grid2 = makeGrid({{"A", "", "1", "y"}, {"B", "", "1", "x"}});
    // With only the first level, both rows tie on "1" and go by name; with the second as well, "x"
    // puts B first.
    PersonGridSort(*grid2, state).Tri_Complexe(spec, 0);
    EXPECT_EQ(persons(*grid2), QStringList({"A ", "B "}));
    PersonGridSort(*grid2, state).Tri_Complexe(spec, 1);
    EXPECT_EQ(persons(*grid2), QStringList({"B ", "A "}));
}

TEST_F(GridSortTest, NoLevelOneChangesNothing)
{
    auto grid = makeGrid({{"B", "", "1"}, {"A", "", "2"}});
    OutputSortSpec spec;
    // Only the second level is filled. The levels end at the first empty one, so there is nothing
    // to sort by and not even the hooks run.
    spec.levels[1] = level(3);
    EXPECT_FALSE(PersonGridSort(*grid, state, recordingHooks()).Tri_Complexe(spec, 3));
    EXPECT_EQ(persons(*grid), QStringList({"B ", "A "}));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(GridSortTest, LevelOnAColumnThatNoLongerExists)
{
    auto grid = makeGrid({{"B", "", "1"}, {"A", "", "2"}});
    OutputSortSpec spec;
    spec.levels[0] = level(3);
    spec.levels[1] = level(40);
    // One level on a missing column makes the whole call fail, although the first level is valid;
    // the box names the method that failed.
    EXPECT_FALSE(PersonGridSort(*grid, state).Tri_Complexe(spec, 3));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Erreur dans Tri_Complexe : \n"));
    EXPECT_EQ(persons(*grid), QStringList({"B ", "A "}));
}
