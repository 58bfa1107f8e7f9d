// The in-cell editor routines that the dialogs' grids use, on a table view and on a FlexGridView.
#include "NumberedGrid.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/widgets/FlexGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::TextInFlexGrid;

namespace {
// Reads the literal as UTF-8, which keeps accented letters such as the é of "Prénom".
QString u(const char *s) { return QString::fromUtf8(s); }

// A form with a 4 x 3 grid (one fixed row, one fixed column) and both kinds of editor.
struct Form {
    // Parent of the view and of both editors: its destruction deletes them, so no test deletes a
    // widget itself.
    QWidget form;
    FlexGridModel grid;
    QTableView *view;
    QLineEdit *txtEdit;
    QComboBox *cboGrid;
    Form()
    {
        // Each cell's text tells its place, row 2 column 1 holding "r2c1", so a test can see both
        // where a copy landed and which cells were left as they were.
        test::fillNumberedGrid(grid, 4, 3, 1, 1, QStringLiteral("r%1c%2"));
        view = new QTableView(&form);
        view->setModel(&grid);
        view->setGeometry(0, 0, 400, 200);
        txtEdit = new QLineEdit(&form);
        txtEdit->setObjectName(u("txtEdit"));
        txtEdit->hide();
        cboGrid = new QComboBox(&form);
        cboGrid->setObjectName(u("cboGrid"));
        cboGrid->addItems({u("(aucune)"), u("Nom"), u("Prénom")});
        cboGrid->hide();
        form.resize(420, 220);
        form.show();
        // Lets the showing of the form be handled before a test asks where a cell lies.
        QApplication::processEvents();
    }
};
} // namespace

// A space (32) as the typed key asks for the cell's own text, without the blanks around it: "
// Dupont  " gives "Dupont", with the caret after its sixth and last letter.
TEST(TextInFlexGrid, TextBoxTakesTheCellTextTrimmedOrItsBlanks)
{
    Form f;
    f.grid.setRow(2);
    f.grid.setCol(1);
    f.grid.setText(u("  Dupont  "));
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
    EXPECT_TRUE(f.txtEdit->isVisible());
    EXPECT_EQ(f.txtEdit->text(), u("Dupont"));
    EXPECT_EQ(f.txtEdit->cursorPosition(), 6);
    EXPECT_EQ(f.txtEdit->palette().color(QPalette::Text), QColor(255, 0, 0));
    // 300 twips (20 pixels) narrower than the cell, its own height kept.
    const QRect cell = f.view->visualRect(f.grid.index(2, 1));
    EXPECT_EQ(f.txtEdit->width(), cell.width() - 20);
    // visualRect answers in the viewport's coordinates while the editor is placed in the form's,
    // so the corner has to be mapped before the two are compared.
    EXPECT_EQ(f.txtEdit->pos(), f.view->viewport()->mapTo(&f.form, cell.topLeft()));

    // A cell of blanks alone keeps its three spaces; trimmed like a name, it would come out empty.
    f.grid.setText(u("   "));
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
    EXPECT_EQ(f.txtEdit->text(), u("   "));
}

// Another character than the space replaces the cell's text: 'k' leaves "k" in the box, not
// "r1c2", with the caret after it, ready for the next letter.
TEST(TextInFlexGrid, TypedCharacterAndComboBox)
{
    Form f;
    f.grid.setRow(1);
    f.grid.setCol(2);
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 'k');
    EXPECT_EQ(f.txtEdit->text(), u("k"));
    EXPECT_EQ(f.txtEdit->cursorPosition(), 1);
    // Moved off the first entry beforehand, so that the index 0 found below can only come from the
    // call.
    f.cboGrid->setCurrentIndex(2);
    Place_Editeur_Cellule(f.view, f.grid, f.cboGrid, 32);
    EXPECT_EQ(f.cboGrid->currentIndex(), 0); // the first entry, whatever the cell holds
    EXPECT_TRUE(f.cboGrid->isVisible());
}

// Enter and Escape both hide the editor and return true, the key being dealt with; only Enter
// writes to the cell. Any other outcome shows in the last lines: after Escape the cell still holds
// what Enter had put there, and a plain letter returns false.
TEST(TextInFlexGrid, EnterCopiesEscCopiesNothing)
{
    Form f;
    f.grid.setRow(2);
    f.grid.setCol(1);
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
    f.txtEdit->setText(u("nouveau"));
    EXPECT_TRUE(Grid_Editeur_KeyDown(f.view, f.grid, f.txtEdit, vkReturn, 0));
    EXPECT_FALSE(f.txtEdit->isVisible());
    EXPECT_EQ(f.grid.TextMatrix(2, 1), u("nouveau"));
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
    f.txtEdit->setText(u("abandon"));
    EXPECT_TRUE(Grid_Editeur_KeyDown(f.view, f.grid, f.txtEdit, vkEscape, 0));
    EXPECT_FALSE(f.txtEdit->isVisible());
    EXPECT_EQ(f.grid.TextMatrix(2, 1), u("nouveau"));
    EXPECT_FALSE(Grid_Editeur_KeyDown(f.view, f.grid, f.txtEdit, 'A', 0));
}

