// The sort dialog's behaviour on a small board: levels, directions and value orders.
#include "SortTestBoard.h"
#include "SortTestGrid.h"

#include "sort/OrderedPersonList.h"
#include "sort/SortDialogModel.h"
#include "sort/SortKeys.h"
#include "sort/ValueOrderStore.h"
#include "platform/boxes/MsgBox.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace sorttest;

namespace {

using sorttest::S;
using sorttest::boardDocument;
using sorttest::hierarValue;

// Each test gets its own board document, four-row grid and model. Column choices are list indexes
// whose entry 0 is blank, so list index 3 (Classe) is grid column 2 and list index 4 (Ville) is
// grid column 3.
class SortDialogModelTest : public ::testing::Test {
protected:
    // Initialisers run in declaration order, so doc exists before the store that refers to it. The
    // save callback captures this and reads failSave when it is called, so a test can make saving
    // fail after construction.
    SortDialogModelTest()
        : doc(boardDocument()),
          store(doc, [this](QString *error) {
              ++saves;
              if (failSave && error)
                  *error = "disque plein";
              return !failSave;
          }),
          grid(makeGrid({{"Zed", "z", "B", "Lyon"}, {"Abel", "a", "D", "Paris"}, {"Marc", "m", "A", "Lyon"},
                         {"Bob", "b", "B", "Paris"}}))
    {
        // The header starts with the ascending mark, as if an earlier sort on Nom had left it,
        // which gives the opening test something to remove.
        grid->setTextMatrix(0, 0, "^ Nom");
        hooks.columnNames = [] { return columnNames(); };
        hooks.Couleur_Lignes = [this] { ++recolours; };
        // Built last, once the hooks it is given are filled in.
        model = std::make_unique<SortDialogModel>(*grid, state, hooks, store, list);
    }

    QDomDocument doc;
    int saves = 0;
    bool failSave = false;
    DocumentValueOrderStore store;
    std::unique_ptr<FlexGridModel> grid;
    GridSortState state;
    PersonGridHooks hooks;
    OrderedPersonList list;
    int recolours = 0;
    // Declared after the grid, state, hooks, store and list, so it is destroyed before them. Being
    // a pointer, it can also be replaced by a test that needs another hook.
    std::unique_ptr<SortDialogModel> model;
    MsgBoxResponder boxes;
};

} // namespace

