// Files written whole and put in place together: a batch leaves every old file whole until it puts
// the new ones in place, in one flush; a file that cannot go in place keeps the old one and does not
// stop the others; a batch released before it commits leaves nothing behind.
#include "platform/files/SafeFileBatch.h"
#include "platform/files/SafeFileSeams.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <gtest/gtest.h>
#include <thread>
#include <mutex>

#include "platform/files/FileErrors.h"
#include "platform/jobs/WorkAside.h"
#include "platform/files/WrittenFiles.h"

#include <QDateTime>

#include <csignal>
#include <fcntl.h>
#include <atomic>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "WorkFiles.h"

using namespace ombrix;
using testsupport::workFileDescriptor;
using testsupport::workFiles;
using platformtest::readAll;
using platformtest::writeBytes;

namespace {

std::unique_ptr<SafeFile> written(const QString &path, const QByteArray &bytes)
{
    auto f = std::make_unique<SafeFile>(path);
    EXPECT_TRUE(f->open()) << path.toStdString();
    EXPECT_TRUE(f->write(bytes.constData(), bytes.size()));
    return f;
}

} // namespace

TEST(SafeFileBatch, OldFilesStayWholeUntilTheBatchPutsTheNewOnesInPlace)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << dir.filePath(QStringLiteral("carte%1.pdf").arg(i));
    writeBytes(paths[1], "old 1");
    writeBytes(paths[3], "old 3");
    ::chmod(QFile::encodeName(paths[3]).constData(), 0640);
    // A small limit: the older files are waited for, a unit of the worker each, as new ones come;
    // under the usual limit nothing waits (the one unit of a file added starts its disk writes).
    // Every unit passes the gate of the works aside, on its batch's worker: the units are counted
    // by thread. The unit of the commit sees the old files whole as it starts (nothing renamed
    // before it), and is held until the caller has answered (it answers while the unit runs).
    std::mutex countMutex;
    std::map<std::thread::id, int> unitsOf;
    std::atomic<bool> oldWhile{true};
    std::atomic<bool> committing{false};
    std::atomic<int> answers{0};
    const auto units = [&] {
        const std::lock_guard<std::mutex> lock(countMutex);
        int all = 0;
        for (const auto &[thread, count] : unitsOf)
            all += count;
        return all;
    };
    // The files replaced are freed at the end of the commit on a thread of their own, which passes
    // the gate too, after the renames: during the commit only the flushes' worker (the first to
    // pass) is counted.
    std::optional<std::thread::id> flushThread;
    setAsideGate([&] {
        {
            const std::lock_guard<std::mutex> lock(countMutex);
            if (committing) {
                if (!flushThread)
                    flushThread = std::this_thread::get_id();
                else if (*flushThread != std::this_thread::get_id())
                    return;
            }
            ++unitsOf[std::this_thread::get_id()];
        }
        if (!committing)
            return;
        if (readAll(paths[3]) != "old 3")
            oldWhile = false;
        const int seen = answers;
        for (int i = 0; i < 5000 && answers == seen; ++i)
            usleep(1000);
    });
    SafeFileBatch batch(1024), usual;
    for (int i = 0; i < paths.size(); ++i) {
        batch.add(written(paths[i], QByteArray(3000 + i, char('a' + i))));
        batch.settle();
        usual.add(written(dir.filePath(QStringLiteral("autre%1.pdf").arg(i)), "x"));
        usual.settle();
    }
    EXPECT_EQ(batch.pending(), 4);
    EXPECT_EQ(readAll(paths[1]), "old 1");
    EXPECT_EQ(readAll(paths[3]), "old 3");
    EXPECT_FALSE(QFile::exists(paths[0]));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()); // the files written have no name yet
    // The usual batch's worker ran the starts of its four files and the flushes of its commit:
    // nothing waited for the disk. The small batch's worker also waited for its three older files.
    committing = true;
    usual.commit([&] { ++answers; });
    const std::thread::id usualThread = *flushThread;
    {
        const std::lock_guard<std::mutex> lock(countMutex);
        EXPECT_EQ(unitsOf[usualThread], 4 + 1);
        flushThread.reset();
    }
    committing = false;
    const int settled = units();
    EXPECT_GE(settled - 5, 4 + 3);
    committing = true;
    batch.commit([&] { ++answers; });
    setAsideGate({});
    EXPECT_EQ(units(), settled + 1); // the flushes, together
    EXPECT_TRUE(oldWhile);
    EXPECT_GE(answers, 1);
    EXPECT_EQ(batch.commits(), 1);
    EXPECT_TRUE(batch.failures().isEmpty());
    EXPECT_EQ(batch.pending(), 0);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(readAll(paths[i]), QByteArray(3000 + i, char('a' + i)));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
    // A replaced file keeps its mode.
    EXPECT_EQ(QFileInfo(paths[3]).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadGroup);
}

