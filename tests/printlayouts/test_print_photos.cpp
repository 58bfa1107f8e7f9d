// The photos of a print job: read ahead on worker threads they come out exactly as read on the
// job's thread (decoded to the size they print, opaque ones as RGB32), a change of photo box or of
// file is read again, the finest resolution follows the device, and a logo repeated in every
// PAYSAGE cell header is embedded once in the printed PDF.
#include "PrintJobFixture.h"

#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PainterCanvas.h"
#include "outputs/toolkit/canvas/PrinterCanvas.h"
#include "outputs/print/layouts/PrintPhoto.h"
#include "platform/jobs/WorkAside.h"

#include <QDir>
#include <QImage>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <stdexcept>

using namespace ombrix;
using namespace ombrix::testsupport;
using printlayouts::PhotoReadAhead;

namespace {

// A picture whose pixels depend on the seed, so that two files never decode alike.
QImage pattern(int w, int h, int seed, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor((x * 7 + seed * 31) & 255, (y * 5 + seed) & 255, ((x ^ y) + seed * 3) & 255,
                                           format == QImage::Format_ARGB32 ? (x + y) % 200 + 55 : 255));
    return img;
}

void expectSame(const PhotoReadAhead::Photo &got, const PhotoReadAhead::Photo &want)
{
    EXPECT_EQ(got.picture.path, want.picture.path);
    EXPECT_EQ(got.picture.size, want.picture.size);
    EXPECT_EQ(got.box, want.box);
    EXPECT_EQ(got.image.format(), want.image.format());
    EXPECT_TRUE(got.image == want.image); // pixel for pixel
}

} // namespace

class PrintPhotos : public PrintJobTest {};

TEST_F(PrintPhotos, ReadAheadGivesWhatAReadOnTheJobsThreadGives)
{
    // Portrait and landscape JPEGs, a grey JPEG, a PNG with transparency, a missing file, a folder
    // and a cell without photo; entries 0 to 7 on page 1, the rest on page 2.
    QStringList paths;
    for (int i = 0; i < 14; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        QImage img = pattern(i % 2 ? 800 : 600, i % 2 ? 600 : 800, i);
        if (i == 3)
            img = img.convertToFormat(QImage::Format_Grayscale8);
        if (i == 5) {
            ASSERT_TRUE(pattern(600, 800, i, QImage::Format_ARGB32).save(path, "PNG"));
        } else {
            ASSERT_TRUE(img.save(path, "JPEG", 90));
        }
        paths << path;
    }
    paths[9] = dir.filePath(QStringLiteral("absente.jpg"));
    paths[10] = dir.path();
    paths[11].clear();
    const QList<int> pages = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};

    PhotoReadAhead ahead(paths, pages, 300, {}, 3);
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        // Page 2 has another photo box, and entry 13 (read ahead for it) a narrower one; entry 12's
        // person has another photo than the one listed.
        const double w = i < 8 ? 31 : i == 13 ? 44 : 45, h = i < 8 ? 42 : 30;
        const QString path = i == 12 ? paths[0] : paths[i];
        const PhotoReadAhead::Photo got = ahead.take(i, path, w, h);
        expectSame(got, PhotoReadAhead::read(path, w, h, 300));
        if (i == 9 || i == 10 || i == 11) {
            EXPECT_FALSE(got.picture.present());
            EXPECT_TRUE(got.image.isNull());
            continue;
        }
        ASSERT_FALSE(got.image.isNull());
        // Decoded to the size it prints at 300 dpi, not at its own.
        const QSizeF box = print::fitPicture(got.picture.size.width(), got.picture.size.height(), w, h);
        EXPECT_EQ(got.box, box);
        EXPECT_EQ(got.image.size(), printlayouts::printPixels(got.picture.size, box.width(), box.height(), 300));
        EXPECT_LT(got.image.width(), got.picture.size.width());
        EXPECT_EQ(got.image.format(), i == 5 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    // Taking again an entry behind the current one reads it again.
    expectSame(ahead.take(2, paths[2], 31, 42), PhotoReadAhead::read(paths[2], 31, 42, 300));
}

TEST_F(PrintPhotos, AJobEndsWhileReadsAreUnderWay)
{
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        paths << dir.filePath(QStringLiteral("g%1.jpg").arg(i));
        ASSERT_TRUE(pattern(1200, 1600, i).save(paths.last(), "JPEG", 90));
    }
    for (int taken : {0, 1, 5}) {
        SCOPED_TRACE(taken);
        PhotoReadAhead ahead(paths, QList<int>(paths.size(), 1), 300, {}, 4);
        for (int i = 0; i < taken; ++i)
            EXPECT_FALSE(ahead.take(i, paths[i], 30, 40).image.isNull());
    } // destroyed with reads queued and running
}

