// The end of a document in units of work: a megabyte of a photo at a time, the file's bytes waited
// for on the disk within the write-back limit, the file put in place by the last unit only.
#include "TestUtil.h"
#include "WritingFixtures.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileSeams.h"
#include "platform/desktop/VbError.h"
#include "platform/jobs/WorkAside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include "WorkFiles.h"

using namespace ombrix;
using testsupport::workFileDescriptor;
using namespace pdftest;

namespace {

// The file's bytes less its creation date (both writings give dates of the same length).
QByteArray withoutDate(const QByteArray &pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9]+\\)"));
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

} // namespace

// The end of the document copies a photo a megabyte a unit, the caller's turn between the units;
// the file it makes is the file `PDFEndDoc` makes with no turn, and the older file of that name stays
// whole until the end puts the new one in place.
TEST(PdfWriting, TheEndComesInUnitsAndTheOlderFileStaysWholeUntilTheNewIsComplete)
{
    QTemporaryDir dir;
    QStringList photos;
    qint64 photoBytes = 0;
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = largeJpeg(i == 1 ? 2 : 40, i); // 2.6 MB, 130 KB, 2.6 MB
        photos << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        writeFile(photos.last(), bytes);
        photoBytes += bytes.size();
    }
    MsgBoxResponder boxes;
    const QString whole = dir.filePath("entier.pdf"), units = dir.filePath("unites.pdf");
    {
        ZeltPDF pdf;
        begin(pdf, whole);
        placePhotos(pdf, photos);
        pdf.PDFEndDoc();
    }
    writeFile(units, "older board");
    int steps = 0;
    QList<int> written;
    {
        ZeltPDF pdf;
        begin(pdf, units);
        placePhotos(pdf, photos);
        bool older = true;
        EXPECT_TRUE(pdf.PDFEndDoc([&] {
            ++steps;
            written << pdf.photosWritten();
            if (!pdf.fileInPlace())
                older = older && readFile(units) == QByteArray("older board");
            return true;
        }));
        EXPECT_TRUE(older);
        EXPECT_TRUE(pdf.fileInPlace());
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_GE(steps, int((photoBytes + (1 << 20) - 1) >> 20)); // a megabyte of photo a unit at most
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.first(), 0);
    EXPECT_EQ(written.last(), 3);
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
    EXPECT_EQ(withoutDate(readFile(units)), withoutDate(readFile(whole)));
    QString report;
    EXPECT_TRUE(qpdfCheckClean(units, &report)) << report.toStdString();
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();

    // A turn that says no before the file is in place leaves the older file whole and no work file.
    {
        ZeltPDF pdf;
        begin(pdf, units);
        placePhotos(pdf, photos);
        int turns = 0;
        EXPECT_FALSE(pdf.PDFEndDoc([&] { return ++turns < 4; }));
        EXPECT_FALSE(pdf.fileInPlace());
        EXPECT_LT(pdf.photosWritten(), photos.size());
    }
    EXPECT_EQ(withoutDate(readFile(units)), withoutDate(readFile(whole)));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
}

// The bytes that wait for the disk stay within the write-back limit: with a small limit the older
// ones are waited for as the file grows, and the file is on disk before the last unit puts it in place.
TEST(PdfWriting, ASmallWritebackLimitKeepsFewBytesWaitingForTheDisk)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 4);
    const auto largestWait = [&](qint64 limit, qint64 *beforeLast) {
        ZeltPDF pdf;
        if (limit > 0)
            pdf.setWritebackLimit(limit);
        begin(pdf, dir.filePath("limite.pdf"));
        placePhotos(pdf, photos);
        qint64 largest = 0;
        // Measured at every turn: between the units, and while the end waits for the disk; the
        // last turn comes once the file's last bytes and its flush are done, before the rename.
        pdf.PDFEndDoc([&] {
            const qint64 waiting = pdf.bytesNotOnDisk();
            largest = std::max(largest, waiting);
            *beforeLast = waiting;
            return true;
        });
        return largest;
    };
    qint64 beforeLast = -1;
    const qint64 small = largestWait(256 << 10, &beforeLast);
    // The limit, plus what one write may add before its writes are started (2 MB), one buffer, and
    // the few kilobytes of the objects written around a photo in the same unit.
    EXPECT_LE(small, (256 << 10) + (3 << 20) + (64 << 10));
    EXPECT_EQ(beforeLast, 0);
    EXPECT_EQ(ZeltPDF().writebackLimit(), kDefaultWritebackLimit);
    const qint64 usual = largestWait(0, &beforeLast);
    EXPECT_GE(usual, 8 << 20); // the whole file may wait under the usual 32 MB
    EXPECT_EQ(beforeLast, 0);
    QString report;
    EXPECT_TRUE(qpdfCheckClean(dir.filePath("limite.pdf"), &report)) << report.toStdString();
}