// Rows must keep their insertion order both on opening and on closing without a choice; -1 stands
// for no sort column. The first frame starts at 120 twips and each further visible one adds 2820,
// hence 2940 with two frames and 8580 with four.
TEST_F(SortDialogModelTest, OpeningRemovesTheMarkWithoutSorting)
{
    model->load();
    EXPECT_EQ(model->columnEntries(), QStringList({"", "Nom", "Prénom", "Classe", "Ville", "Photo", "Date"}));
    EXPECT_EQ(state.Col_Tri, -1);
    EXPECT_TRUE(state.Tri_Croissant);
    EXPECT_EQ(grid->TextMatrix(0, 0), "Nom");
    EXPECT_EQ(persons(*grid), QStringList({"Zed z", "Abel a", "Marc m", "Bob b"}));
    EXPECT_TRUE(model->level(0).frameVisible);
    EXPECT_FALSE(model->level(1).frameVisible);
    EXPECT_FALSE(model->level(0).directionEnabled);
    EXPECT_EQ(model->windowWidthTwips(), 120 + 2655 + 240);
    model->close();
    EXPECT_EQ(persons(*grid), QStringList({"Zed z", "Abel a", "Marc m", "Bob b"}));
    EXPECT_EQ(list.Fiche_Colonne_Tri, -1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// A frame appears once the level before it has a column. Classe alone gives A, B, B, D; adding Nom
// settles the tie between the two B rows, so Bob comes before Zed.
TEST_F(SortDialogModelTest, ChoosingLevelsShowsTheNextFrameAndSorts)
{
    model->load();
    model->chooseColumn(0, 3); // Classe: value order A, B, C, D
    EXPECT_EQ(column(*grid, 2), QStringList({"A", "B", "B", "D"}));
    EXPECT_EQ(grid->TextMatrix(0, 2), "^ Classe");
    EXPECT_EQ(state.Col_Tri, 2);
    EXPECT_TRUE(model->level(0).directionEnabled);
    EXPECT_TRUE(model->level(0).orderVisible);
    EXPECT_EQ(model->level(0).rows, QStringList({"A", "B", "C", "D"}));
    EXPECT_TRUE(model->level(1).frameVisible);
    EXPECT_EQ(model->windowWidthTwips(), 2940 + 2655 + 240);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_GT(recolours, 0);

    model->chooseColumn(1, 1); // Nom: no value order
    EXPECT_FALSE(model->level(1).orderVisible);
    EXPECT_TRUE(model->level(2).frameVisible);
    model->chooseColumn(2, 2);
    model->chooseColumn(3, 6);
    EXPECT_EQ(model->windowWidthTwips(), 8580 + 2655 + 240);
    EXPECT_EQ(persons(*grid), QStringList({"Marc m", "Bob b", "Zed z", "Abel a"}));

    // the browsing list follows the sort
    EXPECT_EQ(list.count(), 4);
    // Positions in the browsing list count from 0, so the last of four persons is 3.
    EXPECT_EQ(list.Tri_Pos_Dernier, 3);
    EXPECT_EQ(list.Tri_Pos_Courant, 0);
}

// A level cannot stay set behind an empty one. Abel and Bob both live in Paris: with Classe as
// second level Bob (B) would precede Abel (D), so finding Abel first proves the rows were sorted
// again without it.
TEST_F(SortDialogModelTest, ClearingALevelClearsTheFollowingOnes)
{
    model->load();
    model->chooseColumn(0, 4); // Ville
    model->chooseColumn(1, 3); // Classe
    model->chooseColumn(2, 1);
    model->chooseColumn(1, 0);
    EXPECT_EQ(model->level(2).listIndex, 0);
    EXPECT_FALSE(model->level(2).frameVisible);
    EXPECT_FALSE(model->level(3).frameVisible);
    EXPECT_FALSE(model->level(1).directionEnabled);
    EXPECT_EQ(model->windowWidthTwips(), 2940 + 2655 + 240);
    // sorted on Ville only (its assisted-input order Paris, Lyon), ties by name
    EXPECT_EQ(persons(*grid), QStringList({"Abel a", "Bob b", "Marc m", "Zed z"}));

    // Clearing level one removes the header mark but leaves the rows where the last sort put them.
    model->chooseColumn(0, 0);
    EXPECT_EQ(state.Col_Tri, -1);
    EXPECT_EQ(grid->TextMatrix(0, 3), "Ville");
    EXPECT_FALSE(model->level(1).frameVisible);
    EXPECT_EQ(persons(*grid), QStringList({"Abel a", "Bob b", "Marc m", "Zed z"}));
}

// With no order stored for Ville, choosing the column writes the assisted-input list into the
// document in memory. The editor's items come in a different order from the rows, so an index in
// one is not valid in the other.
TEST_F(SortDialogModelTest, AssistedInputListBecomesTheValueOrder)
{
    model->load();
    EXPECT_EQ(hierarValue(doc, 3), QString());
    model->chooseColumn(0, 4);
    EXPECT_EQ(hierarValue(doc, 3), "Paris" + S + "Lyon");
    EXPECT_EQ(model->level(0).rows, QStringList({"Paris", "Lyon"}));
    EXPECT_EQ(model->level(0).editorItems, QStringList({"Lyon", "Paris"}));
    EXPECT_EQ(saves, 0); // not saved here
}

// Paris precedes Lyon and first names descend, giving b, a, then z, m. After the switch to Classe
// the two B rows stand as Bob, Zed; the later direction click brings level two back in and turns
// them into Zed, Bob.
TEST_F(SortDialogModelTest, ChangingLevelOneSortsOnItAloneUntilTheNextDirectionClick)
{
    model->load();
    model->chooseColumn(0, 4);  // Ville
    model->chooseColumn(1, 2);  // Prénom
    model->chooseDirection(1, false);
    EXPECT_EQ(persons(*grid), QStringList({"Bob b", "Abel a", "Zed z", "Marc m"}));
    model->chooseColumn(0, 3);  // Classe: level 2 is not applied by this change
    EXPECT_EQ(persons(*grid), QStringList({"Marc m", "Bob b", "Zed z", "Abel a"}));
    model->chooseDirection(2, true); // disabled: level 3 has no column
    EXPECT_EQ(persons(*grid), QStringList({"Marc m", "Bob b", "Zed z", "Abel a"}));
    model->chooseDirection(1, false); // applies every level
    EXPECT_EQ(persons(*grid), QStringList({"Marc m", "Zed z", "Bob b", "Abel a"}));
    EXPECT_EQ(grid->TextMatrix(0, 2), "^ Classe");
    // Only the mark and the state are checked for this click. The browsing list below still runs
    // through Classe as A, B, B, D although the level is now descending.
    model->chooseDirection(0, false);
    EXPECT_EQ(grid->TextMatrix(0, 2), "v Classe");
    EXPECT_FALSE(state.Tri_Croissant);
    EXPECT_EQ(state.Col_Tri_Precedent, -1);
    // the ordered list is rebuilt with every level; it reads no direction button, so the first names
    // (which have no value order) come ascending there
    QStringList listed;
    for (const QString &e : list.entries)
        listed << OrderedEntry::read(e).key;
    const QString sep = QString(QChar(kNameSeparator));
    EXPECT_EQ(listed, QStringList({"Marc" + sep + "m", "Bob" + sep + "b", "Zed" + sep + "z", "Abel" + sep + "a"}));
}

// Value rows count from 1, row 0 being the header. The chosen value is taken out of its place and
// inserted at the clicked row: C picked on row 1 turns A, B, C, D into C, A, B, D, and A picked on
// row 4 then gives C, B, D, A.
TEST_F(SortDialogModelTest, MovingAValueStoresAndSavesTheOrder)
{
    model->load();
    model->chooseColumn(0, 3);
    EXPECT_EQ(model->clickValueCell(0, 1, 1), "A");
    EXPECT_TRUE(model->editorVisible(0));
    model->commitValueMove(0, "C");
    EXPECT_FALSE(model->editorVisible(0));
    EXPECT_EQ(model->level(0).rows, QStringList({"C", "A", "B", "D"}));
    EXPECT_EQ(hierarValue(doc, 2), "C" + S + "A" + S + "B" + S + "D");
    EXPECT_EQ(saves, 1);
    model->clickValueCell(0, 4, 1);
    model->commitValueMove(0, "A");
    EXPECT_EQ(model->level(0).rows, QStringList({"C", "B", "D", "A"}));
    EXPECT_EQ(column(*grid, 2), QStringList({"B", "B", "D", "A"}));

    // a click elsewhere hides the editor and moves nothing
    EXPECT_TRUE(model->clickValueCell(0, 0, 1).isNull());
    EXPECT_FALSE(model->editorVisible(0));
}

// The stored order is shared, but each level shows it in its own direction. Moving D to the top of
// level one stores D, A, B, C, so the descending level two must be refilled as C, B, A, D.
TEST_F(SortDialogModelTest, OtherLevelsOnTheSameColumnShareTheOrder)
{
    model->load();
    model->chooseColumn(0, 3);
    model->chooseColumn(1, 3);
    model->chooseDirection(1, false);
    model->chooseColumn(1, 3); // refilled in its own direction
    EXPECT_EQ(model->level(1).rows, QStringList({"D", "C", "B", "A"}));
    model->clickValueCell(0, 1, 1);
    model->commitValueMove(0, "D");
    EXPECT_EQ(model->level(0).rows, QStringList({"D", "A", "B", "C"}));
    EXPECT_EQ(model->level(1).rows, QStringList({"C", "B", "A", "D"}));
}

TEST_F(SortDialogModelTest, AlphabeticalOrderOnADescendingLevel)
{
    hierarValue(doc, 2);
    // QDomElement is a handle on a shared node, so setting the attribute on this temporary changes
    // the document itself.
    doc.elementsByTagName("HIERARCol").at(2).toElement().setAttribute("HIERARValue", "b" + S + "C" + S + "a");
    model->load();
    model->chooseColumn(0, 3);
    model->chooseDirection(0, false);
    // Rows are refilled in the level's current direction while the document keeps the ascending
    // form. Case does not put capitals first: b stays before C.
    model->alphabeticalOrder(0);
    EXPECT_EQ(model->level(0).rows, QStringList({"C", "b", "a"}));
    EXPECT_EQ(hierarValue(doc, 2), "a" + S + "b" + S + "C");
    EXPECT_EQ(saves, 1);
}

// Whether rows are reversed before being stored depends on the direction they were filled in, not
// on the current button. Reversing here would store C, B, D, A instead of the order the user sees.
TEST_F(SortDialogModelTest, DirectionChangeThenMoveKeepsTheStoredOrderTheRightWayUp)
{
    model->load();
    model->chooseColumn(0, 3);          // rows A, B, C, D filled ascending
    model->chooseDirection(0, false);   // rows are not refilled
    EXPECT_EQ(model->level(0).rows, QStringList({"A", "B", "C", "D"}));
    model->clickValueCell(0, 2, 1);
    model->commitValueMove(0, "D");     // A, D, B, C
    EXPECT_EQ(hierarValue(doc, 2), "A" + S + "D" + S + "B" + S + "C");
}

TEST_F(SortDialogModelTest, FailedSaveIsReported)
{
    failSave = true;
    model->load();
    model->chooseColumn(0, 3);
    model->clickValueCell(0, 1, 1);
    model->commitValueMove(0, "B");
    // ASSERT rather than EXPECT, because the next lines index the first box and must not run on an
    // empty list.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains("disque plein"));
    EXPECT_EQ(boxes.boxes()[0].style, vbCritical);
}

TEST_F(SortDialogModelTest, ClosingPutsTheCurrentCellBackAndKeepsTheSortColumn)
{
    int previews = 0;
    hooks.Affiche_Personne_Sel = [&] { ++previews; };
    // The model is created again so that it is constructed with the preview hook already set.
    model = std::make_unique<SortDialogModel>(*grid, state, hooks, store, list);
    model->load();
    model->chooseColumn(0, 4);
    grid->setRow(3);
    grid->setCol(2);
    // Reset so that only calls made by close() are counted, whatever loading, sorting and moving
    // the cell triggered.
    previews = 0;
    model->close();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(previews, 1);
    // The list keeps the grid column (3), not the list index (4) that was chosen.
    EXPECT_EQ(list.Fiche_Colonne_Tri, 3);
}
