// Deleting persons and find and replace, on a board loaded into a person grid (no window).
#include "TableTestBoard.h"

#include "editing/table/FindReplace.h"
#include "editing/table/PersonDeletion.h"

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// Loaded in this order, the persons take grid rows 1 to 6. 6A is held by three of them, while 5B,
// 4C and 3D have one holder each, and only Charlie carries a photo path; the deletion tests below
// count on these facts.
QList<Person> sixPersons()
{
    return {{"Alpha", "a", "6A", "Lyon"}, {"Bravo", "b", "6A", "Paris"}, {"Charlie", "c", "5B", "Nice", "/p/c.jpg"},
            {"Delta", "d", "4C", "Nice"},  {"Echo", "e", "3D", "Lyon"},  {"Foxtrot", "f", "6A", "Brest"}};
}

} // namespace

TEST(PersonDeletion, BlockSelectedUpwardDeletesThreePersonsAndTheirOwnValues)
{
    GridBoard b(sixPersons());
    // The four classes are entered in the suggestion list of column 2 by hand, so that the
    // deletion has entries to take out of it.
    persons::Ajout_SaisieAssistee(b.board.DocXML(), 2, u("6A"));
    for (const char *v : {"5B", "4C", "3D"})
        persons::Ajout_SaisieAssistee(b.board.DocXML(), 2, u(v));
    // The selection runs from row 5 up to row 3, so the current row is the larger end. The
    // deletion has to take Charlie, Delta and Echo all the same.
    b.grid.setRow(5);
    b.grid.setRowSel(3);
    int lastValue = -1;
    table::DeletionProgress progress;
    // Only the last value given to the bar is kept.
    progress.setValue = [&](int v) { lastValue = v; };
    const table::DeletionResult r = table::Suppression_Nom(*b.pg, false, progress);

    EXPECT_EQ(r.deleted, 3);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(b.column(0), QStringList({"Alpha", "Bravo", "Foxtrot"}));
    // With rows 3, 4 and 5 gone, Foxtrot moves up from row 6 to row 3, and the current row must
    // stand on it.
    EXPECT_EQ(b.grid.Row(), 3);
    EXPECT_EQ(b.grid.TextMatrix(3, 0), "Foxtrot");
    EXPECT_EQ(lastValue, 5);
    const QDomDocument saved = b.saved();
    EXPECT_EQ(keysOf(saved), QStringList({"Alpha*a", "Bravo*b", "Foxtrot*f"}));
    // 5B, 4C and 3D were only held by deleted persons; 6A is still used.
    EXPECT_EQ(assistedListAt(saved, 2), "6A");
    // The label is compared to the character: two blanks stand before the count here, and one
    // blank in the label of the emptied board tested below.
    EXPECT_EQ(b.pg->lblNbrRow, u("Nombre de personnes enregistrées :  3"));
    // The deletion must leave the sort state at column 0, ascending.
    EXPECT_EQ(b.state.Col_Tri, 0);
    EXPECT_TRUE(b.state.Tri_Croissant);
}

TEST(PersonDeletion, TheOnlyPersonIsEmptiedAndLeavesTheBoard)
{
    // A single person makes a grid of two rows, the heading and row 1.
    GridBoard b({{"Seul", "s", "X"}});
    b.grid.setRow(1);
    b.grid.setRowSel(1);
    table::Suppression_Nom(*b.pg, false, {});
    // The row count stays at 2: row 1 is blanked, not removed, while the saved board ends with no
    // person at all.
    EXPECT_EQ(b.grid.Rows(), 2);
    EXPECT_EQ(b.grid.TextMatrix(1, 0), "");
    EXPECT_EQ(b.grid.TextMatrix(1, 2), "");
    EXPECT_EQ(b.pg->lblNbrRow, u("Nombre de personnes enregistrées : 0"));
    EXPECT_TRUE(keysOf(b.saved()).isEmpty());
}

