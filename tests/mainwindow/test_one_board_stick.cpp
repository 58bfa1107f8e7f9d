// One board, one writer on what a shared folder or a stick does to the guard: a file system that
// holds no permissions and keeps times in whole seconds, and a program of three killed.
#include "OneWriterFixture.h"

#include <QDirIterator>

#include <utime.h>

using namespace onewriter_test;

namespace {

// The second program on a stick: the folder `stick` refuses mode changes and keeps whole seconds;
// each mode change asked is counted in `count`.
std::function<void(QProcess &)> onStick(const QString &stick, const QString &count)
{
    return [stick, count](QProcess &p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        addPreload(env, QStringLiteral(OMBRIX_FUSE_STICK));
        env.insert(u("OMBRIX_STICK_FOLDER"), stick);
        env.insert(u("OMBRIX_STICK_COUNT"), count);
        p.setProcessEnvironment(env);
    };
}

QStringList lockEntries(const QString &folder)
{
    return QDir(folder).entryList({u(".~lock*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// A stick whose driver refuses every mode change (ENOSYS): the program takes the board's lock all the
// same and keeps it, its edits are saved, it asks no mode change over and over while it waits, and it
// leaves neither its lock nor a work file at its end.
TEST_F(OneWriterTest, AFileSystemThatRefusesModesStillTakesTheLockAndTheSaves)
{
    SpecialFolders::createPath(dataFolder());
    const QString stick = dataFolder() + u("Cle");
    ASSERT_TRUE(QDir().mkpath(stick));
    boardPath = stick + u("/Liste.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    const QString count = dataFolder() + u("fchmod.count");
    OtherProgram b(onStick(stick, count));
    EXPECT_EQ(b.send(u("start")), boardPath);
    EXPECT_EQ(b.send(u("held")), boardPath);
    EXPECT_EQ(lockPid(boardPath), b.pid());
    b.send(u("edit 1 2 AAA"));
    EXPECT_EQ(classInFile(u("Martin*Paul")), u("AAA"));
    EXPECT_TRUE(b.boxes.isEmpty()) << b.texts.join(u("\n---\n")).toStdString();
    EXPECT_GT(QFileInfo(count).size(), 0) << "the driver was asked for modes";
    const qint64 asked = QFileInfo(count).size();
    b.send(u("wait 1500"));
    EXPECT_EQ(QFileInfo(count).size(), asked) << "no mode change asked while nothing happens";
    EXPECT_EQ(lockEntries(stick), QStringList{u(".~lock.Liste.obz#")});
    b.send(u("quit"));
    EXPECT_TRUE(b.ended());
    EXPECT_EQ(lockEntries(stick), QStringList());
    EXPECT_EQ(classInFile(u("Martin*Paul")), u("AAA"));
}

// On that stick the times are whole seconds and there is no change time: another program rewrites
// the board in place at the same size and puts its old time back (as "cp -p" does). The next save
// here sees what the file holds and asks before writing over it; "Non" keeps the other's edit.
TEST_F(OneWriterTest, TimesTooCoarseToShowAChangeAreCheckedByWhatTheFileHolds)
{
    SpecialFolders::createPath(dataFolder());
    const QString stick = dataFolder() + u("Cle");
    ASSERT_TRUE(QDir().mkpath(stick));
    boardPath = stick + u("/Liste.obz");
    writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}, {u("Durand"), u("Léa"), u("5B")}});
    EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
    OtherProgram b(onStick(stick, dataFolder() + u("fchmod.count")));
    EXPECT_EQ(b.send(u("start")), boardPath);
    const int martin = b.send(u("cell 1 0")) == u("Martin") ? 1 : 2;
    b.send(u("edit %1 2 AAA").arg(martin));
    ASSERT_EQ(classInFile(u("Martin*Paul")), u("AAA"));

    struct stat before {};
    const QByteArray file = QFile::encodeName(boardPath);
    ASSERT_EQ(::stat(file.constData(), &before), 0);
    QByteArray bytes = bytesOf(boardPath);
    const qsizetype at = bytes.indexOf(">5B<");
    ASSERT_GE(at, 0);
    bytes.replace(at, 4, ">7C<");
    {
        QFile f(boardPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)); // in place, no truncation: same file, same size
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    ASSERT_EQ(classInFile(u("Durand*Léa")), u("7C"));

    b.send(u("answer 7"));
    b.send(u("edit %1 2 BBB").arg(martin));
    EXPECT_EQ(b.boxes, QStringList{kChangedTitle}) << b.texts.join(u("\n---\n")).toStdString();
    EXPECT_EQ(classInFile(u("Durand*Léa")), u("7C")) << "the other program's edit is kept";
    b.send(u("quit"));
    EXPECT_TRUE(b.ended());
    EXPECT_EQ(classInFile(u("Durand*Léa")), u("7C"));
}

// Three programs on one board, the second and third opened it on "Oui"; the first is killed. Then
// exactly one of them holds the lock, and the other says in its caption that the board is open
// elsewhere too; when the holder quits, the other takes the lock, and a fourth program is asked.
TEST_F(OneWriterTest, ThreeProgramsAndTheFirstKilledTheGuardSurvives)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (window) {
            window->close();
            window.reset();
        }
        cleanHome();
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + u("Liste.obz");
        writeBoard(boardPath, {{u("Martin"), u("Paul"), u("6A")}});
        EcrireINI(iniPath(), u("File"), u("StartUpFile"), boardPath);
        auto first = std::make_unique<OtherProgram>();
        EXPECT_EQ(first->send(u("start")), boardPath);
        OtherProgram second, third;
        for (OtherProgram *p : {&second, &third}) {
            p->send(u("answer 6"));
            EXPECT_EQ(p->send(u("start")), boardPath);
            EXPECT_EQ(p->boxes, QStringList{kLockTitle});
        }
        // Both run their events as the first ends: each sees that end at the same moment.
        second.post(u("wait 1500"));
        third.post(u("wait 1500"));
        first->kill();
        first.reset();
        second.reply();
        third.reply();
        const qint64 pid = lockPid(boardPath);
        OtherProgram *holds = pid == second.pid() ? &second : pid == third.pid() ? &third : nullptr;
        ASSERT_NE(holds, nullptr) << "one of them takes the lock";
        OtherProgram *waits = holds == &second ? &third : &second;
        EXPECT_EQ(holds->send(u("held")), boardPath);
        EXPECT_EQ(waits->send(u("held")), QString()) << "the other one knows it holds nothing";
        EXPECT_TRUE(waits->send(u("caption")).contains(u("(aussi ouvert par"))) << "it says so";
        EXPECT_EQ(lockPid(boardPath), holds->pid());

        holds->send(u("quit"));
        EXPECT_TRUE(holds->ended());
        // A bound against a hang, not a speed check.
        QElapsedTimer t;
        t.start();
        while (lockPid(boardPath) != waits->pid() && t.elapsed() < 10000)
            waits->send(u("wait 100"));
        EXPECT_EQ(lockPid(boardPath), waits->pid()) << "the other takes the lock as it goes";
        EXPECT_EQ(waits->send(u("held")), boardPath);

        boxes.queue(vbNo);
        start();
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes()[0].title, kLockTitle) << "a fourth program is asked";
        waits->send(u("quit"));
    }
}
