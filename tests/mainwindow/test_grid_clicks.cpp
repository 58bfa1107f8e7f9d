// Clicks and arrow keys around the empty row that "Ajouter une personne" adds: the click lands on the
// row that was under the mouse when it was pressed, the empty row stays while it is current and goes
// once the user leaves it for another row.
#include "WindowFixture.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const QList<QStringList> kClass = {{u("Arnaud"), u("Léa")},   {u("Bernard"), u("Hugo")}, {u("Dupont"), u("Marie")},
                                   {u("Lemaître"), u("Jérôme")}, {u("Petit"), u("Zoé")}};

class GridClickTest : public WindowTest {
public:
    // Selects `name` with the mouse, then adds a person below it with "Ajouter une personne".
    int addBelow(const QString &name)
    {
        clickCell(rowOf(name), 0);
        const int rows = grid().Rows();
        trigger("Mnu_Add");
        QApplication::processEvents();
        EXPECT_EQ(grid().Rows(), rows + 1);
        const int added = rowOf(name) + 1;
        EXPECT_EQ(grid().Row(), added);
        EXPECT_TRUE(grid().TextMatrix(added, 0).isEmpty());
        return added;
    }
    // Types a name on the grid's current cell with real keys and commits it with Enter.
    void typeName(const QString &text)
    {
        typeKeys(view(), text.left(1));
        QApplication::processEvents();
        ASSERT_TRUE(editor()->isVisible());
        typeKeys(editor(), text.mid(1));
        key(editor(), Qt::Key_Return);
    }
    QStringList names()
    {
        QStringList n;
        for (int r = 1; r < grid().Rows(); ++r)
            n << grid().TextMatrix(r, 0) + QLatin1Char('/') + grid().TextMatrix(r, 1);
        return n;
    }
};

} // namespace

TEST_F(GridClickTest, AClickOnTheNewEmptyRowFillsItAndRenamesNobody)
{
    startWith(kClass);
    const int added = addBelow(u("Dupont"));
    // The mouse pressed on the new row itself: it stays, current, and takes the typed name.
    clickCell(added, 0);
    EXPECT_EQ(grid().Rows(), kClass.size() + 2);
    EXPECT_EQ(grid().Row(), added);
    EXPECT_TRUE(grid().TextMatrix(added, 0).isEmpty());
    typeName(u("Müller"));
    EXPECT_NE(rowOf(u("Müller")), -1);
    EXPECT_NE(rowOf(u("Lemaître")), -1);
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Lemaître")), 1), u("Jérôme"));
    // The board file: Lemaître/Jérôme untouched, the new person written with her name.
    EXPECT_EQ(personCell(boardPath, u("Lemaître*Jérôme"), 0), u("Lemaître"));
    EXPECT_TRUE(boardKeys(boardPath).contains(u("Müller*")));
    EXPECT_EQ(boardKeys(boardPath).size(), kClass.size() + 1);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// Leaving the empty row with the mouse for another row: the empty row goes, and the click stays on
// the person that was under the mouse, whether that person stood above or below the empty row, in
// a name column or a free one.
TEST_F(GridClickTest, LeavingTheEmptyRowWithTheMouseLandsOnThePersonPressed)
{
    struct Case {
        const char *target;
        int col;
    };
    const Case cases[] = {{"Lemaître", 0}, {"Petit", 1}, {"Lemaître", 2}, {"Bernard", 0}, {"Arnaud", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        window.reset();
        cleanHome();
        startWith(kClass);
        addBelow(u("Dupont"));
        const QString target = u(c.target);
        clickCell(rowOf(target), c.col);
        EXPECT_EQ(grid().Rows(), kClass.size() + 1); // the empty row has gone
        EXPECT_EQ(grid().Row(), rowOf(target));
        EXPECT_EQ(grid().Col(), c.col);
        EXPECT_EQ(window->persons().editState().Ligne_Editee, rowOf(target));
        // Typing now goes to the person clicked.
        key(view(), Qt::Key_F2);
        ASSERT_TRUE(editor()->isVisible());
        EXPECT_EQ(editor()->text(), grid().TextMatrix(rowOf(target), c.col));
        key(editor(), Qt::Key_Escape);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// The keyboard: Down or Up from the new empty row removes it and lands on the person reached; Down
// on an empty last row keeps it; a second "Ajouter une personne" keeps the row being filled.
TEST_F(GridClickTest, ArrowKeysAwayFromTheEmptyRowRemoveItAndLandOnTheNeighbour)
{
    startWith(kClass);
    const QStringList before = names();

    addBelow(u("Dupont"));
    key(view(), Qt::Key_Down);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Lemaître"));

    addBelow(u("Dupont"));
    key(view(), Qt::Key_Up);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Dupont"));

    // A second "Ajouter une personne" on the row being filled adds nothing and keeps it current.
    const int added = addBelow(u("Dupont"));
    trigger("Mnu_Add");
    QApplication::processEvents();
    EXPECT_EQ(grid().Rows(), kClass.size() + 2);
    EXPECT_EQ(grid().Row(), added);
    EXPECT_TRUE(grid().TextMatrix(added, 0).isEmpty());
    EXPECT_EQ(grid().TextMatrix(added + 1, 0), u("Lemaître"));
    // Typed through the keyboard alone, the new person takes the empty row.
    typeName(u("Müller"));
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Lemaître")), 1), u("Jérôme"));
    EXPECT_NE(rowOf(u("Müller")), -1);
    EXPECT_EQ(grid().Rows(), kClass.size() + 2);

    // Below the last person: Down on the empty last row keeps it; Up leaves and removes it.
    addBelow(u("Petit"));
    const int rows = grid().Rows();
    key(view(), Qt::Key_Down);
    EXPECT_EQ(grid().Rows(), rows);
    EXPECT_EQ(grid().Row(), rows - 1);
    key(view(), Qt::Key_Up);
    EXPECT_EQ(grid().Rows(), rows - 1);
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Petit"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("|")).toStdString();
}

// A title click leaves the empty row: it goes, and the sort runs over the persons only.
TEST_F(GridClickTest, ATitleClickRemovesTheEmptyRowBeforeSorting)
{
    startWith(kClass);
    addBelow(u("Dupont"));
    clickCell(0, 0);
    EXPECT_EQ(grid().Rows(), kClass.size() + 1);
    for (int r = 1; r < grid().Rows(); ++r)
        EXPECT_FALSE(grid().TextMatrix(r, 0).isEmpty()) << r;
}

// A double click on a person below the empty row edits that person: the empty row goes at the first
// click and the second, at the same place on the screen, leaves the current row alone.
TEST_F(GridClickTest, ADoubleClickBelowTheEmptyRowEditsThePersonPressed)
{
    startWith(kClass);
    addBelow(u("Dupont"));
    const QPoint at = view()->cellRect(rowOf(u("Lemaître")), 1, view()->viewport()).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->text(), u("Jérôme"));
    EXPECT_EQ(grid().Row(), rowOf(u("Lemaître")));
    EXPECT_EQ(grid().Rows(), kClass.size() + 1);
    key(editor(), Qt::Key_Escape);
}
