// The sort dialog window, driven offscreen through its controls.
#include "SortTestBoard.h"

#include "editing/forms/FrmTrier.h"
#include "sort/OrderedPersonList.h"
#include "sort/ValueOrderStore.h"
#include "platform/boxes/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace sorttest;

namespace {

// Each test gets its own board, grid and dialog. The order of the fields matters: saves and doc
// stand before the store whose constructor and callback use them, and dlg stands last, so it is
// destroyed before the grid, state, hooks, store and list it was built on. The three persons are
// out of order in every column and none has class C.
class FrmTrierTest : public ::testing::Test {
protected:
    FrmTrierTest()
        : doc(boardDocument()), store(doc, [this](QString *) { ++saves; return true; }),
          grid(makeGrid({{"Zed", "z", "B", "Lyon"}, {"Abel", "a", "D", "Paris"}, {"Marc", "m", "A", "Lyon"}}))
    {
        // Set before the dialog is built, because the tests expect the column list to be filled as
        // soon as it exists.
        hooks.columnNames = [] { return columnNames(); };
        dlg = std::make_unique<FrmTrier>(*grid, state, hooks, store, list);
    }

    QDomDocument doc;
    int saves = 0;
    DocumentValueOrderStore store;
    std::unique_ptr<FlexGridModel> grid;
    GridSortState state;
    PersonGridHooks hooks;
    OrderedPersonList list;
    MsgBoxResponder boxes;
    std::unique_ptr<FrmTrier> dlg;
};

} // namespace

TEST_F(FrmTrierTest, OpensWithLevelOneOnlyAndNoColumn)
{
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Trier les données"));
    // Six column names after one leading entry, so entry n stands for name n - 1: entry 3 is
    // "Classe", grid column 2.
    EXPECT_EQ(dlg->cboTri(0)->count(), 7);
    EXPECT_EQ(dlg->cboTri(0)->itemText(3), "Classe");
    EXPECT_EQ(dlg->cboTri(0)->currentIndex(), 0);
    EXPECT_FALSE(dlg->fraTri(1)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->fraTri(0)->isVisibleTo(dlg.get()));
    EXPECT_FALSE(dlg->optTri(0)->isEnabled());
    EXPECT_TRUE(dlg->optTri(0)->isChecked());
    EXPECT_EQ(dlg->fraTri(1)->title(), "Niveau 2 de tri  ");
    // The window ends a margin after the frame shown (twice the left one), at least as wide as
    // designed; the two direction buttons stand side by side, whole, within their frame.
    EXPECT_GE(dlg->width(), (120 + 2655 + 240) / 15);
    // QRect::right() is the last pixel inside the frame, hence the - 1 on the width. Three pixels
    // of rounding are allowed.
    EXPECT_NEAR(dlg->width() - 1 - dlg->fraTri(0)->geometry().right(), 2 * dlg->fraTri(0)->x(), 3);
    // Level L owns buttons 2L and 2L + 1, so the four levels cover buttons 0 to 7.
    for (int L = 0; L < 4; ++L) {
        const QRect up = dlg->optTri(2 * L)->geometry(), down = dlg->optTri(2 * L + 1)->geometry();
        EXPECT_LT(up.right(), down.left());
        EXPECT_LE(down.right(), dlg->fraTri(L)->contentsRect().right());
        EXPECT_GE(up.width(), dlg->optTri(2 * L)->sizeHint().width());
        EXPECT_GE(down.width(), dlg->optTri(2 * L + 1)->sizeHint().width());
    }
    EXPECT_EQ(state.Col_Tri, -1);
}

