// The one-column ordered list and the sorted name grid of the choice windows.
#include "SortTestGrid.h"

#include "platform/grid/FlexGrid.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "sort/SortKeys.h"
#include "sort/SortNameGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ombrix;
using namespace sorttest;

namespace {

const QChar V(kValueSeparator);

// "value name" of every entry.
QStringList summary(const QStringList &entries)
{
    QStringList out;
    for (const QString &e : entries)
        out << OrderedEntry::read(e).levels[0] + " " + OrderedEntry::read(e).key.section(QChar(kNameSeparator), 0, 0);
    return out;
}

QStringList oneColumn(const FlexGridModel &grid, int column, const QString &filter, int direction)
{
    QStringList entries;
    EXPECT_TRUE(buildOneColumnList(grid, column, filter, direction, &entries));
    return summary(entries);
}

} // namespace

TEST(OneColumnList, FiltersOfThePageView)
{
    auto grid = makeGrid({{"A", "", "Classe 2"}, {"B", "", "CLUB"}, {"C", "", "Ecole"}, {"D", "", ""},
                          {"E", "", QString("<vide>x")}});
    EXPECT_EQ(oneColumn(*grid, 2, "<vide>", 0), QStringList({" D"}));
    EXPECT_EQ(oneColumn(*grid, 2, "<VIDE>", 0), QStringList({"<vide>x E"})); // a prefix filter
    EXPECT_EQ(oneColumn(*grid, 2, "cl", 0), QStringList({"Classe 2 A", "CLUB B"}));
    EXPECT_EQ(oneColumn(*grid, 2, "(Toutes les personnes)", 0).size(), 5);
    EXPECT_EQ(oneColumn(*grid, 2, "", 0).size(), 5);
}

TEST(OneColumnList, MultiValuedCells)
{
    auto grid = makeGrid({{"A", "", "x" + QString(V) + "y"}, {"B", "", "z" + QString(V) + "z"}});
    EXPECT_EQ(oneColumn(*grid, 2, "y", 0), QStringList({"y A"}));
    // two equal values of one cell give one entry (the value index is always 0)
    QStringList entries;
    int col = 2;
    buildOneColumnList(*grid, col, kFilterAll, 0, &entries);
    EXPECT_EQ(summary(entries), QStringList({"x A", "y A", "z B"}));
    EXPECT_EQ(entries[2], QString::fromUtf16(u"z\u00A2\u00A3B\u00A1\u00A30\u00A32"));
}

// A name of megabytes is in the list as the grid shows it: the entries never hold it whole, each
// still finds its person's row, and the grid keeps the value whole.
TEST(OneColumnList, ANameOfMegabytesIsListedAsTheGridShowsIt)
{
    const QString longName = QString(2 * 1024 * 1024, u'm');
    auto grid = makeGrid({{"Bernard", "Paul", "2"}, {longName, "Lucie", "1"}, {"Aubert", "Zoé", "1"}});
    for (const int column : {0, 2}) {
        QStringList entries;
        int col = column;
        ASSERT_TRUE(buildOneColumnList(*grid, col, kFilterAll, 0, &entries));
        ASSERT_EQ(entries.size(), 3);
        for (const QString &e : std::as_const(entries)) {
            EXPECT_LT(e.size(), 3 * FlexGridModel::kShownChars);
            const OrderedEntry entry = OrderedEntry::read(e);
            EXPECT_LE(entry.name().size(), FlexGridModel::kShownChars);
            EXPECT_TRUE(grid->TextMatrix(entry.row, 0).startsWith(entry.name()));
        }
        EXPECT_EQ(OrderedEntry::read(entries[0]).firstName(), QStringLiteral("Zoé")) << "sorted as before";
        const auto hers = std::find_if(entries.cbegin(), entries.cend(),
                                       [](const QString &e) { return OrderedEntry::read(e).row == 2; });
        ASSERT_NE(hers, entries.cend());
        EXPECT_EQ(OrderedEntry::read(*hers).name(), longName.left(FlexGridModel::kShownChars));
    }
    EXPECT_EQ(grid->TextMatrix(2, 0), longName);
}

TEST(OneColumnList, DirectionAppliesToValuesNotToNames)
{
    auto grid = makeGrid({{"Zola", "", "1"}, {"Abel", "", "1"}, {"Marc", "", ""}, {"", "Anonyme", "2"},
                          {"Bart", "", "2"}});
    EXPECT_EQ(oneColumn(*grid, 2, kFilterAll, 0), QStringList({" Marc", "1 Abel", "1 Zola", "2 ", "2 Bart"}));
    EXPECT_EQ(oneColumn(*grid, 2, kFilterAll, 1), QStringList({"2 ", "2 Bart", "1 Abel", "1 Zola", " Marc"}));
}