// A batch that may keep no more files open puts those it holds in place before it takes the next,
// the caller's answer (its window's events) running meanwhile; the record of each file put in place
// gives the checksum of the bytes written, as the files' record computes it from the file.
TEST(SafeFileBatch, ABatchFullOfOpenFilesCommitsAnsweringAndTellsEachFilesChecksum)
{
    QTemporaryDir dir;
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit fewer = before;
    fewer.rlim_cur = std::min<rlim_t>(before.rlim_cur, 150); // the batch keeps 22 files open at most
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &fewer), 0);
    auto batch = std::make_unique<SafeFileBatch>();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    int answers = 0;
    QStringList paths;
    for (int i = 0; i < 60; ++i) {
        paths << dir.filePath(QStringLiteral("carte%1.pdf").arg(i));
        auto f = std::make_unique<SafeFile>(paths.last());
        f->sumWrites();
        ASSERT_TRUE(f->open());
        const QByteArray bytes = QByteArray("carte ") + QByteArray::number(i) + QByteArray(5000 + i, char('a' + i % 26));
        ASSERT_TRUE(f->write(bytes.constData(), 100));
        ASSERT_TRUE(f->write(QList<QByteArray>{bytes.mid(100, 7), bytes.mid(107)}));
        batch->add(std::move(f), [&answers] { ++answers; });
    }
    EXPECT_GE(batch->commits(), 2);
    EXPECT_GT(answers, 0);
    batch->commit([&answers] { ++answers; });
    ASSERT_EQ(batch->placed().size(), 60);
    for (const SafeFileBatch::Placed &p : batch->placed()) {
        qint64 size = -1;
        EXPECT_EQ(p.checksum, WrittenFiles::checksumOfFile(p.path, &size)) << p.path.toStdString();
        EXPECT_EQ(p.size, size);
    }
    batch.reset();
    joinLeftAside();
}

// A file noted as it was put in place is the program's without being read while it is still that
// file; any change, even one that keeps its size and its time of writing, or the same bytes under a
// new inode, has it read again and its checksum decides. A record of the earlier form still holds.
TEST(WrittenFiles, AFileStillAsItWasPutInPlaceIsKnownUnreadAndAnyChangeHasItRead)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeBytes(dir.filePath("a.pdf"), "old a"); // replaced by a rename; b and c get their names at once
    SafeFileBatch batch;
    for (const char *name : {"a.pdf", "b.pdf", "c d.pdf"}) {
        auto f = std::make_unique<SafeFile>(dir.filePath(name));
        f->sumWrites();
        ASSERT_TRUE(f->open());
        const QByteArray bytes = QByteArray("carte ") + name + QByteArray(4000, 'x');
        ASSERT_TRUE(f->write(bytes.constData(), bytes.size()));
        batch.add(std::move(f));
    }
    batch.commit();
    ASSERT_EQ(batch.placed().size(), 3);
    const auto statOf = [&](const QString &name) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0);
        return FileIdentity::of(st);
    };
    {
        WrittenFiles record(folder, QStringLiteral(".liste"));
        for (const SafeFileBatch::Placed &p : batch.placed()) {
            const QString name = QFileInfo(p.path).fileName();
            EXPECT_EQ(p.identity, statOf(name)) << name.toStdString();
            // b's checksum is wrong on purpose: only a file taken unread can pass with it.
            record.note(name, p.size, name == u"b.pdf" ? QByteArray(16, '0') : p.checksum, p.identity);
        }
        ASSERT_TRUE(record.save());
    }
    WrittenFiles record(folder, QStringLiteral(".liste"));
    record.load();
    EXPECT_EQ(record.listed(), (QStringList{"a.pdf", "b.pdf", "c d.pdf"}));
    EXPECT_TRUE(record.holds("a.pdf"));
    EXPECT_TRUE(record.holds("b.pdf")); // not read
    EXPECT_TRUE(record.holds("c d.pdf"));

    // b's bytes changed, its size and its time of writing put back: the change is seen, b is read,
    // and its checksum is not the one listed. (The file system's clock moves a tick at a time, a
    // few milliseconds: a change within the tick of the placing would keep its time.)
    usleep(50000);
    const QString b = dir.filePath("b.pdf");
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(b).constData(), &before), 0);
    {
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(0);
        f.write("C");
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(b).constData(), times, 0), 0);
    EXPECT_FALSE(record.holds("b.pdf"));

    // c's same bytes under a new inode: read, and still the program's by its checksum.
    const QString c = dir.filePath("c d.pdf");
    const QByteArray cBytes = readAll(c);
    writeBytes(dir.filePath("copie"), cBytes);
    ASSERT_EQ(::rename(QFile::encodeName(dir.filePath("copie")).constData(), QFile::encodeName(c).constData()), 0);
    EXPECT_TRUE(record.holds("c d.pdf"));
    EXPECT_NE(statOf("c d.pdf"), batch.placed()[2].identity);

    // The record's second lines, a line of the earlier form alone, and lines that are no record's.
    const QByteArray saved = readAll(record.recordPath());
    EXPECT_TRUE(saved.contains("\n= ")) << saved.toStdString();
    const QByteArray aLine = saved.left(saved.indexOf('\n') + 1);
    writeBytes(record.recordPath(), aLine + "= x 1 2 3 a.pdf\n= 1 2 3\n= 1 2 3 4 inconnu.pdf\n");
    WrittenFiles earlier(folder, QStringLiteral(".liste"));
    earlier.load();
    EXPECT_EQ(earlier.listed(), QStringList{"a.pdf"});
    EXPECT_TRUE(earlier.holds("a.pdf")); // read: its checksum is the one listed
    EXPECT_EQ(earlier.bytes(), aLine);
}

