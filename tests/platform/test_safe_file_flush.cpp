// The flush of files written whole: a failed write that a wait for the disk found is told by the
// flush (the system tells it only once), and a batch of many files flushed by one flush of their file
// system still tells each file's own failure, the other files going in place.
#include "platform/files/SafeFileBatch.h"
#include "platform/files/SafeFileSeams.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>
#include "WorkFiles.h"

using namespace ombrix;
using testsupport::workFileDescriptor;
using testsupport::workFiles;
using platformtest::readAll;
using platformtest::writeBytes;

namespace {

// Has the descriptor of the work file of `folder` name the file without access to its bytes: every
// wait for its writes and every flush through it then fails (EBADF). Gives back the descriptor it
// had (to put back with `restore`), or -1.
int spoilWorkFile(const QString &folder)
{
    const int fd = workFileDescriptor(folder);
    const QStringList work = workFiles(folder);
    if (fd < 0 || work.size() != 1)
        return -1;
    const int kept = ::dup(fd);
    const int path = ::open(QFile::encodeName(QDir(folder).filePath(work[0])).constData(), O_PATH | O_CLOEXEC);
    if (kept < 0 || path < 0 || ::dup2(path, fd) != fd)
        return -1;
    ::close(path);
    return kept;
}

void restore(const QString &folder, int kept)
{
    const int fd = workFileDescriptor(folder);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::dup2(kept, fd), fd);
    ::close(kept);
}

} // namespace

// A wait for the disk writes finds a write that failed; the file's writes are whole again by the
// time of the flush (the system tells a failure once, to the first call that asks). The flush, and
// the check after a flush of the file system, still fail with that error, and the old file stays.
TEST(SafeFile, AFailedWriteFoundByAWaitFailsTheFlush)
{
    const SafeFileNamelessSeam seam(false); // a named work file, to be found through its descriptor
    const std::map<const char *, std::function<bool(SafeFile &)>> ends = {
        {"flush", [](SafeFile &f) { return f.flush(); }},
        {"check after the file system's flush",
         [](SafeFile &f) { return f.flushFileSystem() == 0 && f.checkFlushed(); }},
    };
    for (const auto &[name, end] : ends) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("visagerie.pdf"));
        writeBytes(target, "older board");
        SafeFile f(target);
        ASSERT_TRUE(f.open());
        const QByteArray bytes(3 << 20, 'x');
        ASSERT_TRUE(f.write(bytes.constData(), bytes.size()));
        const int kept = spoilWorkFile(dir.path());
        ASSERT_GE(kept, 0);
        f.settle(0, f.size()); // the wait's failure
        restore(dir.path(), kept);
        EXPECT_FALSE(end(f));
        EXPECT_EQ(f.error(), EBADF);
        f.discard();
        EXPECT_EQ(readAll(target), "older board");
        EXPECT_TRUE(workFiles(dir.path()).isEmpty());
    }
}

// Twenty files, flushed together by their file system. One of them failed: a wait for its disk
// writes found a failed write (the first file of the batch, or one in its middle), or its descriptor
// fails every flush, the file system's too when it is the first file's. That file keeps its old file
// and is told with its own error; every other file goes in place.
TEST(SafeFileBatch, ManyFilesFlushedTogetherTellEachFailureAsItsOwn)
{
    const SafeFileNamelessSeam seam(false);
    struct Case {
        int failing;
        bool everyFlushFails;
    };
    for (const Case c : {Case{0, false}, Case{10, false}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << c.failing << (c.everyFlushFails ? ", every flush fails" : ""));
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("seule")));
        const QString alone = dir.filePath(QStringLiteral("seule"));
        SafeFileBatch batch;
        QString failing;
        for (int i = 0; i < 20; ++i) {
            const QString path = i == c.failing ? QDir(alone).filePath(QStringLiteral("carte.pdf"))
                                                : dir.filePath(QStringLiteral("carte%1.pdf").arg(i));
            writeBytes(path, "old " + QByteArray::number(i));
            auto f = std::make_unique<SafeFile>(path);
            ASSERT_TRUE(f->open());
            const QByteArray bytes = "new " + QByteArray::number(i);
            ASSERT_TRUE(f->write(bytes.constData(), bytes.size()));
            if (i == c.failing) {
                const int kept = spoilWorkFile(alone);
                ASSERT_GE(kept, 0);
                if (c.everyFlushFails) {
                    ::close(kept);
                } else {
                    f->settle(0, f->size()); // finds the failure; the file is whole again after
                    restore(alone, kept);
                }
                failing = path;
            }
            batch.add(std::move(f));
        }
        batch.commit();
        ASSERT_EQ(batch.failures().size(), 1);
        EXPECT_EQ(batch.failures()[0].path, failing);
        EXPECT_EQ(batch.failures()[0].error, EBADF);
        EXPECT_EQ(batch.placed().size(), 19);
        EXPECT_EQ(readAll(failing), "old " + QByteArray::number(c.failing));
        for (int i = 0; i < 20; ++i) {
            if (i == c.failing)
                continue;
            EXPECT_EQ(readAll(dir.filePath(QStringLiteral("carte%1.pdf").arg(i))), "new " + QByteArray::number(i));
        }
        EXPECT_TRUE(workFiles(dir.path()).isEmpty());
        EXPECT_TRUE(workFiles(alone).isEmpty());
    }
}
