// The ordered person list of an output and its lookups.
#include "SortTestGrid.h"

#include "sort/OrderedPersonList.h"
#include "sort/OneColumnList.h"
#include "sort/OutputList.h"
#include "sort/SortNameGrid.h"
#include "sort/SortKeys.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;
using namespace sorttest;

namespace {

const QChar V(kValueSeparator);
const QChar NB(kNbsp);

QString multi(std::initializer_list<const char *> values)
{
    QStringList l;
    for (const char *v : values)
        l << QString::fromUtf8(v);
    return l.join(V);
}

SortLevel level(int listIndex, QStringList order = {})
{
    SortLevel l;
    l.listIndex = listIndex;
    l.valueOrder = std::move(order);
    return l;
}

// "level1/level2 name firstname #index" of every entry, for compact expectations.
QStringList summary(const QStringList &entries)
{
    QStringList out;
    for (const QString &e : entries) {
        const OrderedEntry entry = OrderedEntry::read(e);
        const QString person = QString(entry.key).replace(QChar(kNameSeparator), QLatin1Char(' '));
        out << entry.levels[0] + "/" + entry.levels[1] + " " + person + " #" + QString::number(entry.valueIndex);
    }
    return out;
}

QStringList build(const FlexGridModel &grid, const OutputListRequest &req)
{
    QStringList entries;
    QString error;
    EXPECT_TRUE(buildOutputList(grid, req, &entries, &error)) << error.toStdString();
    return entries;
}

OutputListRequest allOf(std::initializer_list<SortLevel> levels)
{
    OutputListRequest req;
    int k = 0;
    for (const SortLevel &l : levels)
        req.sort.levels[size_t(k++)] = l;
    req.listAll = true;
    return req;
}

} // namespace

TEST(OutputList, EntryLayoutIsExact)
{
    auto grid = makeGrid({{"Dupont", "Jean", "A", "x"}});
    const QStringList entries = build(*grid, allOf({level(3), level(4)}));
    ASSERT_EQ(entries.size(), 1);
    // the person's grid row ends the entry
    EXPECT_EQ(entries[0], QString::fromUtf16(u"A\u00A2x\u00A2\u00A2\u00A3Dupont\u00A1Jean\u00A30\u00A31"));
}

TEST(OutputList, MultiValuedLevelOnePairsTheOtherLevels)
{
    auto grid = makeGrid({{"P", "p", multi({"A", "B"}), multi({"x", "y"})},
                          {"Q", "q", multi({"A", "B"}), "x"},
                          {"R", "r", multi({"A", "B"}), multi({"x", "y", "z"})},
                          {"S", "s", "A", multi({"x", "y"})}});
    const QStringList got = summary(build(*grid, allOf({level(3), level(4)})));
    const QString xy = multi({"x", "y"});
    EXPECT_EQ(got, QStringList({"A/x P p #0", "A/x Q q #0", "A/x R r #0", "A/" + xy + " S s #0",
                                "B/x Q q #1", "B/y P p #1", "B/y R r #1"}));
}

TEST(OutputList, KeyKindsOnOneLevelAndEmptyValuesFirst)
{
    auto grid = makeGrid({{"A", "", "12/05/2003"}, {"B", "", "12.05.2003"}, {"C", "", "255"},
                          {"D", "", ""}, {"E", "", "abc"}});
    const QStringList got = summary(build(*grid, allOf({level(3)})));
    EXPECT_EQ(got, QStringList({"/ D  #0", "255/ C  #0", "12.05.2003/ B  #0", "12/05/2003/ A  #0", "abc/ E  #0"}));
}

TEST(OutputList, ValueOrderRanksAndTheDirectionButtonsAreNotRead)
{
    auto grid = makeGrid({{"A", "", "4e"}, {"B", "", "CM2"}, {"C", "", "6e"}, {"D", "", "5e"}});
    OutputListRequest req = allOf({level(3, {"6e", "5e", "4e"})});
    req.sort.levels[0].ascending = false; // the order comes from the ranks only
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"6e/ C  #0", "5e/ D  #0", "4e/ A  #0", "CM2/ B  #0"}));

    // a value order naming values no person has changes nothing for the others
    req.sort.levels[0].valueOrder = QStringList({"Terminale", "6e", "Absent"});
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"6e/ C  #0", "4e/ A  #0", "5e/ D  #0", "CM2/ B  #0"}));
}