TEST(OneColumnList, ColumnMinusOneMeansTheNameColumn)
{
    auto grid = makeGrid({{"B", "b"}, {"A", "a"}});
    OrderedPersonList list;
    int col = -1;
    ASSERT_TRUE(TriBeforeCreate_1colonne(list, *grid, col, kFilterAll, 0));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(summary(list.entries), QStringList({"A A", "B B"}));

    col = 99;
    QString error;
    EXPECT_FALSE(TriBeforeCreate_1colonne(list, *grid, col, kFilterAll, 0, &error));
    EXPECT_TRUE(list.entries.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The list remembers how it was made: once rows were removed, added or sorted, or a name, first
// name or the listed column changed, it is stale and made again on the same grid (its browsing range
// the whole list, its position that of the row given); another column's text changes nothing.
TEST(OneColumnList, AListMadeOnTheGridIsMadeAgainOnceRowsOrNamesChanged)
{
    struct Case {
        const char *change;
        std::function<void(FlexGridModel &)> act;
        bool stale;
        QStringList after;
    };
    const Case cases[] = {
        {"nothing", [](FlexGridModel &) {}, false, {"6A Alpha", "6A Martin", "6B Martin", "6B Zulu"}},
        {"another column's text", [](FlexGridModel &g) { g.setTextMatrix(1, 3, "Lyon"); }, false,
         {"6A Alpha", "6A Martin", "6B Martin", "6B Zulu"}},
        {"a row removed", [](FlexGridModel &g) { g.RemoveItem(1); }, true, {"6A Martin", "6B Martin", "6B Zulu"}},
        {"a row added", [](FlexGridModel &g) { g.AddItem({"Kilo", "", "6A"}); }, true,
         {"6A Alpha", "6A Kilo", "6A Martin", "6B Martin", "6B Zulu"}},
        {"rows swapped", [](FlexGridModel &g) { g.swapRows(1, 2); }, true,
         {"6A Alpha", "6A Martin", "6B Martin", "6B Zulu"}},
        {"a name typed over", [](FlexGridModel &g) { g.setTextMatrix(4, 0, "Bravo"); }, true,
         {"6A Alpha", "6A Martin", "6B Bravo", "6B Martin"}},
        {"a value of the listed column", [](FlexGridModel &g) { g.setTextMatrix(1, 2, "6C"); }, true,
         {"6A Martin", "6B Martin", "6B Zulu", "6C Alpha"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        auto grid = makeGrid({{"Alpha", "", "6A"}, {"Martin", "", "6A"}, {"Martin", "", "6B"}, {"Zulu", "", "6B"}});
        OrderedPersonList list;
        int col = 2;
        ASSERT_TRUE(TriBeforeCreate_1colonne(list, *grid, col, kFilterAll, 0));
        c.act(*grid);
        EXPECT_EQ(list.stale(*grid), c.stale);
        EXPECT_EQ(list.refresh(*grid, 1), c.stale);
        EXPECT_FALSE(list.stale(*grid));
        EXPECT_EQ(summary(list.entries), c.after);
        // Every entry finds its own row again.
        for (int p = 0; p < list.count(); ++p)
            EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, p), OrderedEntry::read(list.entries[p]).row) << p;
        if (c.stale) {
            EXPECT_EQ(list.Tri_Pos_Premier, 0);
            EXPECT_EQ(list.Tri_Pos_Dernier, list.count() - 1);
            EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, list.Tri_Pos_Courant), 1);
        }
    }
}

// A list is of the grid it was made from, told apart by the grid itself, not by where it stands in
// memory: read on another grid, or on one made where its own was destroyed (same place, same
// revisions), it is stale and made again from that grid; until then it gives no row.
TEST(OneColumnList, AListReadOnAnotherGridIsMadeAgainFromIt)
{
    const auto fill = [](FlexGridModel &g, const QStringList &names) {
        g.setCols(7);
        g.setRows(1);
        g.setFixedRows(1);
        for (const QString &n : names)
            g.AddItem({n, "", "6A", "", "", "", ""});
    };
    for (const bool samePlace : {false, true}) {
        SCOPED_TRACE(samePlace ? "a grid made where the first was" : "another grid");
        alignas(FlexGridModel) unsigned char place[sizeof(FlexGridModel)];
        auto *first = new (place) FlexGridModel;
        fill(*first, {"Alpha", "Bravo"});
        OrderedPersonList list;
        int col = 2;
        ASSERT_TRUE(TriBeforeCreate_1colonne(list, *first, col, kFilterAll, 0));
        std::unique_ptr<FlexGridModel> elsewhere;
        FlexGridModel *other = nullptr;
        if (samePlace) {
            first->~FlexGridModel();
            other = new (place) FlexGridModel;
        } else {
            elsewhere = std::make_unique<FlexGridModel>();
            other = elsewhere.get();
        }
        fill(*other, {"Zulu", "Kilo"});
        EXPECT_TRUE(list.stale(*other));
        EXPECT_EQ(list.Index_Tri_vers_Ligne(*other, 0), -1);
        EXPECT_TRUE(list.refresh(*other, 1));
        EXPECT_EQ(summary(list.entries), QStringList({"6A Kilo", "6A Zulu"}));
        EXPECT_EQ(other->TextMatrix(list.Index_Tri_vers_Ligne(*other, 0), 0), "Kilo");
        if (samePlace)
            other->~FlexGridModel();
        else
            first->~FlexGridModel();
    }
}

