// What a screen reader gets from the program's windows (the toolkit's accessibility events and the
// program's own, recorded as a screen reader's bridge would get them): a dialog's opening, the cell a
// user lands on in a table, the menu entries' roles.
#include "CupsScheduler.h"
#include "HeardEvents.h"
#include "ScreenReaderEvents.h"
#include "WindowDriver.h"

#include "mainwindow/PersonGridView.h"
#include "mainwindow/PreferencesCommands.h"
#include "prefs/forms/FrmPref.h"
#include "mainwindow/SearchPanel.h"
#include "platform/widgets/KeyboardAccess.h"
#include "platform/widgets/TitledGridView.h"
#include "views/forms/FrmFiche.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;

namespace {

QList<Person> classe()
{
    return {{"Martin", "Paul", "6A", "Lyon", "/p/paul.jpg"}, {"Durand", "Anne", "5B", "Paris"},
            {"Petit", "Zoé", "6A", ""}};
}

bool focusInside(const QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Lets the event loop run for `ms` milliseconds.
void spin(int ms) { QTest::qWait(ms); }

} // namespace

// The print, PDF and web dialogs open as one piece for a screen reader: from the first thing told of
// the dialog to the focus on its first field, a handful of events (not the hundreds of its controls
// filled and shown, which a screen reader drops, the opening with them), the focus naming that field.
class OutputDialogOpening : public WindowDriver {
protected:
    void opensHeard(const char *entry)
    {
        SCOPED_TRACE(entry);
        startWith(classe());
        select(rowOf(u("Martin")), 0);
        test::ScreenReaderEvents heard;
        bool seen = false;
        whenShown<QDialog>([&](QDialog *d) {
            seen = true;
            d->activateWindow();
            for (int i = 0; i < 200 && !focusInside(d); ++i)
                spin(10);
            ASSERT_TRUE(focusInside(d)) << "the dialog has no focus";
            int start = -1;
            for (int i = 0; i < int(heard.events.size()) && start < 0; ++i)
                if (test::ScreenReaderEvents::inside(heard.events[size_t(i)].object, d))
                    start = i;
            const int focus = heard.first(QAccessible::Focus, d);
            ASSERT_GE(focus, 0) << "no focus told in the dialog";
            EXPECT_LT(focus - start, 30) << "events told between the dialog's show and its first focus";
            QWidget *first = QApplication::focusWidget();
            EXPECT_EQ(heard.events[size_t(focus)].object, first);
            EXPECT_FALSE(heard.events[size_t(focus)].name.trimmed().isEmpty());
            EXPECT_EQ(heard.events[size_t(focus)].name, KeyboardAccess::spokenName(first));
            d->reject();
        });
        trigger(entry);
        EXPECT_TRUE(seen);
        window->close();
        window.reset();
    }
};

TEST_F(OutputDialogOpening, ThePdfAndWebDialogsOpenWithTheirFirstFieldHeard)
{
    opensHeard("cmdADOBE");
    opensHeard("Mnu_OmbrixWeb");
}

TEST_F(OutputDialogOpening, ThePrintDialogOpensWithItsFirstFieldHeard)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << qPrintable(error);
    opensHeard("Mnu_Print");
}

// Coming into a table with Tab (or back to it as a window closes), a screen reader hears the current
// cell by its column and its value, not the bare table or the row alone.
TEST_F(WindowDriver, TabIntoTheGridTellsTheCurrentCellWithItsColumn)
{
    startWith(classe());
    const int row = rowOf(u("Durand"));
    select(row, 1);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->search()->txtNom->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    test::HeardEvents heard;
    window->gridView()->setFocus(Qt::TabFocusReason);
    spin(2 * KeyboardAccess::kRefocusDelayMs);
    const QString column = grid().TextMatrix(0, 1).simplified();
    EXPECT_TRUE(heard.focused.contains(u("Anne"))) << qPrintable(heard.focused.join(u(" | ")));
    EXPECT_TRUE(heard.announced.contains(column + u(" : Anne"))) << qPrintable(heard.announced.join(u(" | ")));
}

