// The person card by the keyboard alone, as a screen-reader user works it: the fields walked by the
// arrows with the focused cell heard (through Qt's accessibility interface and KeyboardAccess) and
// drawn, the titles heard as column headers, the marks as states toggled by Space, a value edited by
// Enter or F2 in the very cell heard (the board file holds it in that column, the photo path
// untouched), a typed letter that starts a value anew (Esc gives it back), and the new person told at
// each walk.
#include "HeardEvents.h"
#include "ViewsWindowFixture.h"

#include "platform/grid/FixedRowProxy.h"
#include "outputs/views/PersonCard.h"

#include <QAccessible>
#include <QHeaderView>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;

namespace {

const QString kPhoto = QStringLiteral("/photos/berthe-paul.jpg");

QList<QStringList> classBoard()
{
    return {{"Arvanne", "Lise", "6A", "Paris"},
            {"Berthe", "Paul", "6B", "Lyon", kPhoto},
            {"Cazal", "Anne", "6B", "Nice"},
            {"Dumas", "Léo", "6C", "Paris"}};
}

// What Qt's accessibility interface says of a cell of the card's table (rows below the titles).
struct SpokenCell {
    QString name;
    bool checkable = false;
    bool checked = false;
    QStringList headers; // role:name of its column headers
};

SpokenCell spoken(QTableView *table, int row, int col)
{
    SpokenCell s;
    QAccessibleInterface *t = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface *cells = t ? t->tableInterface() : nullptr;
    QAccessibleInterface *cell = cells ? cells->cellAt(row, col) : nullptr;
    if (!cell)
        return s;
    s.name = cell->text(QAccessible::Name);
    s.checkable = cell->state().checkable;
    s.checked = cell->state().checked;
    if (QAccessibleTableCellInterface *c = cell->tableCellInterface())
        for (QAccessibleInterface *h : c->columnHeaderCells()) {
            QAccessible::uniqueId(h); // Qt's cache owns it from here
            s.headers << QString::number(h->role()) + QLatin1Char(':') + h->text(QAccessible::Name);
        }
    return s;
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}

} // namespace