TEST(TextInFlexGrid, ArrowsCopyThenMoveWithinTheGridOnly)
{
    struct Case {
        int row, col, key;
        int caret; // -1: at the end
        // The expected answer of Grid_Editeur_KeyDown, and with it whether the editor is hidden
        // and its text copied.
        bool ends;
        int rowAfter, colAfter;
    } cases[] = {
        {1, 1, vkUp, -1, true, 1, 1},     // first data row: no move
        {2, 1, vkUp, -1, true, 1, 1},
        {3, 1, vkDown, -1, true, 3, 1},   // last row: no move
        {1, 1, vkDown, -1, true, 2, 1},
        {2, 1, vkLeft, 0, true, 2, 1},    // first non-fixed column: no move
        {2, 2, vkLeft, 0, true, 2, 1},
        {2, 2, vkRight, -1, true, 2, 2},  // last column: no move
        {2, 1, vkRight, -1, true, 2, 2},
        {2, 2, vkLeft, 2, false, 2, 2},   // caret inside the text: only the caret moves
        {2, 1, vkRight, 2, false, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " key " << c.key);
        // A new form for each case: the cells have their first texts again and no move carries
        // over.
        Form f;
        f.grid.setRow(c.row);
        f.grid.setCol(c.col);
        Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
        f.txtEdit->setText(u("texte"));
        // "texte" has five letters, so -1 becomes 5, the end. Left leaves the cell from 0 and
        // Right from 5; at 2 both stay in the text.
        f.txtEdit->setCursorPosition(c.caret < 0 ? 5 : c.caret);
        EXPECT_EQ(Grid_Editeur_KeyDown(f.view, f.grid, f.txtEdit, c.key, 0), c.ends);
        EXPECT_EQ(f.txtEdit->isVisible(), !c.ends);
        // A move stopped by the grid's edge still copies: Up from row 1 writes "texte" there and
        // the row stays 1. With the caret inside the text nothing is written, and the cell keeps
        // its first text, such as "r2c2".
        EXPECT_EQ(f.grid.TextMatrix(c.row, c.col), c.ends ? u("texte") : QStringLiteral("r%1c%2").arg(c.row).arg(c.col));
        EXPECT_EQ(f.grid.Row(), c.rowAfter);
        EXPECT_EQ(f.grid.Col(), c.colAfter);
    }
}

// The editor remembers the column it was placed on. Opened at row 1, column 2, it writes "x" there
// though the current column is 1 by then, and "r1c1" is untouched; Down then takes the row from 1
// to 2.
TEST(TextInFlexGrid, ArrowCopiesIntoTheColumnTheEditorWasOpenedOn)
{
    Form f;
    f.grid.setRow(1);
    f.grid.setCol(2);
    Place_Editeur_Cellule(f.view, f.grid, f.txtEdit, 32);
    f.txtEdit->setText(u("x"));
    f.grid.setCol(1); // the grid's current cell changed meanwhile
    Grid_Editeur_KeyDown(f.view, f.grid, f.txtEdit, vkDown, 0);
    EXPECT_EQ(f.grid.TextMatrix(1, 2), u("x"));
    EXPECT_EQ(f.grid.TextMatrix(1, 1), u("r1c1"));
    EXPECT_EQ(f.grid.Row(), 2);
}

TEST(TextInFlexGrid, WorksOnAFlexGridViewToo)
{
    QWidget form;
    FlexGridModel grid;
    grid.setCols(2);
    grid.setRows(3);
    grid.setFixedRows(1);
    auto *view = new FlexGridView(&grid, &form);
    view->setGeometry(0, 0, 300, 150);
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(u("txtEdit"));
    edit->hide();
    form.resize(320, 170);
    form.show();
    QApplication::processEvents();
    grid.setRow(1);
    grid.setCol(1);
    Place_Editeur_Cellule(view, grid, edit, 32);
    EXPECT_TRUE(edit->isVisible());
    const QRect cell = view->cellRect(1, 1);
    // cellRect's corner is mapped from the view itself, where the QTableView tests map
    // visualRect's from the viewport.
    EXPECT_EQ(edit->pos(), view->mapTo(&form, cell.topLeft()));
    edit->setText(u("valeur"));
    Grid_Editeur_KeyDown(view, grid, edit, vkDown, 0);
    EXPECT_EQ(grid.TextMatrix(1, 1), u("valeur"));
    EXPECT_EQ(grid.Row(), 2);
}