// A photo whose end changes while its first megabyte is already in the file stops the document.
TEST(PdfWriting, APhotoChangedWhileItIsCopiedStopsTheDocument)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("p.jpg"), path = dir.filePath("change.pdf");
    QByteArray bytes = largeJpeg(40, 1);
    writeFile(jpg, bytes);
    {
        ZeltPDF pdf;
        begin(pdf, path);
        pdf.PDFImage(jpg, 10, 10, 40, 30);
        int turns = 0;
        try {
            pdf.PDFEndDoc([&] {
                if (++turns == 2) { // the first megabyte is in the file
                    bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x55); // same size, another end
                    writeFile(jpg, bytes);
                }
                return true;
            });
            FAIL() << "no error";
        } catch (const VbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("a changé ou disparu"))) << e.description().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// Every wait for the disk of a single document runs on a worker thread: the older bytes beyond the
// write-back limit while the photos are copied, then the rest of the file and its flush. The
// writer's own thread never waits for the disk (the worker's steps pass the gate of the works
// aside, never on the writer's thread).
TEST(PdfWriting, TheWaitsForTheDiskRunOnAWorker)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 4);
    std::mutex lock;
    std::set<std::thread::id> threads;
    int waits = 0;
    setAsideGate([&] {
        const std::lock_guard<std::mutex> hold(lock);
        threads.insert(std::this_thread::get_id());
        ++waits;
    });
    int whilePhotos = 0;
    {
        ZeltPDF pdf;
        pdf.setWritebackLimit(256 << 10);
        begin(pdf, dir.filePath("attente.pdf"));
        placePhotos(pdf, photos);
        pdf.PDFEndDoc([&] {
            if (pdf.photosWritten() < photos.size()) {
                const std::lock_guard<std::mutex> hold(lock);
                whilePhotos = waits;
            }
            return true;
        });
    }
    setAsideGate({});
    EXPECT_GE(whilePhotos, 3); // the older bytes waited for as the photos are copied
    EXPECT_GT(waits, whilePhotos); // and the last ones with the flush
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    QString report;
    EXPECT_TRUE(qpdfCheckClean(dir.filePath("attente.pdf"), &report)) << report.toStdString();
}

// A write into a busy disk's cache can itself wait (the kernel holds back a program that makes
// pages dirty faster than the disk takes them). At the end of a document the writer's thread waits
// for its worker's writes with the caller's turn running: each write of the end is held here until
// the caller's turn has run after it was held.
TEST(PdfWriting, TheEndWaitsForItsWritesWithTheCallersTurnRunning)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 4);
    const std::thread::id writer = std::this_thread::get_id();
    std::atomic<bool> ending{false}, gaveUp{false};
    std::atomic<int> turns{0}, held{0};
    bool ended = false;
    {
        const SafeFileDiskSeam seam([&](SafeFileDiskSeam::Step step) {
            if (step != SafeFileDiskSeam::Write || !ending || gaveUp || std::this_thread::get_id() == writer)
                return;
            ++held;
            const int before = turns;
            for (int i = 0; i < 200 && turns == before; ++i) // 2 s at most
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            gaveUp = turns == before; // the writer's thread waited answering nothing
        });
        ZeltPDF pdf;
        begin(pdf, dir.filePath("visagerie.pdf"));
        placePhotos(pdf, photos);
        ended = pdf.PDFEndDoc([&] {
            ending = true;
            ++turns;
            return true;
        });
    }
    EXPECT_TRUE(ended);
    EXPECT_GE(held, 3);
    EXPECT_FALSE(gaveUp) << "a write waited for a turn that never came";
    QString report;
    EXPECT_TRUE(qpdfCheckClean(dir.filePath("visagerie.pdf"), &report)) << report.toStdString();
}

