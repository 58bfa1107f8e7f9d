// Writers that hand their files to a batch (the business cards): nothing in place until the batch
// puts them all in place together, the disk writes started on a worker and whole, a card's last
// writes left under way until its hand-over.
#include "TestUtil.h"
#include "WritingFixtures.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/files/SafeFileBatch.h"
#include "platform/files/SafeFileSeams.h"
#include "platform/jobs/WorkAside.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

using namespace ombrix;
using namespace pdftest;

// Writers that hand their files to a batch: nothing is in place (the old files whole) until the batch
// puts them all in place, with one flush for them all.
TEST(PdfWriting, ABatchPutsTheWritersFilesInPlaceTogether)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath("p.jpg");
    writeFile(jpg, makeJpeg(40, 30, "rgb"));
    QStringList cards;
    for (int i = 0; i < 5; ++i) {
        cards << dir.filePath(QStringLiteral("carte%1.pdf").arg(i));
        if (i % 2 == 0)
            writeFile(cards.last(), "older card");
    }
    SafeFileBatch batch;
    for (const QString &card : cards) {
        ZeltPDF pdf;
        pdf.setCommitBatch(&batch);
        begin(pdf, card);
        pdf.PDFImage(jpg, 10, 10, 40, 30);
        pdf.PDFEndDoc();
    }
    EXPECT_EQ(batch.pending(), 5);
    for (int i = 0; i < cards.size(); ++i)
        EXPECT_EQ(QFile::exists(cards[i]) ? readFile(cards[i]) : QByteArray("none"),
                  i % 2 == 0 ? QByteArray("older card") : QByteArray("none"));
    batch.commit();
    EXPECT_EQ(batch.commits(), 1);
    EXPECT_TRUE(batch.failures().isEmpty());
    for (const QString &card : cards) {
        QString report;
        EXPECT_TRUE(qpdfCheckClean(card, &report)) << card.toStdString() << report.toStdString();
    }
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// The disk writes of a document are started on a worker, never on the writer's thread (the window's):
// on a busy disk the block layer makes the caller of that start wait its turn, a second or more. So
// for a document put in place alone and for cards handed to a batch.
TEST(PdfWriting, NoDiskWriteIsStartedOnTheWritersThread)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 3); // the writer's worker writes them
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "cards in a batch" : "one document");
        std::mutex lock;
        int starts = 0, onTheWriter = 0;
        const std::thread::id writer = std::this_thread::get_id();
        {
            const SafeFileDiskSeam seam([&](SafeFileDiskSeam::Step step) {
                if (step != SafeFileDiskSeam::StartWriteback)
                    return;
                const std::lock_guard<std::mutex> hold(lock);
                ++starts;
                onTheWriter += std::this_thread::get_id() == writer ? 1 : 0;
            });
            SafeFileBatch batch;
            for (int i = 0; i < (batched ? 3 : 1); ++i) {
                ZeltPDF pdf;
                pdf.setWritebackLimit(1 << 20);
                if (batched)
                    pdf.setCommitBatch(&batch);
                begin(pdf, dir.filePath(QStringLiteral("%1%2.pdf").arg(batched ? "carte" : "visagerie").arg(i)));
                placePhotos(pdf, batched ? QStringList{photos[i]} : photos);
                EXPECT_TRUE(pdf.PDFEndDoc([] { return true; }));
            }
            batch.commit();
            EXPECT_TRUE(batch.failures().isEmpty());
        }
        EXPECT_GT(starts, 0);
        EXPECT_EQ(onTheWriter, 0) << starts << " starts";
    }
}

