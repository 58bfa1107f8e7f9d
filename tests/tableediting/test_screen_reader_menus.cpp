// The main window's menus, grid and commands as a screen reader's user meets them: a menu opened by
// Alt and its letter stays open when the screen reader hands the keys on late, and is heard by its
// name; Right goes from menu to menu without the grid heard between; the commands start nothing
// while a job holds the window, whatever presses them.
#include "ScreenReaderEvents.h"
#include "AccessibleClient.h"
#include "WindowDriver.h"

#include "mainwindow/grid/PersonGridView.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "platform/jobs/widgets/JobHold.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QDialog>
#include <QFile>
#include <QTimer>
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

// After a key that went from menu to menu, a screen reader is left on the open menu: the last focus
// told is on its entry (a control of the window told focused meanwhile is passed over, a screen
// reader reading the last of several focus events told at once), and nothing of the window is
// announced.
void expectOnMenu(const test::ScreenReaderEvents &heard, int from, const QMenu *menu, const QWidget *window,
                  const QStringList &names)
{
    int last = -1;
    for (int i = from; i < int(heard.events.size()); ++i)
        if (heard.events[size_t(i)].type == QAccessible::Focus)
            last = i;
    ASSERT_GE(last, 0) << "no focus told";
    EXPECT_EQ(heard.events[size_t(last)].object, menu)
        << "the last focus told: " << qPrintable(heard.events[size_t(last)].name);
    QStringList announcedInWindow;
    for (const QString &e : windowEvents(heard, window, from, names))
        if (e.startsWith(u("annoncé")))
            announcedInWindow << e;
    EXPECT_TRUE(announcedInWindow.isEmpty()) << qPrintable(announcedInWindow.join(u(" | ")));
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
    struct Opening {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Opening openings[] = {{"Alt+F", Qt::Key_F, Qt::AltModifier}, {"F10", Qt::Key_F10, Qt::NoModifier}};
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.what);
        window->gridView()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        test::ScreenReaderEvents heard;
        QTest::keyClick(handle, opening.key, opening.modifiers);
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
            expectOnMenu(heard, from, menu, window.get(), names);
        }
        // On the screen the window system gives the focus back to the window as the first menu
        // closes, before the next opens: the grid takes it and is not heard while a menu is open.
        const int from = int(heard.events.size());
        QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
        QCoreApplication::sendEvent(window->gridView(), &back);
        QTest::qWait(20);
        expectOnMenu(heard, from, openMenu(), window.get(), names);
        for (int i = 0; i < 3 && (QApplication::activePopupWidget() || window->menuBar()->hasFocus()); ++i) {
            QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : window->menuBar(),
                            Qt::Key_Escape);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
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
        // The button offers no press while the window is held: the press is told not done.
        EXPECT_FALSE(test::AccessibleClient::press(button));
        QTest::qWait(250);
        EXPECT_EQ(grid().Rows(), rows) << "a command ran while the job held the window";
    }
    entry->trigger();
    QApplication::processEvents();
    EXPECT_EQ(grid().Rows(), rows + 1) << "the entry does nothing once the job has ended";
}

// While a question or a dialog waits in front of the main window, a screen reader can no more reach
// the window behind it than the keyboard and the mouse can: its press on "Nouveau visagerie" is told
// not done and no command runs (no second question over the first, no board emptied).
TEST_F(WindowDriver, AScreenReaderPressesNothingBehindAQuestion)
{
    struct Case {
        const char *what;
        bool question; // the program's own question ("Nouveau visagerie" asks one), else a dialog
        Qt::WindowModality modality;
        int asked; // the questions the program asks in all
    };
    const Case cases[] = {
        {"a question of the program", true, Qt::ApplicationModal, 1},
        {"a dialog modal to the main window", false, Qt::WindowModal, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startWith(troisEleves());
        showOnGrid(*window);
        // "Nouveau visagerie" asks before it replaces a board "Ombrix1.obz" of the data folder.
        QFile taken(SpecialFolders::dataFolder() + QStringLiteral("Ombrix1.obz"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        const QByteArray before = fileBytes(boardPath);
        QAction *entry = window->menus().action(u("Mnu_New"));
        ASSERT_NE(entry, nullptr);
        QMenu *menu = nullptr;
        for (QObject *o : entry->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                menu = m;
        ASSERT_NE(menu, nullptr);
        const int index = int(menu->actions().indexOf(entry));
        int asked = 0;
        bool pressed = true;
        // The window in front: shown as the live boxes and dialogs are, until the press was tried.
        const auto inFront = [&] {
            QDialog front(window.get());
            front.setWindowModality(c.modality);
            QTimer::singleShot(50, &front, [&] {
                pressed = test::AccessibleClient::pressEntry(menu, index);
                QTest::qWait(200);
                front.reject();
            });
            front.exec();
        };
        const MsgBoxHandler previous = setMsgBoxHandler([&](const QString &, int, const QString &) {
            if (++asked == 1 && c.question)
                inFront();
            return int(vbCancel);
        });
        if (c.question)
            entry->trigger();
        else
            inFront();
        QApplication::processEvents();
        setMsgBoxHandler(previous);
        EXPECT_FALSE(pressed) << "the press was told done";
        EXPECT_EQ(asked, c.asked) << "a command ran behind the window in front";
        EXPECT_EQ(board().Fichier_Courant(), boardPath);
        EXPECT_EQ(fileBytes(boardPath), before);
        window.reset();
    }
}

// A screen reader's press on an entry that opens a window (a dialog, a box, a common dialog) is
// answered at once: the window opens after the press has returned, from a queued call. A reader that
// waits for its answer while the window runs gives up (after 12 s for Orca) and hears nothing of it.
TEST_F(WindowDriver, AScreenReaderPressOnAnEntryThatOpensAWindowIsAnsweredAtOnce)
{
    const char *entries[] = {"Mnu_About", "Mnu_Wizard", "Mnu_CreatePDF", "Mnu_OmbrixWeb", "Mnu_Redim", "Mnu_ConfigPrint"};
    for (const char *name : entries) {
        SCOPED_TRACE(name);
        startWith(troisEleves());
        showOnGrid(*window);
        CommonDialogResponder commonDialogs;
        QAction *entry = window->menus().action(u(name));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        QMenu *menu = nullptr;
        for (QObject *o : entry->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                menu = m;
        ASSERT_NE(menu, nullptr);
        // What opened, while the press was under way and after it: a window of the program, closed
        // at once, or a box or a common dialog (answered by the responders).
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        bool pressing = false;
        int duringPress = 0, afterPress = 0;
        const auto asked = [&] { return int(boxes.boxes().size() + commonDialogs.requests().size()); };
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu *>(w)) {
                    ++(pressing ? duringPress : afterPress);
                    if (auto *d = qobject_cast<QDialog *>(w))
                        d->reject();
                    else
                        w->close();
                }
        });
        poll.start();
        pressing = true;
        const int askedBefore = asked();
        EXPECT_TRUE(test::AccessibleClient::pressEntry(menu, int(menu->actions().indexOf(entry))));
        duringPress += asked() - askedBefore;
        pressing = false;
        const int askedAfterPress = asked();
        (void)QTest::qWaitFor([&] { return afterPress > 0 || asked() > askedAfterPress; }, 3000);
        afterPress += asked() - askedAfterPress;
        poll.stop();
        EXPECT_EQ(duringPress, 0) << "a window opened while the press waited for its answer";
        EXPECT_GT(afterPress, 0) << "no window opened after the press";
        window.reset();
        QApplication::processEvents();
    }
}
