// What a screen reader gets from the program's windows (the toolkit's accessibility events and the
// program's own, recorded as a screen reader's bridge would get them): a dialog's opening, the cell a
// user lands on in a table, the menu entries' roles.
#include "CardOnValue.h"
#include "CupsScheduler.h"
#include "HeardEvents.h"
#include "ScreenReaderEvents.h"
#include "KeyboardChecks.h"
#include "WindowDriver.h"

#include "mainwindow/grid/PersonGridView.h"
#include "persons/BoardPersons.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "prefs/forms/FrmPref.h"
#include "mainwindow/grid/SearchPanel.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/TellFocus.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "outputs/views/forms/FrmFiche.h"

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;

namespace {


bool focusInside(const QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Lets the event loop run for `ms` milliseconds.
void spin(int ms) { QTest::qWait(ms); }

// Runs the events already posted, without waiting: what the program tells once a focus has been told
// (a call it queued as the focus came) is told by then.
void settle() { QApplication::processEvents(); }

} // namespace

// The print, PDF and web dialogs open as one piece for a screen reader: from the first thing told of
// the dialog to the focus on its first field, a handful of events (not the hundreds of its controls
// filled and shown, which a screen reader drops, the opening with them), the focus naming that field.
class OutputDialogOpening : public WindowDriver {
protected:
    void opensHeard(const char *entry)
    {
        SCOPED_TRACE(entry);
        startWith(troisEleves());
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
        // A modal dialog was acted on inside `trigger`. The preferences are modeless: `trigger`
        // returns once they are shown, and the wait's first look, posted before the command, came
        // before them; its next look comes 10 ms later, which a window opened sooner (its second
        // time in the process) has not reached yet. Waited for, with a bound.
        for (int i = 0; i < 300 && !seen; ++i)
            spin(10);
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

// The batch processing of photos fills its three name parts, its sizes and its lists as it is made:
// it opens as one piece too, its name then its first field.
TEST_F(OutputDialogOpening, TheBatchPhotoWindowOpensWithItsFirstFieldHeard) { opensHeard("Mnu_Redim"); }
TEST_F(OutputDialogOpening, TheSortWindowOpensWithItsFirstFieldHeard) { opensHeard("Mnu_Sort"); }
TEST_F(OutputDialogOpening, ThePhotoSearchOpensWithItsFirstFieldHeard) { opensHeard("Mnu_SearchPic"); }
TEST_F(OutputDialogOpening, ThePreferencesOpenWithTheirFirstFieldHeard) { opensHeard("Mnu_Pref_Onglet(1)"); }

// Coming into a table with Tab (or back to it as a window closes), a screen reader hears the current
// cell by its column and its value, not the bare table or the row alone, as soon as the table's own
// focus has been told (not a while later).
TEST_F(WindowDriver, TabIntoTheGridTellsTheCurrentCellWithItsColumn)
{
    startWith(troisEleves());
    const int row = rowOf(u("Durand"));
    select(row, 1);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    window->search()->txtNom->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The column sorted, its title carries the sort mark drawn for the eye: it is heard by its name.
    const QString column = grid().TextMatrix(0, 1).simplified();
    grid().setTextMatrix(0, 1, u("^ ") + column);
    test::HeardEvents heard;
    window->gridView()->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(heard.focused.contains(u("Anne"))) << qPrintable(heard.focused.join(u(" | ")));
    EXPECT_TRUE(heard.announced.contains(column + u(" : Anne"))) << qPrintable(heard.announced.join(u(" | ")));
}

// An arrow in the person grid moves its current cell, and a screen reader hears the cell it moved to
// (its value) as the focus, as it hears a move in the person card's fields: not only through the
// toolkit's own telling, which reaches nothing but a bridge.
TEST_F(WindowDriver, AnArrowInTheGridTellsTheCellItMovesTo)
{
    startWith(troisEleves());
    const int row = rowOf(u("Durand"));
    select(row, 0);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
    PersonGridView *view = window->gridView();
    view->setFocus(Qt::OtherFocusReason);
    // The current cell is told by a call queued from the focus-in: let it go out before listening.
    QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(view->hasFocus());
    test::HeardEvents heard;
    QTest::keyClick(view, Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_EQ(grid().Row(), row);
    ASSERT_EQ(grid().Col(), 1);
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    ASSERT_EQ(current.column(), 1);
    QAccessibleInterface *cell = KeyboardAccess::cellInterface(view, current.row(), current.column());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), u("Anne"));
    EXPECT_EQ(heard.focused, QStringList{u("Anne")});
}

TEST_F(WindowDriver, TabIntoThePersonCardTellsTheCurrentCellWithItsColumn)
{
    startWith(troisEleves());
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
        settle();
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
    startWith(troisEleves());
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