// The reading ahead ends on two ways out of a print job. On the normal path `finish` waits for the
// reads under way while the window answers. When an error unwinds the job, the reads are waited for
// without the window's events: a timer due meanwhile does not fire during the unwinding (a handler
// that throws there would end the program), and the error reaches the job's caller.
TEST_F(PrintPhotos, AnErrorUnwindingTheJobRunsNoEventsWhileTheReadsEnd)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << dir.filePath(QStringLiteral("e%1.jpg").arg(i));
        ASSERT_TRUE(pattern(300, 400, i).save(paths.last(), "JPEG", 90));
    }
    // Every read is held a while on its worker, so that reads are under way when the job ends; while
    // `hold` is set, a read that starts waits until the window's answer lets it go, so that a read is
    // surely under way when `finish` is called, however busy the machine.
    std::atomic<bool> hold{false};
    std::atomic<int> held{0};
    setAsideGate([&hold, &held] {
        if (!hold) {
            QThread::msleep(150);
            return;
        }
        ++held;
        for (int i = 0; hold && i < 2500; ++i)
            QThread::msleep(2);
    });
    int answers = 0;
    const auto answer = [&answers, &hold] {
        ++answers;
        hold = false;
        QCoreApplication::processEvents();
    };

    // The normal path: the window answers while the reads end.
    {
        PhotoReadAhead ahead(paths, QList<int>(paths.size(), 1), 300, answer, 2);
        EXPECT_FALSE(ahead.take(0, paths[0], 30, 40).image.isNull());
        answers = 0;
        hold = true;
        // The five next ones were all started by the take: the last ones reach the gate held.
        for (int i = 0; held == 0 && i < 2500; ++i)
            QThread::msleep(2);
        ASSERT_GT(held.load(), 0);
        ahead.finish();
        EXPECT_GT(answers, 0);
        EXPECT_FALSE(hold);
        answers = 0;
    }
    EXPECT_EQ(answers, 0);

    // An error on the job's way: no event runs until it has reached the caller.
    bool firedWhileUnwinding = false, fired = false;
    QTimer due;
    due.setSingleShot(true);
    due.setInterval(0);
    QObject::connect(&due, &QTimer::timeout, [&] {
        fired = true;
        firedWhileUnwinding = std::uncaught_exceptions() > 0;
    });
    bool caught = false;
    try {
        PhotoReadAhead ahead(paths, QList<int>(paths.size(), 1), 300, answer, 2);
        EXPECT_FALSE(ahead.take(0, paths[0], 30, 40).image.isNull()); // the next ones on their way
        answers = 0;
        due.start();
        throw std::runtime_error("the printer went away");
    } catch (const std::runtime_error &) {
        caught = true;
    }
    setAsideGate({});
    EXPECT_TRUE(caught);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(firedWhileUnwinding);
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired); // the timer fires once the job's caller lets the events run
}

TEST_F(PrintPhotos, TheFinestResolutionFollowsTheDevice)
{
    // 300 dpi at most, the device's own when it is coarser; no device: 300 dpi.
    auto pdf = print::PrinterCanvas::forPdfFile(dir.filePath(QStringLiteral("r.pdf")), 9);
    EXPECT_GT(pdf->resolution(), 300);
    EXPECT_EQ(printlayouts::printDpi(*pdf), 300);
    print::ImageCanvas coarse(1000, 1414, 254, 359.2); // 100 dpi
    EXPECT_DOUBLE_EQ(printlayouts::printDpi(coarse), 100);
    print::RecordingCanvas recording;
    EXPECT_EQ(printlayouts::printDpi(recording), 300);

    // A 600 x 800 photo in 30.48 x 40.64 mm: 360 x 480 at 300 dpi, 120 x 160 at 100 dpi; never
    // above its own size.
    EXPECT_EQ(printlayouts::printPixels(QSize(600, 800), 30.48, 40.64, 300), QSize(360, 480));
    EXPECT_EQ(printlayouts::printPixels(QSize(600, 800), 30.48, 40.64, 100), QSize(120, 160));
    EXPECT_EQ(printlayouts::printPixels(QSize(600, 800), 60.96, 81.28, 300), QSize(600, 800));
}

TEST_F(PrintPhotos, ALogoInEveryCellHeaderIsEmbeddedOnce)
{
    for (const char *tool : {"pdfimages", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "poppler-utils are needed";
    QList<Person> list;
    for (int i = 0; i < 8; ++i) {
        const QString photo = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        ASSERT_TRUE(pattern(300, 400, i).save(photo, "JPEG", 90));
        list.append({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                     QStringLiteral("Accueil"), QStringLiteral("Agent"), photo});
    }
    setPersons(list);
    s.Chemin_Logo = dir.filePath(QStringLiteral("logo.jpg"));
    ASSERT_TRUE(pattern(400, 200, 99).save(s.Chemin_Logo, "JPEG", 90));
    s.txtAdresse = QStringLiteral("Mairie\r\n1 place de la Liberté");
    s.optFormat = 2;       // PAYSAGE
    s.chkOption[8] = 1;    // cells with a header band
    s.optEnteteBadge = 0;  // logo and address
    s.vsbNbrEtq = {2, 3}; // 6 cells a page: two pages
    const QString path = dir.filePath(QStringLiteral("badges.pdf"));
    auto canvas = print::PrinterCanvas::forPdfFile(path, 9);
    ASSERT_EQ(print(*canvas, entries()).outcome, printdialog::PrintJobOutcome::Printed);
    canvas.reset();

    // pdfimages lists every image drawn (two header lines, then one line per use); the "object"
    // column names the stored image: the eight photos and one logo.
    const Tool images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QStringList lines = images.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    lines.remove(0, 2);
    EXPECT_EQ(lines.size(), 16) << images.out.toStdString(); // 8 photos and 8 logos drawn
    QSet<QString> objects;
    for (const QString &line : lines)
        objects.insert(line.simplified().section(u' ', 10, 10));
    EXPECT_EQ(objects.size(), 9) << images.out.toStdString();
}