// The record of a folder of years, many thousand lines naming files long gone, a line longer than
// any path, a file whose size changed: what is read of it is the files still there as listed.
TEST(WrittenFiles, ARecordKeepsOnlyTheFilesStillThereAsListed)
{
    QTemporaryDir dir;
    for (const char *name : {"a.htm", "b.htm", "images/c.jpg"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dir.filePath(name)).absolutePath()));
        writeBytes(dir.filePath(name), QByteArray("contenu de ") + name);
    }
    QByteArray lines;
    // A line for a file of the folder, of its size as it is, or as it was (`sizeAdded`).
    const auto line = [&lines, &dir](const char *name, qint64 sizeAdded = 0) {
        const QByteArray bytes = readAll(dir.filePath(name));
        lines += WrittenFiles::checksum(bytes) + ' ' + QByteArray::number(bytes.size() + sizeAdded) + ' ' + name + '\n';
    };
    line("a.htm");
    for (int i = 0; i < 20000; ++i)
        lines += "0123456789abcdef 4096 classe_" + QByteArray::number(i) + ".htm\n";
    lines += "0123456789abcdef 1 " + QByteArray(70000, 'x') + '\n';
    line("b.htm", 7); // its size changed since
    line("images/c.jpg");
    writeBytes(dir.filePath(".liste"), lines);
    WrittenFiles record(dir.path(), QStringLiteral(".liste"));
    record.load();
    EXPECT_EQ(record.listed(), (QStringList{"a.htm", "images/c.jpg"}));
    EXPECT_TRUE(record.holds("a.htm"));
    EXPECT_FALSE(record.holds("b.htm"));
}

TEST(SafeFileBatch, AFileThatCannotGoInPlaceKeepsItsNameAndTheOthersGo)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("bonne.pdf"), blocked = dir.filePath("bloquee.pdf");
    ASSERT_TRUE(QDir().mkpath(blocked + "/contenu")); // a folder holding a file under the card's name
    writeBytes(good, "old");
    SafeFileBatch batch;
    batch.add(written(blocked, "new blocked"));
    batch.add(written(good, "new good"));
    batch.commit();
    ASSERT_EQ(batch.failures().size(), 1);
    EXPECT_EQ(batch.failures()[0].path, blocked);
    EXPECT_NE(batch.failures()[0].error, 0);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(readAll(good), "new good");
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// Forty files put in place together, on several threads: each goes in place but those that cannot,
// each failure told with its own file; of eight files of one name, the one added last stays.
TEST(SafeFileBatch, ManyFilesGoInPlaceTogetherTheLastOfANameStayingAndEachFailureItsOwn)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("même.pdf")), "old");
    SafeFileBatch batch;
    QStringList blocked;
    std::map<QString, QByteArray> expected;
    for (int i = 0; i < 40; ++i) {
        const QString path =
            dir.filePath(i % 5 == 3 ? QStringLiteral("même.pdf") : QStringLiteral("carte%1.pdf").arg(i));
        if (i % 13 == 6) { // 6, 19, 32: a folder holding a file under the card's name
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/contenu")));
            blocked << path;
        }
        const QByteArray bytes = "carte " + QByteArray::number(i);
        batch.add(written(path, bytes));
        if (!blocked.contains(path))
            expected[path] = bytes;
    }
    batch.commit();
    QStringList failed;
    for (const SafeFileBatch::Failure &f : batch.failures()) {
        failed << f.path;
        EXPECT_NE(f.error, 0) << f.path.toStdString();
    }
    EXPECT_EQ(failed, blocked);
    EXPECT_EQ(batch.placed().size(), 40 - blocked.size());
    for (const auto &[path, bytes] : expected)
        EXPECT_EQ(readAll(path), bytes) << path.toStdString();
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("même.pdf"))), "carte 38");
    for (const QString &path : blocked)
        EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

