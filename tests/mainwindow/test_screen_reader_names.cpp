// What a screen reader is told of the person grid's cell editor: the column it edits and the person
// of the row, so that typing into a cell is not announced as a bare text box.
#include "WindowFixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace ombrix;
using namespace ombrix::test;

TEST_F(WindowTest, TheCellEditorIsNamedByItsColumnAndPerson)
{
    startWith({{u("Martin"), u("Anne"), u("Lyon")}, {u("Durand"), u("Paul"), u("Nice")}});
    const int durand = rowOf(u("Durand"));
    ASSERT_GT(durand, 0);
    const struct {
        int row, col;
        QString name;
    } cases[] = {
        {durand, 1, u("Prénom, Durand Paul")},
        {rowOf(u("Martin")), 0, u("Nom, Martin Anne")}, // the sort column: its mark is not said
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        typeInCell(c.row, c.col, u("x"));
        ASSERT_TRUE(editor()->isVisible());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(editor());
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        QTest::keyClick(editor(), Qt::Key_Escape); // the text put back
        QApplication::processEvents();
    }
}

// While the grid sorts, its current cell stands in the hidden sort-key column: a screen reader hears
// the row's person there, never the key.
TEST_F(WindowTest, TheHiddenSortKeyIsHeardAsThePerson)
{
    startWith({{u("Martin"), u("Anne"), u("Lyon")}});
    const int row = rowOf(u("Martin"));
    ASSERT_GT(row, 0);
    ASSERT_FALSE(grid().TextMatrix(row, 5).isEmpty()); // the key
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view());
    ASSERT_TRUE(table && table->tableInterface());
    // The table counts the persons from 0.
    QAccessibleInterface *key = table->tableInterface()->cellAt(row - 1, 5);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(QAccessible::Name), u("Martin Anne"));
}