// A card ended with its hand-over left for later returns while its last writes are under way; the
// batch has it only after `PDFHandOver`, complete. A card whose one buffer is written at its end
// (no photo of megabytes) goes to the batch at once. A writer released before the hand-over leaves
// nothing: no file at its name, no work file, nothing in the batch.
TEST(PdfWriting, ACardEndedLaterGoesToTheBatchWholeAtItsHandOver)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 2);
    SafeFileBatch batch;
    const auto card = [&](const QString &name, const QStringList &cardPhotos) {
        auto pdf = std::make_unique<ZeltPDF>();
        pdf->setCommitBatch(&batch);
        pdf->setHandOverLater(true);
        begin(*pdf, dir.filePath(name));
        placePhotos(*pdf, cardPhotos);
        EXPECT_TRUE(pdf->PDFEndDoc([] { return true; }));
        return pdf;
    };
    {
        const auto large = card(QStringLiteral("grande.pdf"), {photos[0]});
        EXPECT_TRUE(large->handOverPending());
        EXPECT_EQ(batch.pending(), 0);
        int turns = 0;
        EXPECT_TRUE(large->PDFHandOver([&turns] {
            ++turns;
            return true;
        }));
        EXPECT_FALSE(large->handOverPending());
        EXPECT_TRUE(large->fileInPlace());
        EXPECT_EQ(batch.pending(), 1);
        EXPECT_TRUE(large->PDFHandOver()); // nothing left to hand over
        EXPECT_EQ(batch.pending(), 1);
    }
    {
        const auto small = card(QStringLiteral("petite.pdf"), {});
        EXPECT_FALSE(small->handOverPending());
        EXPECT_EQ(batch.pending(), 2);
    }
    {
        const auto dropped = card(QStringLiteral("abandonnee.pdf"), {photos[1]});
        EXPECT_TRUE(dropped->handOverPending());
    }
    joinLeftAside(); // the work file given up is closed on a thread of its own
    EXPECT_EQ(batch.pending(), 2);
    batch.commit();
    EXPECT_TRUE(batch.failures().isEmpty());
    ASSERT_EQ(batch.placed().size(), 2);
    for (const char *name : {"grande.pdf", "petite.pdf"}) {
        QString report;
        EXPECT_TRUE(qpdfCheckClean(dir.filePath(QString::fromLatin1(name)), &report)) << name << report.toStdString();
    }
    EXPECT_GT(QFileInfo(dir.filePath("grande.pdf")).size(), qint64(2) << 20);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("abandonnee.pdf")));
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
}

// A card handed to a batch goes to the disk whole: its disk writes start once, when the batch takes
// it, in requests as large as the disk takes (started every few megabytes as it grew, a camera
// photo's card went in twice as many requests, each waiting its turn on a busy disk). Only a card
// larger than a quarter of the write-back limit starts them as it grows, so that its bytes not on
// disk stay bounded.
TEST(PdfWriting, ACardHandedToABatchStartsItsDiskWritesOnceUnlessItIsLarge)
{
    QTemporaryDir dir;
    const QStringList photos = largePhotos(dir, 4); // 2.6 MB each
    struct Case {
        const char *name;
        QStringList cardPhotos;
        qint64 limit;
        bool once;
    };
    const Case cases[] = {
        {"a photo of 2.6 MB, the default limit", {photos[0]}, kDefaultWritebackLimit, true},
        {"four photos (10 MB), a limit of 16 MB", photos, qint64(16) << 20, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::mutex lock;
        int starts = 0;
        SafeFileBatch batch;
        {
            const SafeFileDiskSeam seam([&](SafeFileDiskSeam::Step step) {
                const std::lock_guard<std::mutex> hold(lock);
                starts += step == SafeFileDiskSeam::StartWriteback ? 1 : 0;
            });
            for (int i = 0; i < 3; ++i) {
                ZeltPDF pdf;
                pdf.setWritebackLimit(c.limit);
                pdf.setCommitBatch(&batch);
                begin(pdf, dir.filePath(QStringLiteral("carte%1.pdf").arg(i)));
                placePhotos(pdf, c.cardPhotos);
                EXPECT_TRUE(pdf.PDFEndDoc([] { return true; }));
            }
            batch.commit();
        }
        EXPECT_TRUE(batch.failures().isEmpty());
        ASSERT_EQ(batch.placed().size(), 3);
        if (c.once)
            EXPECT_EQ(starts, 3);
        else
            EXPECT_GE(starts, 3 * 2);
        for (int i = 0; i < 3; ++i) {
            QString report;
            EXPECT_TRUE(qpdfCheckClean(dir.filePath(QStringLiteral("carte%1.pdf").arg(i)), &report)) << report.toStdString();
        }
    }
}