TEST_F(ViewsWindowTest, TheCardIsWalkedHeardAndEditedInTheFieldHeard)
{
    startWith(classBoard());
    clickCell(rowOf("Berthe"), 0);
    HeardEvents heard;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        TitledGridView *g = card.Grid();
        FlexGridModel &m = card.card().Grid();
        QApplication::processEvents();
        // The card opens with the focus on its fields, on the first value.
        ASSERT_EQ(QApplication::focusWidget(), g);
        EXPECT_EQ(m.Row(), 1);
        EXPECT_EQ(m.Col(), 1);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(g)->text(QAccessible::Name), u("Fiche de Berthe Paul"));
        // The first value is told as the cell the focus came to (once the focus itself has been told).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.focused.isEmpty(); }, 5000));
        EXPECT_EQ(heard.focused, QStringList{spoken(g, 0, 1).name});
        heard.clear();

        // The titles are the column headers, not a row of data; a mark says its state.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(g);
        ASSERT_NE(table->tableInterface(), nullptr);
        EXPECT_EQ(table->tableInterface()->rowCount(), m.Rows() - 1);
        const QString header = QString::number(QAccessible::ColumnHeader) + QLatin1Char(':');
        EXPECT_EQ(spoken(g, 0, 0).headers, QStringList{header + u("Champ")});
        EXPECT_EQ(spoken(g, 0, 1).headers, QStringList{header + u("Valeur")});
        EXPECT_EQ(spoken(g, 0, 2).headers, QStringList{header + u("A publier")});
        EXPECT_EQ(spoken(g, 0, 0).name, m.TextMatrix(1, 0));
        const SpokenCell mark = spoken(g, 0, 2);
        EXPECT_EQ(mark.name, u("publié"));
        EXPECT_TRUE(mark.checkable);
        EXPECT_TRUE(mark.checked);

        // Down, Down: the photo path's cell, heard and drawn (the table's current and selected cell).
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        EXPECT_EQ(m.Row(), 3);
        EXPECT_EQ(heard.focused, (QStringList{u("Lyon"), kPhoto}));
        EXPECT_EQ(g->currentIndex(), g->cellIndex(3, 1));
        EXPECT_TRUE(g->selectionModel()->isSelected(g->cellIndex(3, 1)));
        // Up: the city again; Enter opens its editor, named by its field (its value the text: the
        // card names the person), on its text with the caret at the end, read by the toolkit's focus
        // alone: no focus of the program's own, no words announced beside it (its value said twice).
        press(Qt::Key_Up);
        EXPECT_EQ(heard.focused.last(), u("Lyon"));
        heard.clear();
        press(Qt::Key_Return);
        QLineEdit *edit = card.txtEdit();
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), m.TextMatrix(2, 0));
        EXPECT_TRUE(heard.focused.isEmpty()) << qPrintable(heard.focused.join(u(" | ")));
        EXPECT_EQ(heard.announced, QStringList());
        EXPECT_EQ(edit->text(), u("Lyon"));
        // It stands over the whole cell, as high as its row.
        const QRect cell = g->visualRect(g->cellIndex(2, 1));
        const QRect over(g->viewport()->mapTo(edit->parentWidget(), cell.topLeft()), cell.size());
        EXPECT_TRUE(edit->geometry().contains(over.center())) << edit->geometry().y() << " " << over.y();
        EXPECT_GE(edit->height(), cell.height());
        EXPECT_EQ(edit->y(), over.y());
        EXPECT_EQ(edit->cursorPosition(), 4);
        EXPECT_FALSE(edit->hasSelectedText());
        for (int i = 0; i < 4; ++i)
            press(Qt::Key_Backspace);
        QTest::keyClicks(edit, u("Toulouse"));
        press(Qt::Key_Return);
        EXPECT_FALSE(edit->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), g);
        // In the board file at once, in the city's column; the photo path as it was.
        EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 3), u("Toulouse"));
        EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 4), kPhoto);

        // F2 opens the editor too, the caret at the end; Esc gives the value back.
        press(Qt::Key_F2);
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->cursorPosition(), int(edit->text().size()));
        QTest::keyClicks(edit, u(" Nord"));
        press(Qt::Key_Escape);
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 3), u("Toulouse"));
        // A letter typed on a value starts it anew with that letter; Esc gives the value back.
        QTest::keyClick(g, Qt::Key_X);
        ASSERT_TRUE(edit->isVisible());
        EXPECT_EQ(edit->text().left(1), u("x"));
        EXPECT_EQ(edit->cursorPosition(), 1);
        press(Qt::Key_Escape);
        EXPECT_EQ(m.TextMatrix(2, 1), u("Toulouse"));
        EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 3), u("Toulouse"));

        // Right: the mark, heard as its state; Space clears it and ticks it again, each change told.
        heard.clear();
        press(Qt::Key_Right);
        EXPECT_EQ(m.Col(), 2);
        EXPECT_EQ(heard.focused, QStringList{u("publié")});
        press(Qt::Key_Space);
        EXPECT_EQ(m.TextMatrix(2, 2), views::kMarkEmpty);
        EXPECT_EQ(spoken(g, 1, 2).name, u("non publié"));
        EXPECT_FALSE(spoken(g, 1, 2).checked);
        press(Qt::Key_Space);
        EXPECT_EQ(m.TextMatrix(2, 2), views::kMarkTicked);
        EXPECT_EQ(heard.states, (QStringList{u("non coché non publié"), u("coché publié")}));
        EXPECT_EQ(heard.announced, (QStringList{u("non publié"), u("publié")}));
        EXPECT_FALSE(edit->isVisible());
        // Left goes back to the value and no further: the field names are never the current cell.
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        EXPECT_EQ(m.Col(), 1);
    });
    EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 3), u("Toulouse"));
    EXPECT_EQ(personCell(boardPath, u("Berthe*Paul"), 4), kPhoto);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(ViewsWindowTest, TheNewPersonIsToldWhenTheCardWalks)
{
    startWith(classBoard());
    clickCell(0, 2); // the list sorted on the class column
    clickCell(rowOf("Berthe"), 0);
    HeardEvents heard;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        QApplication::processEvents();
        // The card opens with the focus on its fields: the value the focus came to is announced with
        // its column first; what follows is the walk's.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.announced.isEmpty(); }, 5000));
        EXPECT_EQ(heard.announced, QStringList{u("Valeur : 6B")});
        heard.clear();
        card.cmdNext()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        EXPECT_EQ(card.lblFiche(0)->text(), u("CAZAL"));
        card.cmdPrevious()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
        EXPECT_EQ(card.lblFiche(0)->text(), u("BERTHE"));
        // By group: the person and the group.
        card.cmdNextCat(1)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        EXPECT_EQ(card.lblFiche(0)->text(), u("DUMAS"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(card.Grid())->text(QAccessible::Name), u("Fiche de Dumas Léo"));
    });
    EXPECT_EQ(heard.announced, (QStringList{u("Cazal Anne"), u("Berthe Paul"),
                                            u("Dumas Léo, Classement par Colonne n°3 : 6C")}));
}