TEST(PersonDeletion, PhotosGoToTheTrashOnlyWhenAskedAndOnlyForPersonsWithAPhoto)
{
    // The same three persons go in both passes (rows 2 to 4: Bravo, Charlie, Delta); only the
    // request to recycle differs.
    for (bool recycle : {true, false}) {
        GridBoard b(sixPersons());
        b.grid.setRow(2);
        b.grid.setRowSel(4);
        QStringList recycled;
        table::DeletionProgress progress;
        // The hook only notes the path it is given, so the made-up "/p/c.jpg" need not exist on
        // the disk.
        progress.recyclePhoto = [&](const QString &p) { recycled << p; };
        table::Suppression_Nom(*b.pg, recycle, progress);
        // Bravo and Delta have no photo, so even when recycling is asked the hook must be called
        // for Charlie's path alone, with no empty path in the list.
        EXPECT_EQ(recycled, recycle ? QStringList({"/p/c.jpg"}) : QStringList()) << recycle;
        EXPECT_EQ(keysOf(b.saved()).size(), 3);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(FindReplace, ValueReplacementCases)
{
    // The count is the number of hits replaced in the one value, which the replacing call gives
    // back through its last argument.
    struct Case {
        const char *value, *search, *replacement;
        bool matchCase;
        const char *expected;
        int count;
    };
    // In "Anna" the search for "a" finds one hit with case and two without; the capital A then
    // becomes a small "o", as the replacement is put in just as it is written.
    const Case cases[] = {
        {"Anna", "a", "o", true, "Anno", 1},
        {"Anna", "a", "o", false, "onno", 2},
        {"Clara", "a", "o", true, "Cloro", 2},
        {"banana", "a", "aa", true, "baanaanaa", 3},   // the replacement holds the searched text
        {"Lyon", "Lyon", "xLyonx", true, "xLyonx", 1},
        {"aaa", "a", "", true, "", 3},                 // every hit goes, not every other one
        {"abab", "ab", "b", true, "bb", 2},
        {"", "", "Paris", true, "Paris", 1},           // an empty search fills an empty value
        {"Lyon", "", "Paris", true, "Lyon", 0},
        {"Nice", "z", "y", true, "Nice", 0},
    };
    for (const Case &c : cases) {
        // The counter starts again from 0 for each case, so one case's hits cannot show up in the
        // next.
        int n = 0;
        EXPECT_EQ(table::replaceInValue(u(c.value), u(c.search), u(c.replacement), c.matchCase, n), u(c.expected))
            << c.value << " / " << c.search;
        EXPECT_EQ(n, c.count) << c.value << " / " << c.search;
    }
}

TEST(FindReplace, ReplacesInEveryValueOfTheCellsAndWritesTheBoard)
{
    // Matching case gives one hit in Anna and two in Clara, so 3; ignoring case adds the capital
    // A, so 4. Bob has none either way.
    for (bool matchCase : {true, false}) {
        // One cell holds two values joined by the separator. Both must be searched, and the
        // separator must come through unchanged.
        GridBoard b({{"Alpha", "a", u("Anna") + kValues + u("Clara")}, {"Bravo", "b", "Bob"}});
        table::FindReplaceRequest req;
        req.search = u("a");
        req.replacement = u("o");
        req.gridCol = 2;
        req.matchCase = matchCase;
        const table::FindReplaceResult r = table::Rechercher_Remplacer(*b.pg, req);
        EXPECT_EQ(r.count, matchCase ? 3 : 4);
        const QString expected = (matchCase ? u("Anno") : u("onno")) + kValues + u("Cloro");
        // The row is looked up by name, not taken as fixed, and the same text is then expected in
        // the saved file.
        EXPECT_EQ(b.grid.TextMatrix(b.rowOf("Alpha"), 2), expected);
        EXPECT_EQ(cellOf(b.saved(), "Alpha*a", 2), expected);
        EXPECT_EQ(r.message, matchCase ? u("La zone de recherche spécifiée a été parcourue. 3 remplacements effectués.")
                                       : u("La zone de recherche spécifiée a été parcourue. 4 remplacements effectués."));
        EXPECT_EQ(r.title, u("OMBRIX - Rechercher/Remplacer"));
    }
}

TEST(FindReplace, DirectionsVisitTheirRowsAndMoveTheBar)
{
    // All six cells of column 2 hold the same "v", so the cells that turn to "w" show exactly
    // which rows were visited.
    QList<Person> people;
    for (const char *n : {"A", "B", "C", "D", "E", "F"})
        people << Person{u(n), u("x"), u("v")};
    struct Case {
        table::Sens sens;
        int current;
        QString expected; // columns 2 of rows 1..6 after the pass, "w" where replaced
        QList<int> barValues;
        int barMin, barMax;
    };
    // The current row belongs to the pass in both directions: from row 4 downward the pass takes
    // 4, 5 and 6, from row 5 upward it takes 1 to 5. On the last row, downward, a single row is
    // left and the bar's two ends are equal. Upward passes still report their rows in ascending
    // order.
    const Case cases[] = {
        {table::Sens::Tous, 3, "wwwwww", {1, 2, 3, 4, 5, 6}, 1, 6},
        {table::Sens::VersLeBas, 4, "vvvwww", {4, 5, 6}, 4, 6},
        {table::Sens::VersLeHaut, 5, "wwwwwv", {1, 2, 3, 4, 5}, 1, 5},
        {table::Sens::VersLeBas, 6, "vvvvvw", {6}, 6, 6},
    };
    for (const Case &c : cases) {
        GridBoard b(people);
        b.grid.setRow(c.current);
        // The range and the values are caught through the hooks, so the bar is checked without any
        // window.
        QList<int> values;
        int mn = -1, mx = -1;
        table::FindReplaceHooks hooks;
        hooks.setRange = [&](int a, int z) { mn = a; mx = z; };
        hooks.setValue = [&](int v) { values << v; };
        table::FindReplaceRequest req{u("v"), u("w"), 2, c.sens, true};
        table::Rechercher_Remplacer(*b.pg, req, hooks);
        QString got;
        // One letter per row, joined in row order: "vvvwww" means that rows 4 to 6 were replaced.
        for (const QString &v : b.column(2))
            got += v;
        EXPECT_EQ(got, c.expected) << int(c.sens);
        EXPECT_EQ(values, c.barValues) << int(c.sens);
        EXPECT_EQ(mn, c.barMin);
        EXPECT_EQ(mx, c.barMax);
    }
}

TEST(FindReplace, EmptySearchFillsTheEmptyCellsAndBothEmptyIsRefused)
{
    // Person C holds two blanks, which count as an empty cell: the fill changes A and C, hence 2,
    // and leaves Lyon alone.
    GridBoard b({{"A", "a", ""}, {"B", "b", "Lyon"}, {"C", "c", "  "}});
    table::FindReplaceRequest req{QString(), QString(), 2, table::Sens::Tous, true};
    // The file's bytes are taken before the refused request, to show that refusing writes nothing.
    const QByteArray before = fileBytes(b.path);
    const table::FindReplaceResult refused = table::Rechercher_Remplacer(*b.pg, req);
    EXPECT_TRUE(refused.refused);
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_EQ(fileBytes(b.path), before);

    req.replacement = u("Paris");
    const table::FindReplaceResult r = table::Rechercher_Remplacer(*b.pg, req);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(b.column(2), QStringList({"Paris", "Lyon", "Paris"}));
    EXPECT_EQ(cellOf(b.saved(), "C*c", 2), "Paris");
}

TEST(FindReplace, AValueEmptiedByTheReplacementFollowsTheCellRebuildRule)
{
    // The two cells hold the same values in opposite order, because an emptied value is treated
    // differently at each place: emptied in front it goes with its separator, leaving "Y"; emptied
    // at the end it leaves the separator behind "Y".
    GridBoard b({{"A", "a", u("X") + kValues + u("Y")}, {"B", "b", u("Y") + kValues + u("X")}});
    table::FindReplaceRequest req{u("X"), QString(), 2, table::Sens::Tous, true};
    table::Rechercher_Remplacer(*b.pg, req);
    EXPECT_EQ(b.grid.TextMatrix(b.rowOf("A"), 2), "Y");
    EXPECT_EQ(b.grid.TextMatrix(b.rowOf("B"), 2), u("Y") + kValues);
}

TEST(FindReplace, TheListLosesValuesNoLongerHeldAndKeepsValuesHeldInMultiValueCells)
{
    // Nice and Brest are held only inside B's two-value cell, so they stay in the list only if
    // cells are split into their values before the list is checked.
    GridBoard b({{"A", "a", "Lyon"}, {"B", "b", u("Nice") + kValues + u("Brest")}, {"C", "c", "Lyon"}});
    QDomDocument &doc = b.board.DocXML();
    for (const char *v : {"Lyon", "Nice", "Brest"})
        persons::Ajout_SaisieAssistee(doc, 2, u(v));
    table::FindReplaceRequest req{u("Lyon"), u("Lille"), 2, table::Sens::Tous, true};
    table::Rechercher_Remplacer(*b.pg, req);
    const QDomDocument saved = b.saved();
    // Lyon has no holder left and goes, Lille comes in, and the list reads in alphabetical order
    // although Lyon, Nice and Brest were entered in another one.
    EXPECT_EQ(assistedListAt(saved, 2), u("Brest") + kAssistedList + u("Lille") + kAssistedList + u("Nice"));
    EXPECT_EQ(cellOf(saved, "A*a", 2), "Lille");
}
