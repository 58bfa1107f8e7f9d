// The file a write replaces: freed after the rename, a large one a slice at a time, and never
// closed while another program is being started.
#include "platform/desktop/PdfReader.h"

#include "DesktopFolders.h"
#include "platform/files/SafeFile.h"
#include "platform/files/ReplacedFiles.h"

#include "FileBytes.h"
#include "WorkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace ombrix;
using platformtest::readAll;
using platformtest::writeBytes;

// A large file that is replaced loses its name at the rename, and its blocks are freed afterwards a
// slice at a time; a file that still has another name is never shortened.
TEST(SafeFile, TheLargeFileReplacedIsFreedASliceAtATime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("visagerie.pdf");
    const qint64 large = qint64(200) << 20; // sparse: no block is written
    for (const bool otherName : {false, true}) {
        SCOPED_TRACE(otherName);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(old.resize(large));
        }
        const QString link = dir.filePath("lien.pdf");
        QFile::remove(link);
        if (otherName) {
            ASSERT_TRUE(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
        }
        SafeFile f(path);
        ASSERT_TRUE(f.open());
        ASSERT_TRUE(f.write("new", 3));
        ASSERT_TRUE(f.commit());
        EXPECT_EQ(readAll(path), "new");
        int slices = 0;
        while (f.freeReplacedStep())
            ++slices;
        EXPECT_EQ(slices, otherName ? 0 : 3);
        if (otherName) {
            EXPECT_EQ(QFileInfo(link).size(), large);
        }
    }
}

// A program started while the files a job replaced are being freed gets a copy of each open one until
// it runs; had the job closed its own copy meanwhile, the program's would be the last, and the
// freeing of the file would be the program's to do before it runs, with its starter waiting (half a
// second for 3,000 cards on a disk that discards what is freed). So no replaced file is closed while a
// program is being started: the freeing waits, and the start of the PDF reader is such a start.
TEST(SafeFile, NoReplacedFileIsClosedWhileAnotherProgramStarts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("carte.pdf"));
    writeBytes(path, QByteArray(100000, 'o'));
    // Whether this process holds the removed file open.
    const auto heldOpen = [&] { return testsupport::removedFilesHeld(dir.path()).contains(path); };
    SafeFile f(path);
    f.holdEveryReplaced();
    ASSERT_TRUE(f.open());
    ASSERT_TRUE(f.write("new", 3));
    ASSERT_TRUE(f.commit());
    const int held = f.releaseReplaced();
    ASSERT_GE(held, 0);
    ASSERT_TRUE(heldOpen());

    std::atomic<bool> freed{false};
    std::thread freeing;
    {
        const ReplacedFilesKept kept;
        freeing = std::thread([&] {
            SafeFile::freeHeld(held);
            freed = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // time enough to close 100 KB
        EXPECT_FALSE(freed);
        EXPECT_TRUE(heldOpen());
    }
    freeing.join();
    EXPECT_TRUE(freed);
    EXPECT_FALSE(heldOpen());

    // The reader is started only while no replaced file is being closed: it waits for a close
    // under way (here, another start that holds the files kept).
    std::atomic<bool> released{false};
    std::promise<void> holding;
    std::thread other([&] {
        const ReplacedFilesKept kept;
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        released = true;
    });
    holding.get_future().wait();
    ombrix::test::DesktopFolders desktop;
    desktop.entry("home/applications", "lecteur-test.desktop", "/bin/true %f");
    EXPECT_TRUE(startPdfReader(QStringLiteral("lecteur-test.desktop"), path));
    EXPECT_TRUE(released);
    other.join();
}
