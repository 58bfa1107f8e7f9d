// The lock a program leaves beside the board it has open, and the question another program asks
// before it opens that board.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "HeldBoards.h"
#include "core/board/BoardLock.h"
#include "platform/xml/Utf8.h"

using namespace ombrix;
using namespace ombrix::test;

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
        EXPECT_EQ(locks.check(first, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::Free);
        EXPECT_FALSE(locks.heldByAnother(first));

        // A lock that a program of this machine left when it stopped: taken over in silence.
        ASSERT_TRUE(writeBoardLock(second, anotherProgram(endedPid())));
        EXPECT_FALSE(locks.heldByAnother(second));
        EXPECT_EQ(locks.check(second, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::Free);
        locks.hold(second);
        EXPECT_FALSE(QFileInfo::exists(firstLock)) << "the board left keeps no lock";
        ASSERT_TRUE(readBoardLock(second).has_value());
        EXPECT_EQ(readBoardLock(second)->pid, qint64(::getpid()));
    }
    EXPECT_FALSE(QFileInfo::exists(secondLock)) << "the end of the program removes its lock";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Which locks stand for a program that may still have the board open: a process of this machine that
// runs and started when the lock says, or any process of another machine (it cannot be looked for).
// Those are asked about, naming who, where and since when; the lock stays that program's, and the
// question comes again until the user takes the board anyway ("Oui"): then the same lock is not
// asked about again, a new lock of that program is.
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
        const BoardTakeCheck check = locks.check(board, openAnywayQuestion(), u("le visagerie Club.obz reste ouvert."));
        EXPECT_EQ(check.kind, c.asked ? BoardTakeCheck::Kind::HeldByAnother : BoardTakeCheck::Kind::Free);
        locks.hold(board);
        QFile lock(boardLockPath(board));
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        if (!c.asked) {
            EXPECT_TRUE(check.text.isEmpty()) << check.text.toStdString();
            EXPECT_EQ(readBoardLock(board)->pid, qint64(::getpid())) << "taken over";
            continue;
        }
        EXPECT_EQ(lock.readAll(), standing) << "another program's lock is never replaced";
        EXPECT_EQ(check.path, QFileInfo(board).absoluteFilePath());
        ASSERT_TRUE(check.owner.has_value());
        EXPECT_EQ(check.owner->pid, other.pid);
        for (const QString &part : {u("« Classe.obz »"), u("Marie Durand (marie)"), u("sur l'ordinateur ") + other.host,
                                    u("depuis le 04/05/2026 à 10:22"), u("Voulez-vous néanmoins l'ouvrir ?"),
                                    u("Non : le visagerie Club.obz reste ouvert.")})
            EXPECT_TRUE(check.text.contains(part)) << part.toStdString() << "\n" << check.text.toStdString();
        // Until the user takes it anyway, it is asked about each time.
        EXPECT_EQ(locks.check(board, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::HeldByAnother);
        // "Oui": the same lock is not asked about again, a new one of that program is.
        locks.takeAnyway(locks.check(board, openAnywayQuestion(), u("rien.")));
        EXPECT_EQ(locks.check(board, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::Free);
        other.since = other.since.addSecs(3600);
        ASSERT_TRUE(writeBoardLock(board, other));
        EXPECT_EQ(locks.check(board, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::HeldByAnother);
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
    const BoardTakeCheck check = locks.check(board, openAnywayQuestion(), u("rien."));
    ASSERT_EQ(check.kind, BoardTakeCheck::Kind::HeldByAnother);
    const QString text = check.text;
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

// An entry at the lock's name that is no lock this program can read: the check gives back, once for
// that entry in the run, that the board is taken unguarded, with what stands there and where; then
// nothing more. No other program counts as holding the board, and the entry is left as it was.
TEST(BoardLock, AnEntryThatIsNoLockIsGivenBackOnceAsUnguarded)
{
    struct Case {
        const char *what;
        std::function<bool(const QByteArray &lock)> make;
        const char *told;
    };
    const QList<Case> cases = {
        {"a folder", [](const QByteArray &lock) { return ::mkdir(lock.constData(), 0755) == 0; }, "un dossier"},
        {"a named pipe", [](const QByteArray &lock) { return ::mkfifo(lock.constData(), 0644) == 0; }, "un tube nommé"},
        {"a text that is no lock", [](const QByteArray &lock) {
             QFile f(QFile::decodeName(lock));
             return f.open(QIODevice::WriteOnly) && f.write("pas un verrou\n") > 0;
         }, "un fichier qui n'est pas un verrou"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString board = dir.filePath("Classe.obz");
        const QByteArray lock = QFile::encodeName(boardLockPath(board));
        ASSERT_TRUE(c.make(lock));
        struct stat before {};
        ASSERT_EQ(::lstat(lock.constData(), &before), 0);
        BoardLocks locks;
        EXPECT_FALSE(locks.heldByAnother(board));
        const BoardTakeCheck first = locks.check(board, openAnywayQuestion(), u("rien."));
        EXPECT_EQ(first.kind, BoardTakeCheck::Kind::Unguarded);
        EXPECT_FALSE(first.owner.has_value());
        for (const QString &part : {u("« Classe.obz » s'ouvre sans verrou"), u("« .~lock.Classe.obz# »"),
                                    dir.path(), u(" contient ") + u(c.told) + u(".")})
            EXPECT_TRUE(first.text.contains(part)) << part.toStdString() << "\n" << first.text.toStdString();
        EXPECT_EQ(locks.check(board, openAnywayQuestion(), u("rien.")).kind, BoardTakeCheck::Kind::Free)
            << "told once for that entry in the run";
        locks.hold(board);
        EXPECT_TRUE(locks.held().isEmpty()) << "the board is unguarded";
        struct stat after {};
        ASSERT_EQ(::lstat(lock.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        locks.hold(QString());
    }
}

// An empty file at the lock's name a day old (a stick pulled just after the lock was made) guards
// nothing: the board is free, the next program to take it replaces the file with its lock, and the
// lock goes at its end. One of thirty seconds may still be a lock under way elsewhere: it is left as
// it is, and the board opens unguarded.
TEST(BoardLock, AnEmptyLockOlderThanAMinuteIsReplaced)
{
    struct Case {
        const char *what;
        qint64 ageSecs;
        bool replaced;
    };
    for (const Case &c : {Case{"a day old", 24 * 3600, true}, Case{"thirty seconds old", 30, false}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString board = dir.filePath("Classe.obz");
        const QString lock = boardLockPath(board);
        {
            QFile empty(lock);
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        const QDateTime then = QDateTime::currentDateTime().addSecs(-c.ageSecs);
        {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(then, QFileDevice::FileModificationTime));
        }
        {
            BoardLocks locks;
            const BoardTakeCheck check = locks.check(board, openAnywayQuestion(), u("rien."));
            EXPECT_EQ(check.kind, c.replaced ? BoardTakeCheck::Kind::Free : BoardTakeCheck::Kind::Unguarded);
            locks.hold(board);
            if (c.replaced) {
                EXPECT_EQ(locks.held(), QFileInfo(board).absoluteFilePath());
                EXPECT_EQ(lockPid(board), qint64(::getpid()));
            } else {
                EXPECT_EQ(locks.held(), QString());
                EXPECT_EQ(QFileInfo(lock).size(), 0);
            }
        }
        EXPECT_EQ(QFileInfo::exists(lock), !c.replaced) << "a lock replaced goes with its program";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), c.replaced ? 0 : 1) << "no work file left";
    }
}

// A user whose full name (or login, or machine name) runs to 10,000 characters still leaves a lock
// that every program reads back, naming him: each value is kept to its first characters.
TEST(BoardLock, ALockOfAVeryLongNameIsReadBackWhole)
{
    QTemporaryDir dir;
    const QString board = dir.filePath("Classe.obz");
    BoardLockOwner owner = anotherProgram(::getpid());
    owner.name = QString(10000, QChar(0x00E9)); // "é", two bytes each
    owner.user = QString(10000, QLatin1Char('m'));
    owner.host = QString(3000, QChar(0x4E2D)) + u("-poste");
    const QByteArray text = owner.text();
    EXPECT_LE(text.size(), 4096);
    ASSERT_TRUE(writeBoardLock(board, owner));
    const BoardLockEntry entry = lookAtBoardLock(board);
    ASSERT_EQ(entry.kind, BoardLockEntry::Kind::Lock) << entry.what.toStdString();
    EXPECT_TRUE(owner.name.startsWith(entry.owner->name));
    EXPECT_GE(entry.owner->name.size(), 40);
    EXPECT_TRUE(owner.user.startsWith(entry.owner->user));
    EXPECT_TRUE(owner.host.startsWith(entry.owner->host));
    EXPECT_EQ(entry.owner->pid, qint64(::getpid()));
    EXPECT_EQ(entry.owner->since, owner.since);
}

// A board file under a second name of its folder (a hard link): another program that has it open by
// its first name holds it under both. Saving or opening by the second name asks "déjà ouvert", and
// this program takes no lock of its own under that name meanwhile.
TEST(BoardLock, AHardLinkToABoardHeldElsewhereIsHeldToo)
{
    QTemporaryDir dir;
    const QString board = dir.filePath("Liste.obz"), link = dir.filePath("Copie.obz");
    {
        QFile f(board);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><DONNEES/>");
    }
    ASSERT_EQ(::link(QFile::encodeName(board).constData(), QFile::encodeName(link).constData()), 0);
    const RunningChild other;
    ASSERT_TRUE(writeBoardLock(board, anotherProgram(other.pid)));
    BoardLocks locks;
    EXPECT_TRUE(locks.heldByAnother(link));
    const BoardTakeCheck check = locks.check(link, replaceAnywayQuestion(), u("rien n'est enregistré."));
    EXPECT_EQ(check.kind, BoardTakeCheck::Kind::HeldByAnother);
    EXPECT_TRUE(check.text.contains(u("déjà ouvert"))) << check.text.toStdString();
    EXPECT_TRUE(check.text.contains(u("Marie Durand"))) << check.text.toStdString();
    locks.hold(link);
    EXPECT_EQ(locks.held(), QString());
    EXPECT_FALSE(QFileInfo::exists(boardLockPath(link)));
    // A copy of the file, under one name only, is another board.
    const QString another = dir.filePath("Autre.obz");
    QFile::copy(board, another);
    EXPECT_FALSE(locks.heldByAnother(another));
}
