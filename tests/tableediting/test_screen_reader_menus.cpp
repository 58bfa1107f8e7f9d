// The main window's menus, grid and commands as a screen reader's user meets them: a menu opened by
// Alt and its letter stays open when the screen reader hands the keys on late, and is heard by its
// name; Right goes from menu to menu without the grid heard between; Home in the grid tells the cell
// it goes to; the commands start nothing while a job holds the window, whatever presses them.
#include "ScreenReaderEvents.h"
#include "WindowDriver.h"

#include "mainwindow/PersonGridView.h"
#include "platform/widgets/JobHold.h"
#include "platform/widgets/KeyboardAccess.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// The main window shown and active, the focus on the person grid, a cell told.
void showOnGrid(MainWindow &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    window.gridView()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
}

QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// A key as a screen reader that listens to the keys hands it back to the program: after its own
// look at it, to the window it came to, as an event of no window system.
void handedOnLate(QWindow *window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(window, &event);
    QApplication::processEvents();
}

// The events about a control of the main window itself (not one of its menus), and the texts
// announced other than the menus' `names`.
QStringList windowEvents(const test::ScreenReaderEvents &heard, const QWidget *window, int from,
                         const QStringList &names)
{
    QStringList found;
    for (int i = from; i < int(heard.events.size()); ++i) {
        const test::HeardEvent &e = heard.events[size_t(i)];
        if ((e.type == QAccessible::Focus || e.type == QAccessible::ObjectShow)
            && (test::ScreenReaderEvents::inside(e.object, window) && !qobject_cast<QMenu *>(e.object)
                && !qobject_cast<QMenuBar *>(e.object)))
            found << e.name + QStringLiteral(" (") + QString::fromLatin1(e.object ? e.object->metaObject()->className() : "") + u(")");
        if (e.told && e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification))
            && !names.contains(e.name))
            found << u("annoncé : ") + e.name;
    }
    return found;
}

// Where the text `name` was announced (a notification shown), from `from` on; -1 when it was not.
int announced(const test::ScreenReaderEvents &heard, const QString &name, int from = 0)
{
    for (int i = from; i < int(heard.events.size()); ++i) {
        const test::HeardEvent &e = heard.events[size_t(i)];
        if (e.told && e.type == QAccessible::ObjectShow && e.role == QString::number(int(QAccessible::Notification))
            && e.name == name)
            return i;
    }
    return -1;
}

} // namespace

// Alt+F under a screen reader that listens to the keys: the letter opens "Fichier" while the Alt
// press is still with the screen reader, which hands it on once the menu is open. The menu stays
// open, heard by its name ("Fichier") and its first entry.
TEST_F(WindowDriver, AMenuOpenedByItsLetterStaysOpenWhenTheScreenReaderHandsAltOnLate)
{
    startWith(troisEleves());
    showOnGrid(*window);
    QWindow *handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    test::ScreenReaderEvents heard;
    QTest::keyPress(handle, Qt::Key_F, Qt::AltModifier); // the letter, Alt down: the menu's shortcut
    QApplication::processEvents();
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr) << "Alt+F opened no menu";
    // The screen reader hands on the Alt press, then the releases.
    handedOnLate(handle, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    handedOnLate(handle, QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier);
    handedOnLate(handle, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QTest::qWait(50);
    EXPECT_EQ(openMenu(), menu) << "the menu closed";
    EXPECT_TRUE(menu->isVisible());
    QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(QAccessible::Name), u("Fichier")) << "the menu has no name to be heard by";
    const int entry = heard.first(QAccessible::Focus, menu);
    ASSERT_GE(entry, 0) << "no entry of the menu told";
    EXPECT_EQ(heard.events[size_t(entry)].name, u("Nouveau visagerie"));
    EXPECT_LT(announced(heard, u("Fichier")), entry) << "the menu's name not told before its entry";
    // Once the Alt of Alt+F is up, an Alt pressed in the menu closes it, as ever.
    handedOnLate(handle, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(openMenu(), nullptr) << "a new Alt press did not close the menu";
}

// Right in an open menu goes to the next menu of the bar: the grid, which has the focus for a moment
// between the two, is not heard; the next menu is, by its name and its first entry.
TEST_F(WindowDriver, RightGoesFromMenuToMenuWithoutTheGridHeardBetween)
{
    startWith(troisEleves());
    showOnGrid(*window);
    QWindow *handle = window->windowHandle();
    test::ScreenReaderEvents heard;
    QTest::keyClick(handle, Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_NE(openMenu(), nullptr);
    const QStringList names{u("Edition"), u("Affichage"), u("Photos")};
    for (const QString &name : names) {
        SCOPED_TRACE(qPrintable(name));
        const int from = int(heard.events.size());
        QTest::keyClick(openMenu(), Qt::Key_Right);
        QTest::qWait(20);
        QApplication::processEvents();
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr) << "no menu open";
        EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->text(QAccessible::Name), name);
        const int entry = heard.first(QAccessible::Focus, menu, from);
        EXPECT_GE(entry, 0) << "no entry of the menu told";
        const int named = announced(heard, name, from);
        EXPECT_GE(named, 0) << "the menu's name not told";
        EXPECT_LT(named, entry) << "the menu's name told after its entry";
        const QStringList between = windowEvents(heard, window.get(), from, names);
        EXPECT_TRUE(between.isEmpty()) << qPrintable(between.join(u(" | ")));
    }
    QTest::keyClick(openMenu(), Qt::Key_Escape);
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window->menuBar(), Qt::Key_Escape);
    QApplication::processEvents();
}

// Home in the person grid goes to the row's first cell and tells it, as the arrows tell theirs.
TEST_F(WindowDriver, HomeInTheGridTellsTheCellItGoesTo)
{
    startWith(troisEleves());
    const int row = rowOf(u("Durand"));
    select(row, 2);
    showOnGrid(*window);
    PersonGridView *view = window->gridView();
    ASSERT_TRUE(view->hasFocus());
    test::ScreenReaderEvents heard;
    QTest::keyClick(view, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(grid().Row(), row);
    EXPECT_EQ(grid().Col(), 0);
    QStringList focused;
    for (const test::HeardEvent &e : heard.events)
        if (e.type == QAccessible::Focus && e.object == view)
            focused << e.name;
    EXPECT_TRUE(focused.contains(u("Durand"))) << qPrintable(focused.join(u(" | ")));
}

// While a job holds the main window, a menu entry or a toolbar button pressed by an assistive
// technology (a call, not a click or a key, which the hold refuses already) starts no command.
TEST_F(WindowDriver, AJobHoldsTheCommandsWhateverPressesThem)
{
    startWith(troisEleves());
    showOnGrid(*window);
    const int rows = grid().Rows();
    QAction *entry = window->menus().action(u("Mnu_AddRow"));
    ASSERT_NE(entry, nullptr);
    QToolButton *button = nullptr;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction() == window->menus().toolbarAction(u("Add_Personne")))
            button = b;
    ASSERT_NE(button, nullptr) << "no toolbar button Add_Personne";
    QAccessibleInterface *pressed = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(pressed && pressed->actionInterface());
    {
        const JobHold hold;
        entry->trigger(); // what an assistive technology's press on the entry does
        pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(250);
        EXPECT_EQ(grid().Rows(), rows) << "a command ran while the job held the window";
    }
    entry->trigger();
    QApplication::processEvents();
    EXPECT_EQ(grid().Rows(), rows + 1) << "the entry does nothing once the job has ended";
}