TEST(OutputList, EntriesEqualIgnoringCaseAreListedOnce)
{
    auto grid = makeGrid({{"dupont", "jean", "A"}, {"Dupont", "Jean", "a"}, {"Martin", "Léa", multi({"X", "X"})}});
    const QStringList got = build(*grid, allOf({level(3)}));
    // two rows whose names differ only in case are two persons: both are listed, "a" before "A"
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(OrderedEntry::read(got[0]).key, QString::fromUtf16(u"Dupont\u00A1Jean"));
    EXPECT_EQ(OrderedEntry::read(got[0]).row, 2);
    EXPECT_EQ(OrderedEntry::read(got[1]).key, QString::fromUtf16(u"dupont\u00A1jean"));
    EXPECT_EQ(OrderedEntry::read(got[1]).row, 1);
    // the two values of "X¤X" differ by their value index, so both are kept
    EXPECT_EQ(summary(got).mid(2), QStringList({"X/ Martin Léa #0", "X/ Martin Léa #1"}));
}

// Two pupils of one name and first name in two classes (a class list appended to another): every
// build lists both, each entry carrying its own row, in the order the sort gives, and the lookups
// go from each entry to its own row and back. One person listed twice by one value stays once.
TEST(OutputList, TwoPersonsOfOneNameAreTwoEntriesWithTheirOwnRows)
{
    auto grid = makeGrid({{"Martin", "Léa", "6e B"}, {"Bernard", "Zoé", "5e A"}, {"Martin", "Léa", "5e A"},
                          {"Petit", "Luc", multi({"6e B", "6e B"})}});
    struct Case {
        const char *what;
        std::function<QStringList()> build;
        QStringList expected; // "level-1 value, name, row"
    };
    auto described = [](const QStringList &entries) {
        QStringList out;
        for (const QString &e : entries)
            out << OrderedEntry::read(e).levels[0] + "|" + OrderedEntry::read(e).key.section(QChar(kNameSeparator), 0, 0)
                       + "|" + QString::number(OrderedEntry::read(e).row);
        return out;
    };
    auto oneColumn = [&](int column, int direction) {
        QStringList e;
        EXPECT_TRUE(buildOneColumnList(*grid, column, kFilterAll, direction, &e));
        return e;
    };
    const Case cases[] = {
        {"output list sorted by name",
         [&] { return build(*grid, allOf({level(1)})); },
         {"Bernard|Bernard|2", "Martin|Martin|1", "Martin|Martin|3", "Petit|Petit|4"}},
        {"output list sorted by class, then name",
         [&] { return build(*grid, allOf({level(3), level(1)})); },
         {"5e A|Bernard|2", "5e A|Martin|3", "6e B|Martin|1", "6e B|Petit|4", "6e B|Petit|4"}},
        {"one-column list on the names",
         [&] { return oneColumn(0, 0); },
         {"Bernard|Bernard|2", "Martin|Martin|1", "Martin|Martin|3", "Petit|Petit|4"}},
        {"one-column list on the class, descending",
         [&] { return oneColumn(2, 1); },
         {"6e B|Martin|1", "6e B|Petit|4", "5e A|Bernard|2", "5e A|Martin|3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OrderedPersonList list;
        list.entries = c.build();
        EXPECT_EQ(described(list.entries), c.expected);
        for (int p = 0; p < list.count(); ++p) {
            const int row = OrderedEntry::read(list.entries[p]).row;
            EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, p), row) << p;
            // back from the row: the first entry of that row
            EXPECT_EQ(OrderedEntry::read(list.entries[list.Ligne_vers_Index_Tri(*grid, row)]).row, row) << p;
        }
    }
    // another grid than the one the list was made from: every entry is a miss, never row 1 nor the
    // first row of the name (the list is to be made again)
    OrderedPersonList list;
    ASSERT_TRUE(TriBeforeCreate_Complexe(list, *grid, allOf({level(1)})));
    auto moved = makeGrid({{"Bernard", "Zoé", "5e A"}, {"Martin", "Léa", "6e B"}});
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*moved, 3), -1); // Petit is gone
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*moved, 1), -1); // Martin of row 1: row 1 is Bernard now
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*moved, 0), -1); // Bernard of row 2: row 2 is Martin now
}