TEST(SafeFileBatch, ABatchReleasedBeforeItCommitsLeavesTheOldFilesAndNoWorkFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.pdf"), b = dir.filePath("b.pdf");
    writeBytes(a, "old a");
    {
        SafeFileBatch batch;
        batch.add(written(a, "new a"));
        batch.add(written(b, "new b"));
    }
    EXPECT_EQ(readAll(a), "old a");
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// The files a batch replaces lose their names at the renames but are held open through them (a
// rename that frees a file's blocks waits for the disk, which hundreds of cards add up to seconds):
// the commit returns with them still held, and a thread left aside frees them all, nothing kept
// open afterwards.
TEST(SafeFileBatch, TheFilesReplacedAreFreedAfterTheCommitOnAThreadLeftAside)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << dir.filePath(QStringLiteral("carte%1.pdf").arg(i));
        writeBytes(paths[i], QByteArray(100000, char('0' + i)));
    }
    // The open files of this process that name a removed file of the folder.
    const auto heldRemoved = [&] { return testsupport::removedFilesHeld(dir.path()).size(); };
    // The units that start each file's disk writes and the commit's one unit (the flushes and
    // renames) go; the work after them, the freeing, waits at the gate until the test has looked.
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    setAsideGate([&] {
        if (++calls < 5)
            return;
        for (int i = 0; i < 5000 && !release; ++i)
            usleep(1000);
    });
    SafeFileBatch batch;
    for (int i = 0; i < 3; ++i)
        batch.add(written(paths[i], "new"));
    batch.commit();
    for (const QString &p : paths)
        EXPECT_EQ(readAll(p), "new");
    EXPECT_EQ(heldRemoved(), 3);
    release = true;
    joinLeftAside();
    setAsideGate({});
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(heldRemoved(), 0);
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

namespace {

// A process of its own writes `bytes` over `target` through a work file, tells the parent through
// `ready` once they are all written (the file not yet put in place), and waits to be killed.
pid_t writeThenWait(const QString &target, qint64 bytes, bool nameless, int ready)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const SafeFileNamelessSeam seam(nameless);
    SafeFile f(target);
    if (!f.open())
        ::_exit(2);
    const QByteArray block(1 << 20, 'n');
    for (qint64 done = 0; done < bytes; done += block.size())
        if (!f.write(block.constData(), block.size()))
            ::_exit(3);
    f.startWriteback(0, f.size());
    const char one = 1;
    if (::write(ready, &one, 1) != 1)
        ::_exit(4);
    for (;;)
        ::pause();
}

// Kills with SIGKILL a process started by `writeThenWait` once it has written its bytes.
void killWhenWritten(pid_t pid, int ready)
{
    char got = 0;
    ASSERT_EQ(::read(ready, &got, 1), 1) << "the writer did not get as far as its bytes";
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

} // namespace