// A large file replaced by the new document (the PDF of the run before, gigabytes of photos) is
// freed after the end, on a thread left aside: the end returns with the new file in place while
// that freeing is still held at the gate of the works aside.
TEST(PdfWriting, TheEndDoesNotWaitForTheFreeingOfTheFileReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("visagerie.pdf");
    const qint64 large = qint64(200) << 20; // sparse: no block is written
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_TRUE(old.resize(large));
    }
    const QString photo = dir.filePath("p.jpg");
    writeFile(photo, largeJpeg(4, 1));
    // Once the new file has the name, the works aside are held until released (5 s at most).
    std::atomic<bool> release{false}, timedOut{false};
    setAsideGate([&] {
        if (QFileInfo(path).size() == large)
            return;
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        timedOut = !release;
    });
    bool ended = false, heldAtTheEnd = false;
    {
        ZeltPDF pdf;
        begin(pdf, path);
        placePhotos(pdf, {photo});
        ended = pdf.PDFEndDoc([] { return true; });
        heldAtTheEnd = !timedOut; // the end did not wait for the held freeing to give up
        EXPECT_TRUE(pdf.fileInPlace());
    }
    release = true;
    joinLeftAside();
    setAsideGate({});
    EXPECT_TRUE(ended);
    EXPECT_TRUE(heldAtTheEnd); // the freeing was still to come when the end returned
    EXPECT_LT(QFileInfo(path).size(), large);
    QString report;
    EXPECT_TRUE(qpdfCheckClean(path, &report)) << report.toStdString();
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// A writer given up while a wait for the disk is under way (Annuler during the copy of the photos, or
// while the file is flushed) does not wait for it: the wait and the closing of the work file end on
// their own thread, the older file stays whole and no work file is seen.
TEST(PdfWriting, AWriterGivenUpDoesNotWaitForTheDisk)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 3);
    const QString target = dir.filePath("abandon.pdf");
    writeFile(target, "older board");
    for (const int limit : {256 << 10, 0}) { // given up during the photos, then during the flush
        SCOPED_TRACE(limit);
        // The disk answers only once the test lets it (or after five seconds).
        // (Shared with the gate: the work given up may still pass it after this round.)
        const auto release = std::make_shared<std::atomic<bool>>(false);
        const auto heldFlag = std::make_shared<std::atomic<bool>>(false);
        std::atomic<bool> &held = *heldFlag;
        setAsideGate([release, heldFlag] {
            *heldFlag = true;
            QElapsedTimer t;
            t.start();
            while (!*release && t.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        QElapsedTimer gone;
        {
            ZeltPDF pdf;
            if (limit > 0)
                pdf.setWritebackLimit(limit);
            begin(pdf, target);
            placePhotos(pdf, photos);
            // The turn says no once a wait for the disk is held: the end gives the document up.
            EXPECT_FALSE(pdf.PDFEndDoc([&] {
                if (held)
                    gone.start();
                return !held;
            }));
            ASSERT_TRUE(held);
            if (limit > 0) { // given up while the photos are copied
                EXPECT_LT(pdf.photosWritten(), photos.size());
            }
        }
        const qint64 ms = gone.elapsed();
        *release = true;
        setAsideGate({});
        EXPECT_LT(ms, 500);
        EXPECT_EQ(readFile(target), QByteArray("older board"));
        EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
    }
}

namespace {

// Makes the one work file in `folder` unwritable through the descriptor its writer holds (the
// descriptor then names it without write access): every later write fails. False when there was
// not exactly one work file open.
bool breakWorkFileDescriptor(const QString &folder)
{
    const int fd = workFileDescriptor(folder);
    const QStringList work = workFiles(folder);
    if (fd < 0 || work.size() != 1)
        return false;
    const int path = ::open(QFile::encodeName(folder + u'/' + work[0]).constData(), O_PATH | O_CLOEXEC);
    ::dup2(path, fd);
    ::close(path);
    return true;
}

} // namespace

// "Annuler" while the file is flushed, and the flush fails: the writer gives the document up while
// the worker's flush is still under way. The worker only tells its failure; the work file is the
// writer's to discard, once the flush has ended (run under ThreadSanitizer, the two threads never
// touch the file at the same time). The older file stays whole and no work file is left.
TEST(PdfWriting, AnnulerDuringAFlushThatFailsLeavesTheWorkFileToTheWriter)
{
    const SafeFileNamelessSeam named(false);
    QTemporaryDir dir;
    const QString jpg = dir.filePath("p.jpg"), target = dir.filePath("abandon.pdf");
    writeFile(jpg, largeJpeg(8, 1));
    writeFile(target, "older board");
    const QString folder = dir.path();
    std::atomic<bool> held{false};
    setAsideGate([&held, folder] {
        breakWorkFileDescriptor(folder); // the flush fails
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the writer gives up meanwhile
    });
    {
        ZeltPDF pdf;
        begin(pdf, target);
        pdf.PDFImage(jpg, 10, 10, 40, 30);
        EXPECT_FALSE(pdf.PDFEndDoc([&] { return !held; }));
        EXPECT_TRUE(held);
    }
    joinLeftAside(); // the work file given up is closed on a thread of its own
    setAsideGate({});
    EXPECT_EQ(readFile(target), QByteArray("older board"));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
}

// "Annuler" while a photo is copied, and the copy's writes then fail (they end behind the caller's
// turns): the caller's no comes first. The document is given up as asked, with no error for a file
// the user no longer wants; the older file stays whole and no work file is left. The turn breaks the
// work file's descriptor itself, then says no at its next call, so the failure and the no meet
// whatever the threads' timing.
TEST(PdfWriting, AWriteThatFailsAfterAnnulerGivesTheDocumentUp)
{
    const SafeFileNamelessSeam named(false);
    QTemporaryDir dir;
    const QString jpg = dir.filePath("p.jpg"), target = dir.filePath("abandon.pdf");
    writeFile(jpg, largeJpeg(40, 2)); // 2.6 MB: more than one output buffer
    writeFile(target, "older board");
    const QString folder = dir.path();
    int turns = 0;
    bool broken = false;
    {
        ZeltPDF pdf;
        begin(pdf, target);
        pdf.PDFImage(jpg, 10, 10, 40, 30);
        bool given = true;
        EXPECT_NO_THROW(given = pdf.PDFEndDoc([&] {
            ++turns;
            if (broken)
                return false; // "Annuler"
            if (turns == 2) {
                broken = breakWorkFileDescriptor(folder); // the writes fail
            }
            return true;
        }));
        EXPECT_FALSE(given);
        EXPECT_TRUE(broken);
    }
    joinLeftAside();
    EXPECT_EQ(readFile(target), QByteArray("older board"));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
}

// The closing of a work file given up runs on a thread of its own, which the program joins before it
// ends: a program that ends right after giving a document up still closes the file first. The
// child process (the test below) gives up a document while its worker's wait lasts, then ends at
// once; the wait writes a mark once it has ended.
TEST(PdfWriting, TheClosingOfAFileGivenUpEndsBeforeTheProgram)
{
    QTemporaryDir dir;
    const QString mark = dir.filePath("fin.txt");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMBRIX_TEST_MARK"), mark);
    env.insert(QStringLiteral("OMBRIX_TEST_DIR"), dir.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=PdfWriting.DISABLED_GivesADocumentUpAndEnds")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(readFile(mark), QByteArray("closed")); // written by the wait, before the program ended
    EXPECT_EQ(readFile(dir.filePath("abandon.pdf")), QByteArray("older board"));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
}

// Run by the test above in a process of its own.
TEST(PdfWriting, DISABLED_GivesADocumentUpAndEnds)
{
    const QString mark = qEnvironmentVariable("OMBRIX_TEST_MARK"), folder = qEnvironmentVariable("OMBRIX_TEST_DIR");
    ASSERT_FALSE(mark.isEmpty());
    ASSERT_FALSE(folder.isEmpty());
    const QString jpg = folder + QStringLiteral("/p.jpg"), target = folder + QStringLiteral("/abandon.pdf");
    writeFile(jpg, largeJpeg(8, 1));
    writeFile(target, "older board");
    auto held = std::make_shared<std::atomic<bool>>(false);
    setAsideGate([held, mark] {
        if (held->exchange(true))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        writeFile(mark, "closed");
    });
    ZeltPDF pdf;
    begin(pdf, target);
    pdf.PDFImage(jpg, 10, 10, 40, 30);
    EXPECT_FALSE(pdf.PDFEndDoc([held] { return !*held; }));
    // The program ends now, the wait still under way.
}