TEST(OutputList, TickedGroupsAreMatchedByEqualityNotSubstring)
{
    auto grid = makeGrid({{"A", "", "Classe"}, {"B", "", "Classe 1"}, {"C", "", "1"}, {"D", "", ""},
                          {"E", "", "classe 1"}, {"F", "", multi({"Classe", "Classe 1"})}});
    OutputListRequest req;
    req.sort.levels[0] = level(3);
    req.choice = {{"Classe", false}, {"Classe 1", true}, {"1", false}};
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"classe 1/ E  #0", "Classe 1/ B  #0", "Classe 1/ F  #1"}));

    // nothing ticked: nothing passes, the empty value included
    for (ChoiceRow &row : req.choice)
        row.ticked = false;
    EXPECT_TRUE(build(*grid, req).isEmpty());
}

TEST(TickedValues, AValueIsSelectedWhenItEqualsATickedRowCaseAndSpacesAside)
{
    const ChoiceList choice = {{"Classe 1", true},     {" 6A ", true},     {"Classe", false},
                               {"01/02/2003", true},   {"Été", true},      {"", true},
                               {"Dupont" + QString(NB) + "Anne", true}, {"Martin" + QString(NB) + "Paul", false}};
    const TickedValues ticked(choice);
    struct Case {
        QString value;
        bool selected;
    } cases[] = {
        {"Classe 1", true},
        {"classe 1", true},          // case aside
        {"  CLASSE 1 ", true},       // surrounding spaces aside
        {"6a", true},                // the ticked row's own spaces aside too
        {"Classe", false},           // an unticked row
        {"Classe 12", false},        // holds a ticked value, but is another group
        {"1", false},                // held in a ticked value
        {"Classe  1", false},        // inner spaces count
        {"01/02/03", true},          // a date is found under its four-digit form
        {" 01/02/2003 ", true},
        {"02/01/2003", false},
        {"été", true},
        {"", true},                  // the empty entry, ticked
        {"Dupont" + QString(NB) + "Anne", true},
        {"dupont" + QString(NB) + "anne ", true},
        {"Martin" + QString(NB) + "Paul", false},
        {"Dupont Anne", false},      // a person is the name and first name joined by chr(160)
    };
    for (const Case &c : cases)
        EXPECT_EQ(ticked.Est_Selectionne(c.value), c.selected) << c.value.toStdString();

    // Nothing ticked, nothing selected; the list of ticked texts gives the same test.
    ChoiceList none = choice;
    for (ChoiceRow &r : none)
        r.ticked = false;
    EXPECT_FALSE(TickedValues(none).Est_Selectionne("Classe 1"));
    EXPECT_FALSE(TickedValues().Est_Selectionne(""));
    const TickedValues fromTexts(QStringList{"Classe 1", "01/02/2003"});
    EXPECT_TRUE(fromTexts.Est_Selectionne(" classe 1"));
    EXPECT_TRUE(fromTexts.Est_Selectionne("01/02/03"));
    EXPECT_FALSE(fromTexts.Est_Selectionne("Classe"));
}

TEST(OutputList, DatesAreFoundUnderTheirDisplayedForm)
{
    auto grid = makeGrid({{"A", "", "01/02/03"}, {"B", "", "02/02/2003"}});
    OutputListRequest req;
    req.sort.levels[0] = level(3);
    req.choice = {{"01/02/2003", true}, {"02/02/2003", false}};
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"01/02/03/ A  #0"}));
}