// A work file has no name while it is written: a writer killed before the end leaves the older file
// whole and nothing else in the folder. Where the file system names work files, the one a killed
// writer left is removed by the next job's clean-up once it is old enough (a write under way is
// never touched).
TEST(SafeFile, AWriterKilledMidWriteLeavesNoWorkFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("visagerie.pdf");
    writeBytes(target, "older board");
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t pid = writeThenWait(target, qint64(8) << 20, nameless, pipeEnds[1]);
        ASSERT_GT(pid, 0);
        ::close(pipeEnds[1]);
        if (nameless) {
            // While it writes, nothing is seen beside the older file.
            char got = 0;
            ASSERT_EQ(::read(pipeEnds[0], &got, 1), 1);
            EXPECT_TRUE(workFiles(dir.path()).isEmpty());
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        } else {
            killWhenWritten(pid, pipeEnds[0]);
        }
        ::close(pipeEnds[0]);
        EXPECT_EQ(readAll(target), "older board");
        if (nameless) {
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"visagerie.pdf"});
            continue;
        }
        // A named work file stays after the kill; the next job's clean-up removes it once it is a
        // minute old, and leaves the older file alone.
        const QStringList left = workFiles(dir.path());
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(QFileInfo(dir.filePath(left[0])).size(), qint64(8) << 20);
        EXPECT_EQ(FileErrors::removeStaleWorkFiles(dir.path()), 0); // too young: maybe a write under way
        const QByteArray leftPath = QFile::encodeName(dir.filePath(left[0]));
        const timespec old[2] = {{QDateTime::currentSecsSinceEpoch() - 120, 0},
                                 {QDateTime::currentSecsSinceEpoch() - 120, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, leftPath.constData(), old, 0), 0);
        EXPECT_EQ(FileErrors::removeStaleWorkFiles(dir.path()), 1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"visagerie.pdf"});
        EXPECT_EQ(readAll(target), "older board");
    }
}

// A nameless work file takes the target's name when no file has it, and replaces a file that has
// it (its mode kept); discarded, it leaves nothing. A named work file (a file system that cannot
// make a nameless one) does the same, its name seen while it is written.
TEST(SafeFile, TheWorkFileIsNamedOnlyWhenItGoesInPlace)
{
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless);
        const SafeFileNamelessSeam seam(nameless);
        QTemporaryDir dir;
        const QString fresh = dir.filePath("nouveau.pdf"), old = dir.filePath("ancien.pdf"),
                      dropped = dir.filePath("abandon.pdf");
        writeBytes(old, "old");
        ::chmod(QFile::encodeName(old).constData(), 0640);
        SafeFile a(fresh), b(old), c(dropped);
        for (SafeFile *f : {&a, &b, &c}) {
            ASSERT_TRUE(f->open());
            ASSERT_TRUE(f->write("new", 3));
            EXPECT_EQ(f->nameless(), nameless);
        }
        EXPECT_EQ(workFiles(dir.path()).size(), nameless ? 0 : 3);
        ASSERT_TRUE(a.commit());
        ASSERT_TRUE(b.commit());
        c.discard();
        EXPECT_EQ(readAll(fresh), "new");
        EXPECT_EQ(readAll(old), "new");
        EXPECT_EQ(QFileInfo(old).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::ReadGroup);
        EXPECT_FALSE(QFile::exists(dropped));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"ancien.pdf", "nouveau.pdf"}));
    }
}

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(07777);
}

} // namespace

// The tests' seams put back what was set before them as they go, however the test leaves: nested,
// each gives back the setting under it, and the program's own (nameless work files) comes back last.
TEST(SafeFile, TheTestSeamsPutBackTheSettingBeforeThem)
{
    QTemporaryDir dir;
    const auto namelessNow = [&] {
        SafeFile f(dir.filePath("essai.pdf"));
        EXPECT_TRUE(f.open());
        const bool nameless = f.nameless();
        f.discard();
        return nameless;
    };
    if (!namelessNow())
        GTEST_SKIP() << "this file system makes no nameless file";
    {
        const SafeFileNamelessSeam named(false);
        EXPECT_FALSE(namelessNow());
        {
            const SafeFileNamelessSeam nameless(true);
            EXPECT_TRUE(namelessNow());
        }
        EXPECT_FALSE(namelessNow());
        int steps = 0;
        {
            const SafeFileBeforeRenameSeam counted([&](const QString &) { ++steps; });
            SafeFile f(dir.filePath("essai.pdf"));
            ASSERT_TRUE(f.open());
            ASSERT_TRUE(f.commit());
        }
        SafeFile g(dir.filePath("essai.pdf"));
        ASSERT_TRUE(g.open());
        ASSERT_TRUE(g.commit());
        EXPECT_EQ(steps, 1);
    }
    EXPECT_TRUE(namelessNow());
}