TEST_F(WindowDriver, TabIntoThePersonCardTellsTheCurrentCellWithItsColumn)
{
    startWith(classe());
    select(rowOf(u("Martin")), 0);
    QStringList focused, announced;
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *card) {
        seen = true;
        card->activateWindow();
        QApplication::processEvents();
        auto *fields = card->findChild<TitledGridView *>();
        ASSERT_NE(fields, nullptr);
        QWidget *other = nullptr;
        for (QWidget *w = fields->nextInFocusChain(); w && w != fields && !other; w = w->nextInFocusChain())
            if (w->window() == card && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
                other = w;
        ASSERT_NE(other, nullptr);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::HeardEvents heard;
        fields->setFocus(Qt::BacktabFocusReason);
        spin(2 * KeyboardAccess::kRefocusDelayMs);
        focused = heard.focused;
        announced = heard.announced;
        const QModelIndex current = fields->currentIndex();
        ASSERT_TRUE(current.isValid());
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(fields);
        ASSERT_TRUE(table && table->tableInterface());
        QAccessibleInterface *cell = table->tableInterface()->cellAt(current.row(), current.column());
        ASSERT_NE(cell, nullptr);
        const QString value = fields->model()->headerData(current.column(), Qt::Horizontal, Qt::AccessibleTextRole).toString()
                              + u(" : ") + cell->text(QAccessible::Name);
        EXPECT_TRUE(value.contains(u(" : "))) << qPrintable(value);
        EXPECT_TRUE(announced.contains(value)) << qPrintable(announced.join(u(" | ")));
        static_cast<QDialog *>(card)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(focused.isEmpty());
}

// "Fiche de la personne" opens a window: it is no check box, neither on screen nor to a screen reader.
TEST_F(WindowDriver, TheCardsMenuEntryIsNoCheckBox)
{
    startWith(classe());
    test::ScreenReaderEvents heard; // the toolkit's accessibility on, as under a screen reader
    for (const char *name : {"Mnu_Fiche", "Mnu_VisuFiche"}) {
        SCOPED_TRACE(name);
        QAction *entry = window->menus().action(u(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->isCheckable());
        for (QObject *o : entry->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(o);
            if (!menu)
                continue;
            QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
            ASSERT_NE(m, nullptr);
            const int at = int(menu->actions().indexOf(entry));
            QAccessibleInterface *item = m->child(at);
            ASSERT_NE(item, nullptr);
            EXPECT_FALSE(item->state().checkable);
            EXPECT_NE(item->role(), QAccessible::CheckBox);
        }
    }
}

namespace {
// The told focus events on `object` (by the program, through KeyboardAccess::tell).
std::vector<test::HeardEvent> toldFocus(const test::ScreenReaderEvents &heard, const QObject *object)
{
    std::vector<test::HeardEvent> told;
    for (const test::HeardEvent &e : heard.events)
        if (e.told && e.type == QAccessible::Focus && e.object == object)
            told.push_back(e);
    return told;
}
} // namespace

// F2 on a title of Préférences > Colonnes opens its editor told focused, named by its field and
// holding the title as its value; after Enter the table's cell is told again.
TEST_F(WindowDriver, ThePreferencesColumnTitleEditorIsToldWithItsFieldAndValue)
{
    startWith(classe());
    trigger("Mnu_Pref_Onglet(1)");
    QPointer<prefs::FrmPref> d = preferencesDialog();
    ASSERT_NE(d, nullptr);
    d->activateWindow();
    QApplication::processEvents();
    auto *labels = d->findChild<QTableWidget *>(QStringLiteral("flgNameCol"));
    ASSERT_NE(labels, nullptr);
    ASSERT_GT(labels->rowCount(), 0);
    labels->setFocus(Qt::TabFocusReason);
    labels->setCurrentCell(0, 1);
    spin(2 * KeyboardAccess::kRefocusDelayMs);
    test::ScreenReaderEvents heard;
    QTest::keyClick(labels, Qt::Key_F2);
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && labels->isAncestorOf(editor));
    const auto told = toldFocus(heard, editor);
    ASSERT_FALSE(told.empty()) << "the editor was not told";
    EXPECT_EQ(told.back().name, labels->item(0, 0)->text());
    EXPECT_EQ(told.back().value, qobject_cast<QLineEdit *>(editor)->text());
    heard.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    spin(2 * KeyboardAccess::kRefocusDelayMs);
    EXPECT_FALSE(toldFocus(heard, labels).empty()) << "the cell the focus came back to was not told";
    d->close();
}

// Enter on a value of the person card opens its editor told focused, named by the field, holding the
// value; after Enter the card's cell is told again.
TEST_F(WindowDriver, ThePersonCardsEditorIsToldWithItsFieldAndValue)
{
    startWith(classe());
    select(rowOf(u("Martin")), 0);
    bool seen = false;
    whenShown<FrmFiche>([&](FrmFiche *d) {
        seen = true;
        d->activateWindow();
        QApplication::processEvents();
        auto *grid = d->findChild<TitledGridView *>(QStringLiteral("Grid"));
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
        ASSERT_TRUE(grid && edit);
        FlexGridModel &m = grid->grid();
        int row = -1;
        for (int r = 1; r < m.Rows(); ++r)
            if (m.TextMatrix(r, 1) == u("Lyon"))
                row = r;
        ASSERT_GE(row, 0);
        m.setRow(row);
        m.setCol(1);
        grid->setFocus(Qt::OtherFocusReason);
        spin(2 * KeyboardAccess::kRefocusDelayMs);
        test::ScreenReaderEvents heard;
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
        const auto told = toldFocus(heard, edit);
        EXPECT_FALSE(told.empty()) << "the editor was not told";
        if (!told.empty()) {
            EXPECT_EQ(told.back().name, m.TextMatrix(row, 0).simplified());
            EXPECT_EQ(told.back().value, u("Lyon"));
        }
        heard.clear();
        QTest::keyClick(edit, Qt::Key_Return);
        spin(2 * KeyboardAccess::kRefocusDelayMs);
        EXPECT_FALSE(toldFocus(heard, grid).empty()) << "the cell the focus came back to was not told";
        static_cast<QDialog *>(d)->reject();
    });
    trigger("Mnu_Fiche");
    EXPECT_TRUE(seen);
}