TEST(OutputList, ConditionsAreAskedPerValue)
{
    auto grid = makeGrid({{"A", "", multi({"X", "Y"}), "Paris"}, {"B", "", "X", "Lyon"}});
    OutputListRequest req;
    req.sort.levels[0] = level(3);
    req.choice = {{"X", true}, {"Y", true}};
    QStringList asked;
    req.conditions = [&](int row, int column, const QString &value) {
        asked << QStringLiteral("%1:%2:%3").arg(row).arg(column).arg(value);
        return grid->TextMatrix(row, 3) == "Paris" && value == "Y";
    };
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"Y/ A  #1"}));
    EXPECT_EQ(asked, QStringList({"1:2:X", "1:2:Y", "2:2:X"}));

    // listing everything skips both tests
    req.listAll = true;
    asked.clear();
    EXPECT_EQ(build(*grid, req).size(), 3);
    EXPECT_TRUE(asked.isEmpty());
}

TEST(OutputList, PersonLevelFollowsTheChoiceListAndItsTicks)
{
    auto grid = makeGrid({{"Martin", "Paul", "1"}, {"Martinez", "Anne", "2"}, {"Durand", "Luc", "3"},
                          {"Absent", "Zoé", "4"}});
    OutputListRequest req;
    req.sort.levels[0] = level(1); // "Nom"
    req.sort.levels[1] = level(3); // a data column: the person's order still comes from the list
    req.choice = {{"Martinez" + QString(NB) + "Anne", true}, {"Martin" + QString(NB) + "Paul", true},
                  {"Durand" + QString(NB) + "Luc", false}};
    // Durand is unticked; "Martin" is not selected through "Martinez"; a person missing from the
    // list is not selected either.
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"Martinez/2 Martinez Anne #0", "Martin/1 Martin Paul #0"}));

    // listing everything: a person missing from the list has no key and comes first
    req.listAll = true;
    EXPECT_EQ(summary(build(*grid, req)),
              QStringList({"Absent/4 Absent Zoé #0", "Martinez/2 Martinez Anne #0", "Martin/1 Martin Paul #0",
                           "Durand/3 Durand Luc #0"}));
}

TEST(OutputList, PersonLevelWithoutChoiceListUsesTheLevelDirections)
{
    auto grid = makeGrid({{"Blanc", "Zoé", ""}, {"Azur", "Léo", ""}, {"Blanc", "Anne", ""}});
    OutputListRequest req = allOf({level(1)});
    req.sort.levels[0].ascending = false;
    EXPECT_EQ(summary(build(*grid, req)), QStringList({"Blanc/ Blanc Anne #0", "Blanc/ Blanc Zoé #0", "Azur/ Azur Léo #0"}));
}

TEST(OutputList, BadInputGivesAMessageAndNoEntries)
{
    auto grid = makeGrid({{"A", "", "x"}});
    OrderedPersonList list;
    list.entries = QStringList({"old"});
    QString error;
    OutputListRequest req = allOf({level(3), level(30)});
    EXPECT_FALSE(TriBeforeCreate_Complexe(list, *grid, req, &error));
    EXPECT_TRUE(list.entries.isEmpty());
    EXPECT_EQ(error, QString::fromUtf8("Le niveau 2 de tri porte sur une colonne qui n'existe plus."));

    req = allOf({level(0), level(3)});
    EXPECT_FALSE(TriBeforeCreate_Complexe(list, *grid, req, &error));
    EXPECT_FALSE(error.isEmpty());

    // a cell of 10,000 characters is listed whole
    const QString huge(10000, QLatin1Char('k'));
    auto big = makeGrid({{"A", "", huge}, {"B", "", "a"}});
    req = allOf({level(3)});
    ASSERT_TRUE(TriBeforeCreate_Complexe(list, *big, req, &error));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(OrderedEntry::read(list.entries[1]).levels[0], huge);
}

