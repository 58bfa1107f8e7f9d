// A board opened or saved under another name from the main window, as a screen reader hears it: the
// grid changes under the user (or not at all) with no window of its own, so the board is named once
// the focus is back in the window, as for a board an import opened.
#include "HeardEvents.h"
#include "WindowFixture.h"

#include "core/settings/RecentFiles.h"

#include "platform/jobs/widgets/FrmWait.h"

#include <qpa/qwindowsysteminterface.h>

using namespace ombrix;
using namespace ombrix::test;

namespace {
// The focus back in the main window, as after the menu or the file dialog: the words waiting for it
// are said.
void focusBack(MainWindow &w)
{
    w.activateWindow();
    (void)QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 2000);
    QApplication::processEvents();
    QApplication::processEvents();
}
} // namespace

TEST_F(WindowTest, ABoardOpenedFromTheRecentFilesOrOpenIsNamedWithItsPersons)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString second = dataFolder() + u("Seconde.obz");
    writeBoard(second, {{u("Petit"), u("Jean")}, {u("Grand"), u("Luc")}, {u("Roux"), u("Eve")}});
    HeardEvents heard;
    dialogs.queueFile(second);
    trigger("Mnu_Open");
    focusBack(*window);
    EXPECT_EQ(heard.announced.filter(u("Visagerie")), QStringList{u("Visagerie Seconde ouvert, 3 personnes")});

    heard.clear();
    ASSERT_EQ(window->menus().recentEntry(1)->text(), u("2 Classe.obz"));
    window->menus().recentEntry(1)->trigger();
    focusBack(*window);
    EXPECT_EQ(heard.announced.filter(u("Visagerie")), QStringList{u("Visagerie Classe ouvert, 1 personne")});

    // A recent entry whose board is gone names nothing: the box says it.
    heard.clear();
    QFile::remove(second);
    window->menus().recentEntry(1)->trigger();
    focusBack(*window);
    EXPECT_EQ(heard.announced.filter(u("Visagerie")), QStringList());
}

TEST_F(WindowTest, SaveAsSaysTheBoardWasSavedUnderItsNewName)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString copy = dataFolder() + u("Copie.obz");
    HeardEvents heard;
    dialogs.queueFile(copy);
    trigger("Mnu_Save");
    focusBack(*window);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(heard.announced.filter(u("enregistré")), QStringList{u("Visagerie enregistré sous Copie.obz")});

    // A save given up says nothing.
    heard.clear();
    dialogs.queueCancel();
    trigger("Mnu_Save");
    focusBack(*window);
    EXPECT_EQ(heard.announced.filter(u("enregistré")), QStringList());
}

// The window system may leave the program without an active window as the progress window goes
// (the main window is active for it, not for the toolkit): the opened board is named all the same,
// each time, once, with the window brought back active; never with a board opened before it.
TEST_F(WindowTest, EachBoardOpenedIsNamedOnceEvenWhenTheWindowWasNotGivenBack)
{
    startWith({{u("Martin"), u("Paul")}});
    const QString second = dataFolder() + u("Seconde.obz"), third = dataFolder() + u("Troisieme.obz");
    writeBoard(second, {{u("Petit"), u("Jean")}, {u("Grand"), u("Luc")}, {u("Roux"), u("Eve")}});
    writeBoard(third, {{u("Alpha"), u("Anne")}, {u("Bravo"), u("Bob")}, {u("Delta"), u("Dan")}, {u("Echo"), u("Eve")}});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The activation lost as the progress window ("Chargement des données ...") goes.
    struct LostAsTheProgressGoes : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && qobject_cast<FrmWait *>(watched))
                QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
            return false;
        }
    } lost;
    qApp->installEventFilter(&lost);
    HeardEvents heard;
    const struct {
        QString file;
        QString words;
    } opens[] = {
        {second, u("Visagerie Seconde ouvert, 3 personnes")},
        {third, u("Visagerie Troisieme ouvert, 4 personnes")},
        {second, u("Visagerie Seconde ouvert, 3 personnes")},
    };
    for (const auto &o : opens) {
        SCOPED_TRACE(o.words.toStdString());
        heard.clear();
        dialogs.queueFile(o.file);
        trigger("Mnu_Open");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.announced.filter(u("Visagerie")).isEmpty(); }, 3000))
            << "nothing said after the open";
        QApplication::processEvents();
        EXPECT_EQ(heard.announced.filter(u("Visagerie")), QStringList{o.words});
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }, 3000));
    }
    qApp->removeEventFilter(&lost);
}
