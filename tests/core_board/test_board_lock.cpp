// The lock a program leaves beside the board it has open, and the question another program asks
// before it opens that board.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

#include "HeldBoards.h"
#include "core/board/BoardLock.h"
#include "platform/boxes/MsgBox.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

} // namespace

// A program that opens a board holds its lock, named for it, beside the board file; opening another
// board moves the lock there; closing removes it. A lock of a process of this machine that no longer
// runs is taken over without a word.
TEST(BoardLock, TheOpenBoardIsLockedAndTheLockGoesWithIt)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("Classe.obz"), second = dir.filePath("Club.obz");
    const QString firstLock = dir.filePath(".~lock.Classe.obz#"), secondLock = dir.filePath(".~lock.Club.obz#");
    EXPECT_EQ(boardLockPath(first), firstLock);
    {
        BoardLocks locks;
        locks.hold(first);
        ASSERT_TRUE(QFileInfo::exists(firstLock));
        const std::optional<BoardLockOwner> me = readBoardLock(first);
        ASSERT_TRUE(me.has_value());
        EXPECT_EQ(me->pid, qint64(::getpid()));
        EXPECT_EQ(me->host, QSysInfo::machineHostName());
        EXPECT_FALSE(me->user.isEmpty());
        EXPECT_LE(qAbs(me->since.secsTo(QDateTime::currentDateTime())), 60);
        // Its own lock is no question for the program.
        MsgBoxResponder boxes;
        EXPECT_TRUE(locks.mayTake(first, openAnywayQuestion(), u("rien.")));
        EXPECT_FALSE(locks.heldByAnother(first));

        // A lock that a program of this machine left when it stopped: taken over in silence.
        ASSERT_TRUE(writeBoardLock(second, anotherProgram(endedPid())));
        EXPECT_FALSE(locks.heldByAnother(second));
        EXPECT_TRUE(locks.mayTake(second, openAnywayQuestion(), u("rien.")));
        locks.hold(second);
        EXPECT_FALSE(QFileInfo::exists(firstLock)) << "the board left keeps no lock";
        ASSERT_TRUE(readBoardLock(second).has_value());
        EXPECT_EQ(readBoardLock(second)->pid, qint64(::getpid()));
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(secondLock)) << "the end of the program removes its lock";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Which locks stand for a program that may still have the board open: a process of this machine that
// runs and started when the lock says, or any process of another machine (it cannot be looked for).
// Those are asked about, naming who, where and since when, the box opening on "Non"; "Non" refuses,
// and the lock stays that program's; "Oui" opens, and the same lock is not asked about again.
TEST(BoardLock, ALockOfAProgramThatRunsIsAskedAboutAndKept)
{
    const RunningChild child;
    ASSERT_GT(child.pid, 0);
    struct Case {
        const char *what;
        std::function<void(BoardLockOwner &)> make;
        bool asked;
    };
    const QList<Case> cases = {
        {"a program of this machine that runs", [](BoardLockOwner &) {}, true},
        {"another machine's program", [](BoardLockOwner &o) {
             o.host = u("poste-secretariat");
             o.pid = endedPid();
         }, true},
        {"a process that ended", [](BoardLockOwner &o) { o.pid = endedPid(); }, false},
        {"its number taken by a later process", [](BoardLockOwner &o) { o.started -= 100; }, false},
        {"before the machine started again", [](BoardLockOwner &o) { o.boot = u("un-autre-demarrage"); }, false},
        // A cloned machine: the same name, another identity, another start; its process is asked about.
        {"a machine of the same name", [](BoardLockOwner &o) {
             o.machine = u("0123456789abcdef0123456789abcdef");
             o.boot = u("un-autre-demarrage");
             o.pid = endedPid();
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString board = dir.filePath("Classe.obz");
        BoardLockOwner other = anotherProgram(child.pid);
        c.make(other);
        ASSERT_TRUE(writeBoardLock(board, other));
        const QByteArray standing = [&] {
            QFile f(boardLockPath(board));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        BoardLocks locks;
        EXPECT_EQ(locks.heldByAnother(board), c.asked);
        MsgBoxResponder boxes;
        if (c.asked)
            boxes.queue(vbNo);
        EXPECT_EQ(locks.mayTake(board, openAnywayQuestion(), u("le visagerie Club.obz reste ouvert.")), !c.asked);
        locks.hold(board);
        QFile lock(boardLockPath(board));
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        if (!c.asked) {
            EXPECT_TRUE(boxes.boxes().isEmpty());
            EXPECT_EQ(readBoardLock(board)->pid, qint64(::getpid())) << "taken over";
            continue;
        }
        EXPECT_EQ(lock.readAll(), standing) << "another program's lock is never replaced";
        ASSERT_EQ(boxes.boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes.boxes().first();
        for (const QString &part : {u("« Classe.obz »"), u("Marie Durand (marie)"), u("sur l'ordinateur ") + other.host,
                                    u("depuis le 04/05/2026 à 10:22"), u("Voulez-vous néanmoins l'ouvrir ?"),
                                    u("Non : le visagerie Club.obz reste ouvert.")})
            EXPECT_TRUE(box.text.contains(part)) << part.toStdString() << "\n" << box.text.toStdString();
        EXPECT_EQ(box.openingAnswer(), vbNo);
        // "Oui" opens; the same lock is not asked about again, a new one of that program is.
        boxes.queue(vbYes);
        EXPECT_TRUE(locks.mayTake(board, openAnywayQuestion(), u("rien.")));
        EXPECT_TRUE(locks.mayTake(board, openAnywayQuestion(), u("rien.")));
        EXPECT_EQ(boxes.boxes().size(), 2);
        other.since = other.since.addSecs(3600);
        ASSERT_TRUE(writeBoardLock(board, other));
        boxes.queue(vbNo);
        EXPECT_FALSE(locks.mayTake(board, openAnywayQuestion(), u("rien.")));
        EXPECT_EQ(boxes.boxes().size(), 3);
    }
}

// A board reached through a link has its lock where the link leads, so that every way to the board
// finds the same lock; and a child the program started never removes its starter's lock as it ends.
TEST(BoardLock, OneLockForEveryWayToTheBoardAndNoneRemovedByAChild)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("partage")));
    const QString board = dir.filePath("partage/Classe.obz"), link = dir.filePath("Raccourci.obz");
    ASSERT_TRUE(QFile(board).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(board, link));
    EXPECT_EQ(boardLockPath(link), dir.filePath("partage/.~lock.Classe.obz#"));

    BoardLocks locks;
    locks.hold(link);
    ASSERT_TRUE(readBoardLock(board).has_value());
    const pid_t child = ::fork();
    if (child == 0) {
        // What a child's end runs: the lock it inherited the memory of is not its own.
        locks.hold(QString());
        ::_exit(QFileInfo::exists(boardLockPath(board)) ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(QFileInfo::exists(boardLockPath(board)));
    locks.hold(QString());
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(board)));
}

// The texts of a lock lose their bidirectional controls, which would turn who, where and since
// around in the box; the lock this program leaves names its machine's identity.
TEST(BoardLock, ALocksTextsAreShownWithoutBidirectionalControls)
{
    const RunningChild child;
    QTemporaryDir dir;
    const QString board = dir.filePath("Classe.obz");
    BoardLockOwner other = anotherProgram(child.pid);
    other.name = QString::fromUtf8("Marie \u202Eerdnaxela\u202C Durand");
    other.user = QString::fromUtf8("ma\u2067rie\u2069");
    other.host = QString::fromUtf8("poste\u200F-2");
    ASSERT_TRUE(writeBoardLock(board, other));
    BoardLocks locks;
    MsgBoxResponder boxes;
    boxes.queue(vbNo);
    EXPECT_FALSE(locks.mayTake(board, openAnywayQuestion(), u("rien.")));
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QString text = boxes.boxes().first().text;
    for (const char16_t c : {u'\u202E', u'\u202C', u'\u2067', u'\u2069', u'\u200F'})
        EXPECT_FALSE(text.contains(QChar(c))) << int(c);
    EXPECT_TRUE(text.contains(u("Marie erdnaxela Durand (marie)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u("sur l'ordinateur poste-2"))) << text.toStdString();

    locks.hold(dir.filePath("Club.obz"));
    const std::optional<BoardLockOwner> mine = readBoardLock(dir.filePath("Club.obz"));
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->machine, machineIdentity());
    EXPECT_FALSE(machineIdentity().isEmpty());
}