TEST(OutputList, SeparatorCharactersInDataDoNotBreakTheEntries)
{
    auto grid = makeGrid({{QString::fromUtf16(u"Lee\u00A3"), "Bo", QString::fromUtf16(u"5\u00A2")}});
    OrderedPersonList list;
    ASSERT_TRUE(TriBeforeCreate_Complexe(list, *grid, allOf({level(3)})));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(OrderedEntry::read(list.entries[0]).valueIndex, 0);
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 0), 1);
    EXPECT_EQ(OrderedEntry::read(list.entries[0]).levels.size(), 4);
}

TEST(OrderedPersonListLookups, RowsAndPositions)
{
    auto grid = makeGrid({{"Durand", "Luc"}, {"Martin", "Paul"}, {"Zola", "Emile"}});
    OrderedPersonList list;
    list.entries = QStringList({OrderedEntry::write({"x"}, "Martin", "Paul", 0, 2),
                                OrderedEntry::write({"y"}, "Durand", "Luc", 0, 1),
                                OrderedEntry::write({"z"}, "Gone", "Away", 0, 4),
                                OrderedEntry::write({"w"}, "Zola", "Emile", 0)});
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 0), 2);
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 1), 1);
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 2), -1); // no longer in the grid: a miss
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 3), -1); // no row: a miss, never found by its name
    EXPECT_EQ(list.Index_Tri_vers_Ligne(*grid, 9), -1); // outside the list
    EXPECT_EQ(list.Ligne_vers_Index_Tri(*grid, 2), 0);
    EXPECT_EQ(list.Ligne_vers_Index_Tri(*grid, 1), 1);
    EXPECT_EQ(list.Ligne_vers_Index_Tri(*grid, 3), 0); // no entry
    list.resetBrowsing(*grid, 1);
    EXPECT_EQ(list.Tri_Pos_Premier, 0);
    EXPECT_EQ(list.Tri_Pos_Dernier, 3);
    EXPECT_EQ(list.Tri_Pos_Courant, 1);

    // the one-column layout and the readers
    const QString e = OrderedEntry::write({"v"}, "N", "P", 0);
    EXPECT_EQ(e, QString::fromUtf16(u"v\u00A2\u00A3N\u00A1P\u00A30"));
    EXPECT_EQ(OrderedEntry::read(e).levels, QStringList({"v", "", "", ""}));
    EXPECT_EQ(OrderedEntry::read(e).levels[0], "v");
}

// The empty row being filled in the grid is no person in any list: the page view's and card's
// one-column list, the outputs' list on a column or on the names, and the choice window's names.
// A row without names that holds something else (a photo path, a class) stays a person.
TEST(OutputList, AnEmptyRowIsNoPersonInAnyList)
{
    auto grid = makeGrid({{"Martin", "Paul", "1"}, {"", "", ""}, {"Durand", "Luc", "2"}, {"", "", "3"}});
    grid->setTextMatrix(2, 5, "#####"); // a sort key left in the hidden column does not make a person
    grid->AddItem({" ", "", "", "  ", "", "", ""});
    EXPECT_TRUE(isRowWithoutPerson(*grid, 2));
    EXPECT_TRUE(isRowWithoutPerson(*grid, 5));
    EXPECT_FALSE(isRowWithoutPerson(*grid, 4));

    QStringList one;
    int col = 0;
    ASSERT_TRUE(buildOneColumnList(*grid, col, kFilterAll, 0, &one));
    EXPECT_EQ(summary(one), QStringList({"/   #0", "Durand/ Durand Luc #0", "Martin/ Martin Paul #0"}));
    col = 2;
    ASSERT_TRUE(buildOneColumnList(*grid, col, kFilterEmpty, 0, &one));
    EXPECT_TRUE(one.isEmpty()) << one.join("|").toStdString();

    EXPECT_EQ(summary(build(*grid, allOf({level(3)}))),
              QStringList({"1/ Martin Paul #0", "2/ Durand Luc #0", "3/   #0"}));
    EXPECT_EQ(build(*grid, allOf({level(1)})).size(), 3);
    QStringList names;
    for (const SortNameRow &r : Remplit_flgSortName(*grid, allOf({level(1)}).sort))
        names << r.lead + " " + r.other;
    EXPECT_EQ(names, QStringList({" ", "Durand Luc", "Martin Paul"}));
}
