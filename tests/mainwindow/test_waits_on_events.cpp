// What the main window waits for comes as an event: the lock of its board taken the moment another
// program's lock goes, a board read again the moment the dialog over it closes, the maker's answer
// about a new version while the window goes on answering, a lock being made decided by the
// folder's events.
#include "HeldHttpAnswer.h"
#include "OneWriterFixture.h"
#include "ProgramFolderScope.h"

#include "core/board/BoardLockWatch.h"
#include "mainwindow/commands/BoardFileCommands.h"

#include <QDialog>
#include <QScopeGuard>

#include <memory>
#include <optional>

using namespace onewriter_test;

// Another program of this machine holds the lock of the board opened here ("Oui" to the question).
// The window waits for that lock's end on events, never by the clock: the lock goes (its file
// removed, or its program ends and leaves it behind), and the lock is this program's at once.
TEST_F(OneWriterTest, TheLockIsTakenOnTheEventThatFreesIt)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}});
    const QString target = dataFolder() + u("Seconde.obz");
    writeBoard(target, {{u("Petit"), u("Jean"), u("5B")}});
    const char *ways[] = {"its lock file removed", "its program ended"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        auto other = std::make_unique<RunningChild>();
        ASSERT_TRUE(writeBoardLock(target, anotherProgram(other->pid)));
        dialogs.queueFile(target);
        boxes.queue(vbYes);
        trigger("Mnu_Open");
        ASSERT_EQ(board().Fichier_Courant(), target);
        ASSERT_EQ(lockPid(target), qint64(other->pid));
        EXPECT_EQ(window->lockWatch()->means(), BoardLockWatch::Means::Events);
        EXPECT_TRUE(window->windowTitle().contains(u("(aussi ouvert par marie"))) << window->windowTitle().toStdString();
        settle(300);
        EXPECT_EQ(lockPid(target), qint64(other->pid)) << "taken while the other program still holds it";

        if (way == ways[0])
            ASSERT_TRUE(QFile::remove(boardLockPath(target)));
        else
            other.reset(); // ends; its lock stays behind
        // A bound against a hang, not a speed check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lockPid(target) == qint64(::getpid()); }, 10000));
        EXPECT_EQ(window->lockWatch()->means(), BoardLockWatch::Means::None);
        EXPECT_FALSE(window->windowTitle().contains(u("aussi ouvert"))) << window->windowTitle().toStdString();

        // Back to the first board, for the next way.
        dialogs.queueFile(boardPath);
        trigger("Mnu_Open");
        ASSERT_EQ(board().Fichier_Courant(), boardPath);
        EXPECT_FALSE(QFileInfo::exists(boardLockPath(target)));
    }
    EXPECT_TRUE(boxes.unusedAnswers().isEmpty());
}

// A board file that another program changed and that the user keeps is read again once the window
// is free: not while a dialog stands over it, and as soon as that dialog closes (the next pass of the
// window's loop, no clock in between).
TEST_F(OneWriterTest, ABoardKeptIsReadAgainAsTheDialogOverItCloses)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}});
    QDialog over(window.get());
    over.setWindowModality(Qt::ApplicationModal);
    over.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &over);
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("BBB")}});
    window->fileCommands()->reloadWhenFree(boardPath);
    settle(300);
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("6A")) << "read again under the dialog";
    over.hide();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(grid().TextMatrix(rowOf(u("Durand")), 2), u("BBB"));
}

// With the update marker in the program folder, the start-up asks the maker's server and goes on:
// the window is up and answers keys while the server has not answered; its answer, a newer version,
// is told then.
TEST_F(OneWriterTest, TheWindowAnswersWhileTheMakersServerIsSlow)
{
    QTemporaryDir program;
    QFile marker(program.filePath(u("Delete_Me.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("11.0\n");
    marker.close();
    const test::ProgramFolderScope programFolder(program.path());
    test::HeldHttpAnswer server;
    qputenv("OMBRIX_UPDATE_SERVER", server.address().toUtf8());
    // The next tests of the process ask no server, however this one ends.
    const auto serverGone = qScopeGuard([] { qunsetenv("OMBRIX_UPDATE_SERVER"); });
    startWith({{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("6A")}});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.asked(); }, 10000));
    clickCell(1, 0);
    key(view(), Qt::Key_Down);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_TRUE(boxes.boxes().isEmpty());

    server.answer("version=99.1\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes().isEmpty(); }, 10000));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().title, u("OMBRIX - Nouvelle version"));
    EXPECT_TRUE(boxes.boxes().first().text.startsWith(u("La version 99.1 de OMBRIX est téléchargeable sur\n")))
        << boxes.boxes().first().text.toStdString();
    EXPECT_EQ(bytesOf(marker.fileName()), QByteArray("version=99.1\r\n"));
}

// A lock file found empty and young (another program is making it) is neither waited for nor read
// again in a loop: the look gives it back at once, the board opens without a question, and the
// window's lock watch decides as the folder changes. What that program writes then is its lock: the
// caption names it, and this program takes the lock as soon as it goes. A file left empty for more
// than a minute (the other program stopped while making it) is replaced by this program's lock.
TEST_F(OneWriterTest, ALockBeingMadeIsDecidedByTheFoldersEvents)
{
    startWith({{u("Martin"), u("Paul"), u("6A")}});
    const QString target = dataFolder() + u("Seconde.obz");
    writeBoard(target, {{u("Petit"), u("Jean"), u("5B")}});
    const QString lock = boardLockPath(target);
    for (const bool written : {true, false}) {
        SCOPED_TRACE(written ? "written after the board opened" : "left empty");
        {
            QFile empty(lock);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        const BoardLockEntry entry = lookAtBoardLock(target);
        EXPECT_TRUE(entry.beingMade);
        boxes.clear();
        dialogs.queueFile(target);
        trigger("Mnu_Open");
        ASSERT_EQ(board().Fichier_Courant(), target);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxTexts().join(u("\n---\n")).toStdString();
        EXPECT_EQ(QFileInfo(lock).size(), 0) << "a lock under way is left to its program";
        const RunningChild other;
        if (written) {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
            f.write(anotherProgram(other.pid).text());
            f.close();
            // A bound against a hang, not a speed check.
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle().contains(u("(aussi ouvert par marie")); },
                                        10000))
                << window->windowTitle().toStdString();
            EXPECT_EQ(lockPid(target), qint64(other.pid));
            ASSERT_TRUE(QFile::remove(lock));
        } else {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return lockPid(target) == qint64(::getpid()); }, 10000));
        EXPECT_FALSE(window->windowTitle().contains(u("aussi ouvert"))) << window->windowTitle().toStdString();

        // Back to the first board, for the next case.
        dialogs.queueFile(boardPath);
        trigger("Mnu_Open");
        ASSERT_EQ(board().Fichier_Courant(), boardPath);
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}