TEST_F(FrmTrierTest, ColumnChoiceSortsTheGridAndShowsTheValueOrder)
{
    // A combo box emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit dlg->cboTri(0)->activated(3);
    EXPECT_EQ(column(*grid, 2), QStringList({"A", "B", "D"}));
    EXPECT_TRUE(dlg->fraTri(1)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->flgTri(0)->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->cmdOrder(0)->isVisibleTo(dlg.get()));
    ASSERT_EQ(dlg->flgTri(0)->rowCount(), 4);
    // Ranks count from 1, so row 2 shows "3". C is listed although no person has it.
    EXPECT_EQ(dlg->flgTri(0)->item(2, 0)->text(), "3");
    EXPECT_EQ(dlg->flgTri(0)->item(2, 1)->text(), "C");
    EXPECT_NEAR(dlg->width() - 1 - dlg->fraTri(1)->geometry().right(), 2 * dlg->fraTri(0)->x(), 3);

    // descending: the grid is re-sorted, the value-order grid keeps its rows
    dlg->optTri(1)->click();
    EXPECT_EQ(column(*grid, 2), QStringList({"D", "B", "A"}));
    // The sort mark is written into the title text in row 0.
    EXPECT_EQ(grid->TextMatrix(0, 2), "v Classe");
    EXPECT_EQ(dlg->flgTri(0)->item(0, 1)->text(), "A");
}

TEST_F(FrmTrierTest, ValueEditorMovesAValue)
{
    emit dlg->cboTri(0)->activated(3);
    emit dlg->flgTri(0)->cellClicked(0, 1); // row 1 of the value-order grid
    QComboBox *editor = dlg->cboTriHierar(0);
    EXPECT_TRUE(editor->isVisibleTo(dlg.get()));
    EXPECT_EQ(editor->currentText(), "A");
    editor->setCurrentIndex(editor->findText("D"));
    emit editor->activated(editor->currentIndex());
    EXPECT_FALSE(editor->isVisibleTo(dlg.get()));
    // The value is inserted, not swapped: D goes to the top and A, B, C each move down one. A swap
    // would have given D, B, C, A.
    EXPECT_EQ(dlg->flgTri(0)->item(0, 1)->text(), "D");
    EXPECT_EQ(hierarValue(doc, 2), "D" + S + "A" + S + "B" + S + "C");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(column(*grid, 2), QStringList({"D", "A", "B"}));

    // a click on a rank hides the editor
    emit dlg->flgTri(0)->cellClicked(1, 1);
    EXPECT_TRUE(editor->isVisibleTo(dlg.get()));
    emit dlg->flgTri(0)->cellClicked(1, 0);
    EXPECT_FALSE(editor->isVisibleTo(dlg.get()));
}

TEST_F(FrmTrierTest, NameColumnHasNoValueOrderAndOrderButtonSorts)
{
    emit dlg->cboTri(0)->activated(1);
    EXPECT_FALSE(dlg->flgTri(0)->isVisibleTo(dlg.get()));
    EXPECT_EQ(persons(*grid), QStringList({"Abel a", "Marc m", "Zed z"}));

    // Written straight into the document, out of alphabetical order, before the column is chosen,
    // so that the button has something to sort.
    doc.elementsByTagName("HIERARCol").at(2).toElement().setAttribute("HIERARValue", "b" + S + "a");
    emit dlg->cboTri(0)->activated(3);
    dlg->cmdOrder(0)->click();
    EXPECT_EQ(dlg->flgTri(0)->item(0, 1)->text(), "a");
    EXPECT_EQ(hierarValue(doc, 2), "a" + S + "b");
}

TEST_F(FrmTrierTest, F1FromAnyControlAsksForTheHelpTopic)
{
    QList<int> topics;
    QObject::connect(dlg.get(), &FrmTrier::helpRequested, [&](int t) { topics << t; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once and leaves the event with the caller, so one event on the stack
    // serves twice. The second target belongs to level 3, which has not been opened.
    QApplication::sendEvent(dlg->cboTri(0), &f1);
    QApplication::sendEvent(dlg->flgTri(2), &f1);
    EXPECT_EQ(topics, QList<int>({2100, 2100}));
}

TEST_F(FrmTrierTest, ClosingPutsTheGridBackOnRowOne)
{
    emit dlg->cboTri(0)->activated(4);
    grid->setRow(3);
    // exec() blocks, so the close is queued first and runs inside the dialog's own loop.
    QTimer::singleShot(0, dlg.get(), [this] { dlg->close(); });
    dlg->exec();
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    // Entry 4 is "Ville", which is grid column 3.
    EXPECT_EQ(list.Fiche_Colonne_Tri, 3);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}
