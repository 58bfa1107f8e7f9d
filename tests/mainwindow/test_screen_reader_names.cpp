// What a screen reader is told of the person grid's cell editor: the column it edits and the person
// of the row, so that typing into a cell is not announced as a bare text box.
#include "WindowFixture.h"

#include "mainwindow/commands/PreferencesCommands.h"
#include "prefs/forms/FrmPref.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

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

// A cell without text is heard as "vide", never as a bare cell nor as the key hidden behind it;
// what the grid shows and stores stays empty.
TEST_F(WindowTest, AnEmptyCellIsHeardAsEmpty)
{
    startWith({{u("Martin"), u("Anne"), u("")}, {u(""), u(""), u("Nice")}});
    const int martin = rowOf(u("Martin")), unnamed = rowOf(u(""));
    ASSERT_GT(martin, 0);
    ASSERT_GT(unnamed, 0);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view());
    ASSERT_TRUE(table && table->tableInterface());
    const struct {
        int row, col;
        QString heard;
    } cases[] = {
        {martin, 1, u("Anne")},
        {martin, 2, u("vide")},
        {unnamed, 2, u("Nice")},
        {unnamed, 0, u("vide")},
        {unnamed, 5, u("vide")}, // the hidden sort key of a row without a name yet
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 col %2").arg(c.row).arg(c.col).toStdString());
        QAccessibleInterface *cell = table->tableInterface()->cellAt(c.row - 1, c.col);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), c.heard);
    }
    EXPECT_EQ(grid().TextMatrix(martin, 2), QString());
    EXPECT_EQ(view()->model()->index(martin - 1, 2).data().toString(), QString());
}

// Préférences, Photos: the three buttons that remove a default photo stand side by side; each is
// heard with the photo it removes, not as three same buttons.
TEST_F(WindowTest, EachDefaultPhotoRemoverIsHeardWithItsPhoto)
{
    startWith({{u("Martin"), u("Anne"), u("Lyon")}});
    trigger("Mnu_Pref_Onglet(2)");
    prefs::FrmPref *d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    const QString names[] = {u("Pour supprimer la photographie par défaut pour les hommes"),
                             u("Pour supprimer la photographie par défaut pour les femmes"),
                             u("Pour supprimer la photographie par défaut pour anonyme")};
    for (int k = 0; k < 3; ++k) {
        auto *remove = d->findChild<QToolButton *>(QStringLiteral("cmdKillPhoto(%1)").arg(k));
        ASSERT_NE(remove, nullptr);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(remove);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), names[k]);
    }
    delete d;
}