// A flush that fails (the worker's, say) tells its error and leaves the work file as it is: its owner
// discards it once the flush has ended, and the file of that name stays whole.
TEST(SafeFile, AFailedFlushLeavesTheWorkFileToItsOwner)
{
    const SafeFileNamelessSeam seam(false);
    QTemporaryDir dir;
    const QString target = dir.filePath("visagerie.pdf");
    writeBytes(target, "older board");
    SafeFile f(target);
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write("new board", 9));
    // The descriptor now names the file without write access: the flush fails.
    const int fd = workFileDescriptor(dir.path());
    ASSERT_GE(fd, 0);
    const QStringList work = workFiles(dir.path());
    ASSERT_EQ(work.size(), 1);
    const int path = ::open(QFile::encodeName(dir.filePath(work[0])).constData(), O_PATH | O_CLOEXEC);
    ASSERT_GE(path, 0);
    ASSERT_EQ(::dup2(path, fd), fd);
    ::close(path);
    EXPECT_FALSE(f.flush());
    EXPECT_EQ(f.error(), EBADF);
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(workFiles(dir.path()), work);
    f.discard();
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
    EXPECT_EQ(readAll(target), "older board");
}

// The work file is owner-only while it is written and takes its mode (that of the file it replaces,
// else a new file's) as it goes in place; it is renamed while still open, so locked: the clean-up of
// another job's stale work files, run just before the rename, leaves it alone.
TEST(SafeFile, TheWorkFileIsOwnerOnlyAndLockedUntilItHasTheTargetsName)
{
    const mode_t mask = ::umask(022);
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless);
        const SafeFileNamelessSeam seam(nameless);
        QTemporaryDir dir;
        const QString fresh = dir.filePath("nouveau.pdf"), old = dir.filePath("ancien.pdf");
        writeBytes(old, "old");
        ::chmod(QFile::encodeName(old).constData(), 0640);
        int removed = 0;
        QList<mode_t> renamed; // the mode of each work file as it is renamed
        std::optional<SafeFileBeforeRenameSeam> beforeRename;
        beforeRename.emplace([&](const QString &workFile) {
            renamed << modeOf(workFile);
            removed += FileErrors::removeStaleWorkFiles(dir.path(), 0);
        });
        SafeFile a(fresh), b(old);
        for (SafeFile *f : {&a, &b}) {
            ASSERT_TRUE(f->open());
            ASSERT_TRUE(f->write("new", 3));
        }
        if (!nameless) {
            const QStringList work = workFiles(dir.path());
            ASSERT_EQ(work.size(), 2);
            for (const QString &w : work)
                EXPECT_EQ(modeOf(dir.filePath(w)), mode_t(0600)) << w.toStdString();
        }
        EXPECT_TRUE(a.commit()) << a.error();
        EXPECT_TRUE(b.commit()) << b.error();
        beforeRename.reset();
        // Renamed: the file that replaces another, and a named work file whatever its target.
        EXPECT_EQ(renamed, nameless ? QList<mode_t>{0640} : (QList<mode_t>{0644, 0640}));
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(readAll(fresh), "new");
        EXPECT_EQ(readAll(old), "new");
        EXPECT_EQ(modeOf(fresh), mode_t(0644));
        EXPECT_EQ(modeOf(old), mode_t(0640));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"ancien.pdf", "nouveau.pdf"}));
    }
    ::umask(mask);
}

// The sums the folders' records already hold: the same bytes must keep giving the same sum, however
// they come (a record written by an earlier run names its files by them), and the empty sum is the
// well-known one of this 64-bit hash.
TEST(RunningChecksum, KeepsTheSumsOfTheRecordsAlreadyWrittenWhateverTheSlices)
{
    std::vector<unsigned char> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    const struct {
        size_t length;
        const char *sum;
    } cases[] = {{0, "ef46db3751d8e999"},  {1, "a96c7f0ce858bbb7"},  {4, "c60d15b1e3ff8f04"},
                 {31, "4a74f3a1a39ad4a1"}, {32, "8d57d6a4671cc43d"}, {33, "62c9fd21ed857664"},
                 {100, "efa0ad2d3e70c151"}, {5000, "aa5b264f05aca4d4"}};
    for (const auto &c : cases) {
        RunningChecksum whole;
        whole.add(bytes.data(), c.length);
        EXPECT_EQ(whole.hex(), QByteArray(c.sum)) << c.length << " bytes at once";
        // The same bytes in uneven slices, across the 32-byte stripes.
        for (const size_t step : {size_t(1), size_t(5), size_t(31), size_t(33), size_t(1000)}) {
            RunningChecksum sliced;
            for (size_t at = 0; at < c.length; at += step)
                sliced.add(bytes.data() + at, std::min(step, c.length - at));
            EXPECT_EQ(sliced.hex(), QByteArray(c.sum)) << c.length << " bytes by " << step;
        }
    }
}
