// The child process that reads an .xls workbook: it holds none of the program's files, the
// replaced-files lock is let go once it has closed them, and a child that never answers is stopped
// by its deadline or by "Annuler", the child gone in both cases.
#include "OfficeFixtures.h"
#include "WindowTurns.h"

#include "platform/jobs/Progress.h"
#include "platform/files/ReplacedFiles.h"
#include "platform/office/Spreadsheet.h"

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <signal.h>
#include <stdexcept>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::office;
using office_test::workbooks;

namespace {

// In the child: writes its process id into `path`, then turns forever.
[[noreturn]] void spinNamingItself(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray pid = QByteArray::number(::getpid());
    if (fd >= 0 && ::write(fd, pid.constData(), size_t(pid.size())) == pid.size())
        ::close(fd);
    volatile unsigned long turns = 0;
    for (;;)
        turns = turns + 1;
}

// The child whose id was written into `path` has ended and been reaped.
bool childGone(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = pid_t(f.readAll().toInt());
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The progress window of the read: it remembers what the read showed, and asks for "Annuler" once
// `cancelWhen` holds.
struct CancellingWindow : SilentProgressWindow {
    std::function<bool()> cancelWhen;
    // The window's turns while the read waits for the child.
    testsupport::ScopedTurn turns{[this] {
        if (visible && cancellable && cancelWhen && cancelWhen())
            Annulation_Demandee() = true;
    }};
};

class XlsChild : public ::testing::Test {
protected:
    void SetUp() override { setProgressWindow(&window); }
    void TearDown() override { setProgressWindow(nullptr); }

    QString book() const { return workbooks() + QStringLiteral("values.xls"); }
    QString pidFile() const { return dir.filePath(QStringLiteral("child.pid")); }

    QTemporaryDir dir;
    CancellingWindow window;
};

} // namespace

// A child that never answers, as it opens the workbook or as it reads a sheet, is stopped at the
// deadline; the read says so and leaves nothing half read.
TEST_F(XlsChild, aSpinningChildIsStoppedAtItsDeadline)
{
    for (const bool atSheet : {false, true}) {
        SCOPED_TRACE(atSheet ? "sheet" : "open");
        QFile::remove(pidFile());
        bool spin = !atSheet; // read by each child as it was when the child started
        const QByteArray path = QFile::encodeName(pidFile());
        ReadOptions options;
        options.xlsDeadlineMs = 2000;
        options.xlsChildStep = [&spin, path] {
            if (spin)
                spinNamingItself(path);
        };
        Spreadsheet reading;
        reading.setOptions(options);
        bool read = reading.open(book());
        if (atSheet) {
            ASSERT_TRUE(read) << reading.error().description.toStdString();
            spin = true;
            read = reading.selectSheet(1);
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(reading.error().number, 1004);
        EXPECT_TRUE(reading.error().description.contains(QStringLiteral("sa lecture a dépassé 2 secondes")))
            << reading.error().description.toStdString();
        EXPECT_EQ(reading.sheet().cellCount(), 0);
        EXPECT_TRUE(childGone(pidFile()));
        // The window offered "Annuler" while it waited, and is gone.
        EXPECT_TRUE(window.info.contains(QStringLiteral("values.xls"))) << window.info.toStdString();
        EXPECT_FALSE(window.visible);
    }
}

// "Annuler" stops the child. While it runs, the replaced files are no longer kept: a program that
// frees one does not wait for the whole parse (the child has closed its copies first).
TEST_F(XlsChild, annulerStopsTheChildWhichHoldsNoReplacedFileMeanwhile)
{
    std::atomic<bool> lockTaken{false};
    std::future<void> taker;
    window.cancelWhen = [&] {
        if (!taker.valid())
            taker = std::async(std::launch::async, [&] {
                const ReplacedFilesKept kept;
                lockTaken = true;
            });
        return lockTaken.load();
    };
    const QByteArray path = QFile::encodeName(pidFile());
    ReadOptions options;
    options.xlsDeadlineMs = 60000;
    options.xlsChildStep = [path] { spinNamingItself(path); };
    Spreadsheet reading;
    reading.setOptions(options);
    EXPECT_FALSE(reading.open(book()));
    EXPECT_TRUE(lockTaken);
    EXPECT_TRUE(reading.error().description.contains(QStringLiteral("sa lecture a été annulée")))
        << reading.error().description.toStdString();
    EXPECT_TRUE(childGone(pidFile()));
    EXPECT_EQ(window.unloads, 1);
    if (taker.valid())
        taker.wait();
}

// The child closes every file it got from the program (a file this process holds open without
// close-on-exec among them) before libfreexl runs: only the standard files and its pipe are left.
TEST_F(XlsChild, theChildHoldsNoFileOfTheProgram)
{
    const int held = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC: a fork keeps it
    ASSERT_GE(held, 0);
    ReadOptions options;
    options.xlsChildStep = [] {
        DIR *fds = ::opendir("/proc/self/fd");
        if (!fds)
            ::_exit(8);
        int others = 0;
        while (const dirent *e = ::readdir(fds)) {
            const int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd > 2 && fd != ::dirfd(fds))
                ++others;
        }
        ::closedir(fds);
        if (others != 1) // the pipe alone
            ::_exit(9);
    };
    Spreadsheet reading;
    reading.setOptions(options);
    EXPECT_TRUE(reading.open(book()) && reading.selectSheet(1)) << reading.error().description.toStdString();
    EXPECT_GT(reading.sheet().cellCount(), 0);
    ::close(held);
}

// A turn of the window's loop that throws while the child still reads (an error of the window's
// thread) leaves no pipe open and no child behind: the child is stopped and reaped, the progress
// window gone.
TEST_F(XlsChild, aThrowDuringTheWaitStopsAndReapsTheChild)
{
    const auto openFiles = [] {
        int n = 0;
        if (DIR *fds = ::opendir("/proc/self/fd")) {
            while (const dirent *e = ::readdir(fds))
                n += e->d_name[0] != '.';
            ::closedir(fds);
        }
        return n;
    };
    const QByteArray path = QFile::encodeName(pidFile());
    ReadOptions options;
    options.xlsDeadlineMs = 60000;
    options.xlsChildStep = [path] { spinNamingItself(path); };
    testsupport::ScopedTurn throwing{[this] {
        if (window.visible && QFile::exists(pidFile()))
            throw std::runtime_error("turn failed");
    }};
    const int before = openFiles();
    bool thrown = false;
    {
        Spreadsheet reading;
        reading.setOptions(options);
        try {
            reading.open(book());
        } catch (const std::runtime_error &) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(childGone(pidFile()));
    EXPECT_EQ(openFiles(), before);
    EXPECT_FALSE(window.visible);
}