// Two persons of one name whose rows were swapped: the list made before gives no row for them
// until it is made again (their rows still hold the name, but each is the other's), then each its own.
TEST(OneColumnList, RowsOfOneNameSwappedAreAMissUntilTheListIsMadeAgain)
{
    auto grid = makeGrid({{"Alpha", "", "1A"}, {"Martin", "Paul", "6A"}, {"Martin", "Paul", "5B"}});
    OrderedPersonList list;
    int col = 2;
    ASSERT_TRUE(TriBeforeCreate_1colonne(list, *grid, col, kFilterAll, 0));
    ASSERT_EQ(summary(list.entries), QStringList({"1A Alpha", "5B Martin", "6A Martin"}));
    grid->swapRows(2, 3);
    for (int p = 0; p < list.count(); ++p)
        EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, p), -1) << p;
    EXPECT_EQ(list.Ligne_vers_Index_Tri(*grid, 2), 0);
    ASSERT_TRUE(list.refresh(*grid, 1));
    EXPECT_EQ(grid->TextMatrix(list.Index_Tri_vers_Ligne(*grid, 1), 2), "5B");
    EXPECT_EQ(grid->TextMatrix(list.Index_Tri_vers_Ligne(*grid, 2), 2), "6A");
    EXPECT_EQ(list.Ligne_vers_Index_Tri(*grid, 2), 1);
}

namespace {

OutputSortSpec nameSpec(int level1, bool asc1, int level2, bool asc2)
{
    OutputSortSpec spec;
    spec.levels[0].listIndex = level1;
    spec.levels[0].ascending = asc1;
    spec.levels[1].listIndex = level2;
    spec.levels[1].ascending = asc2;
    return spec;
}

QStringList names(const QVector<SortNameRow> &rows)
{
    QStringList out;
    for (const SortNameRow &r : rows)
        out << r.lead + "," + r.other;
    return out;
}

} // namespace

TEST(SortNameGrid, LevelDirectionsAndCase)
{
    auto grid = makeGrid({{"Blanc", "Zoé"}, {"azur", "Léo"}, {"blanc", "Anne"}, {"Azur", "Bob"}, {"Cyan", "Al"}});
    // Nom descending, Prénom ascending; names differing only in case share a group
    EXPECT_EQ(names(Remplit_flgSortName(*grid, nameSpec(1, false, 2, true))),
              QStringList({"Cyan,Al", "blanc,Anne", "Blanc,Zoé", "Azur,Bob", "azur,Léo"}));
    // Prénom first
    EXPECT_EQ(names(Remplit_flgSortName(*grid, nameSpec(2, true, 1, false))),
              QStringList({"Al,Cyan", "Anne,blanc", "Bob,Azur", "Léo,azur", "Zoé,Blanc"}));
    // level 2 on a data column: the other name ascending whatever its direction
    EXPECT_EQ(names(Remplit_flgSortName(*grid, nameSpec(1, true, 3, false))),
              QStringList({"Azur,Bob", "azur,Léo", "blanc,Anne", "Blanc,Zoé", "Cyan,Al"}));
    // level 2 empty: its direction buttons still count
    EXPECT_EQ(names(Remplit_flgSortName(*grid, nameSpec(1, true, 0, false))),
              QStringList({"azur,Léo", "Azur,Bob", "Blanc,Zoé", "blanc,Anne", "Cyan,Al"}));
}

TEST(SortNameGrid, OtherLevelOneGivesEmptyRowsAndTheHiddenGridIsFilled)
{
    auto grid = makeGrid({{"B", "b"}, {"A", "a"}});
    const QVector<SortNameRow> rows = Remplit_flgSortName(*grid, nameSpec(3, true, 0, true));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].lead.isEmpty() && rows[0].other.isEmpty());

    FlexGridModel hidden;
    hidden.setRows(5);
    hidden.setFixedRows(1);
    Remplit_flgSortName(*grid, nameSpec(1, true, 2, true), hidden);
    EXPECT_EQ(hidden.Rows(), 2);
    EXPECT_EQ(hidden.Cols(), 3);
    EXPECT_EQ(hidden.FixedRows(), 0);
    EXPECT_EQ(hidden.TextMatrix(0, 0), "A");
    EXPECT_EQ(hidden.TextMatrix(1, 1), "b");
    EXPECT_EQ(hidden.TextMatrix(0, 2), "_____0_____0");
    EXPECT_EQ(personChoiceList(Remplit_flgSortName(*grid, nameSpec(1, true, 2, true)))[1].text,
              QString::fromUtf16(u"B\u00A0b"));

    auto none = makeGrid({});
    EXPECT_TRUE(Remplit_flgSortName(*none, nameSpec(1, true, 2, true)).isEmpty());
}
