// The JPEG writer and the resize to a size limit: files read back with Qt's image reader, the
// replaced file's permissions and times kept, nothing else of the folder changed.
#include <gtest/gtest.h>

#include "PhotoFiles.h"
#include "PrivateMounts.h"
#include "photos/picture/DIBSection.h"
#include "photos/picture/JpegWriter.h"
#include "photos/picture/Redimensionner.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrix;
using namespace ombrix::photo;
using ombrix::test::readBack;
using ombrix::test::snapshot;

namespace {

// Feeds synthetic pictures to the JPEG writer and the resize, then judges both by the files found
// in a temporary folder. Gradients serve where size and file handling matter, seeded noise where
// the weight must stay high enough for the quality loop to run. SaveDIB_to_JPG takes a filled
// cDIBSection and throws VbError when it fails, while Redimensionner reports through its
// RedimOutcome and, in some cases, a message box. Folder snapshots have to be taken after the
// sources are written and before the call.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1), 128));
    return img;
}

// The fixed seed gives the same pixels at each run, so the weights measured below do not drift.
// Noise compresses badly, which keeps the file heavy and lets a drop in quality show in its size.
QImage noisy(int w, int h, quint32 seed = 7)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = rng.generate() | 0xff000000u;
    }
    return img;
}

} // namespace

TEST(SaveDibToJpg, WritesUprightAtSizeForAwkwardWidths)
{
    QTemporaryDir dir;
    // A row takes 3 bytes a pixel, rounded up to a multiple of 4: widths 1, 3, 5 and 17 need 1, 3,
    // 1 and 1 bytes of padding, width 4 none. Padding taken for pixels would skew the picture.
    for (int w : {1, 3, 4, 5, 17}) {
        QImage img(w, 9, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int x = 0; x < w; ++x)
            img.setPixel(x, 0, qRgb(0, 0, 0)); // the top row black
        cDIBSection s;
        s.CreateFromPicture(img);
        const QString path = dir.filePath(QString("w%1.jpg").arg(w));
        ASSERT_TRUE(SaveDIB_to_JPG(s, path, 95));
        QByteArray fmt;
        const QImage back = readBack(path, &fmt);
        ASSERT_EQ(back.size(), QSize(w, 9)) << w;
        EXPECT_EQ(fmt, "jpeg");
        // JPEG is lossy, so the limits are loose. Row 8 lies in the second row of 8 x 8 blocks,
        // out of reach of the black line's blur.
        EXPECT_LT(qGray(back.pixel(0, 0)), 60) << w;   // upright: black stays on top
        EXPECT_GT(qGray(back.pixel(0, 8)), 200) << w;
    }
}

TEST(SaveDibToJpg, ReplacingKeepsTimesAndPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0640);
    const timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    cDIBSection s;
    s.CreateFromPicture(gradient(20, 10));
    // The second pass, at quality 30 after 50, replaces a file the first one wrote, so times and
    // mode must survive repeated replacement.
    for (int pass = 0; pass < 2; ++pass) // twice in a row, as the quality loop does
        ASSERT_TRUE(SaveDIB_to_JPG(s, path, 50 - pass * 20));
    struct stat st {};
    // Examined before readBack opens the file, since reading may move the access time. The mask
    // 07777 then drops the file type from st_mode.
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(readBack(path).size(), QSize(20, 10));
    // snapshot lists hidden files too, so a leftover with a dotted name would also be counted.
    EXPECT_EQ(snapshot(dir.path()).size(), 1); // no temporary file left
}

TEST(SaveDibToJpg, FailuresLeaveTheOldFile)
{
    QTemporaryDir dir;
    cDIBSection s;
    s.CreateFromPicture(gradient(8, 8));
    // A path naming a folder.
    try {
        SaveDIB_to_JPG(s, dir.path(), 80);
        ADD_FAILURE();
    } catch (const VbError &e) {
        EXPECT_TRUE(e.description().contains(dir.path()));
    }
    // A read-only file in place.
    const QString ro = dir.filePath("ro.jpg");
    QFile f(ro);
    f.open(QIODevice::WriteOnly);
    f.write("keep");
    f.close();
    ::chmod(QFile::encodeName(ro).constData(), 0444);
    EXPECT_THROW(SaveDIB_to_JPG(s, ro, 80), VbError); // refused for root too: the file says read-only
    QFile again(ro);
    again.open(QIODevice::ReadOnly);
    EXPECT_EQ(again.readAll(), "keep");
    // An empty section: the JPEG error.
    cDIBSection empty;
    try {
        SaveDIB_to_JPG(empty, dir.filePath("e.jpg"), 80);
        ADD_FAILURE();
    } catch (const VbError &e) {
        // A section that was never created has no bits to encode. Only the two ends of the text
        // are compared: the fixed beginning and the code -1.
        EXPECT_EQ(e.number(), 26001);
        EXPECT_TRUE(e.description().startsWith("Failed to save to JPG "));
        EXPECT_TRUE(e.description().endsWith("-1"));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("e.jpg")));
}

TEST(Redimensionner, SizesTable)
{
    // With byWidth the height follows the source: 1200 * 800 / 1600 = 600. With byHeight the width
    // does: 1200 * 600 / 1600 = 450. With neither, both numbers are taken as given. A computed
    // side is at least 1: 1 * 800 / 4000 = 0.2 gives 1.
    struct Case {
        QSize source;
        int width, height;
        bool byWidth, byHeight;
        QSize expected;
    } cases[] = {
        {{1600, 1200}, 800, 600, true, false, {800, 600}},
        {{1200, 1600}, 800, 600, false, true, {450, 600}},
        {{400, 300}, 800, 600, true, false, {800, 600}},   // enlarged
        {{1600, 1200}, 0, 0, true, false, {1600, 1200}},   // its own size
        {{1600, 1200}, 800, 800, false, false, {800, 800}}, // distorted
        {{3, 2}, 2, 0, true, false, {2, 1}},                // 1.33 -> 1
        {{5, 2}, 2, 0, true, false, {2, 1}},                // 0.8 -> 1
        {{4000, 1}, 800, 0, true, false, {800, 1}},         // never below 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(redimTargetSize(c.source, c.width, c.height, c.byWidth, c.byHeight), c.expected)
            << c.source.width() << "x" << c.source.height();
}

TEST(Redimensionner, QualityRuns)
{
    // The starting quality is held to 1..100 and tried whatever it is; steps of 5 follow while the
    // value stays above 5. So 40 ends at 10 and 43 at 8, and 100 gives (100 - 10) / 5 + 1 = 19
    // passes.
    EXPECT_EQ(redimQualityRun(40), (QList<int>{40, 35, 30, 25, 20, 15, 10}));
    EXPECT_EQ(redimQualityRun(43), (QList<int>{43, 38, 33, 28, 23, 18, 13, 8}));
    EXPECT_EQ(redimQualityRun(5), (QList<int>{5}));
    EXPECT_EQ(redimQualityRun(0), (QList<int>{1}));
    EXPECT_EQ(redimQualityRun(150).first(), 100);
    EXPECT_EQ(redimQualityRun(100).size(), 19);
}

TEST(Redimensionner, WritesTheSizeAndKeepsTheOtherFiles)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    const QString src = dir.filePath("grand.png"); // PNG data read by content
    ASSERT_TRUE(gradient(1600, 1200).save(src, "PNG"));
    QFile other(dir.filePath("autre.txt"));
    other.open(QIODevice::WriteOnly);
    other.write("x");
    other.close();
    // Taken once the source and the neighbour exist. With the target removed from the second
    // snapshot, a stray, missing or altered file makes the two maps differ.
    const auto before = snapshot(dir.path());
    const QString target = dir.filePath("petit.jpg");
    const RedimOutcome out = Redimensionner(src, 800, 600, target, 90, true, false, 0);
    ASSERT_TRUE(out.written());
    // A limit of 0 sets no weight to reach, so the first quality is kept.
    EXPECT_EQ(out.qualities, QList<int>{90});
    EXPECT_EQ(readBack(target).size(), QSize(800, 600));
    auto after = snapshot(dir.path());
    after.remove("petit.jpg");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Redimensionner, LowersTheQualityUntilTheWeightFits)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    const QString target = dir.filePath("n.jpg");
    const QImage pic = noisy(400, 300);
    const RedimOutcome first = Redimensionner(pic, 0, 0, target, 100, true, false, 0);
    ASSERT_TRUE(first.written());
    const qint64 full = first.bytes;
    // A limit that quality 100 misses but a lower one meets.
    const int limit = int(full / 1024 / 2);
    // The limit counts units of 1024 bytes and is half the full weight, rounded down: 300000 bytes
    // give 292, then 146.
    const RedimOutcome out = Redimensionner(pic, 0, 0, target, 100, true, false, limit);
    ASSERT_TRUE(out.written());
    EXPECT_GT(out.qualities.size(), 1);
    EXPECT_EQ(out.quality, out.qualities.last());
    // Compared in fractions, so a started kilobyte counts: with a limit of 146, a file of 149505
    // bytes is one byte too heavy.
    EXPECT_LE(double(QFileInfo(target).size()) / 1024.0, double(limit));
    EXPECT_EQ(QFileInfo(target).size(), out.bytes);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Each pass is weighed in memory: a temporary folder that refuses writes (read-only here, full on a
// user's machine) changes nothing, and nothing is written there.
TEST(Redimensionner, WeighsThePassesWithoutTheTemporaryFolder)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    const QImage pic = noisy(400, 300);
    const QString target = dir.filePath("n.jpg");
    const RedimOutcome first = Redimensionner(pic, 0, 0, target, 100, true, false, 0);
    ASSERT_TRUE(first.written());
    // A limit that quality 100 misses but a lower one meets.
    const int limit = int(first.bytes / 1024 / 2);
    const QString tmp = dir.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));
    // The folder must exist before it can be made read-only. Where such mounts are not available
    // the test is skipped, not failed.
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.makeReadOnly(tmp)) << mounts.why().toStdString();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const RedimOutcome out = Redimensionner(pic, 0, 0, target, 100, true, false, limit);
    // TMPDIR is restored before the assertions: a failed ASSERT leaves the test at once, and later
    // tests would inherit a folder that is deleted with dir.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    ASSERT_TRUE(out.written()) << out.error.toStdString();
    EXPECT_GT(out.qualities.size(), 1);
    EXPECT_LE(double(QFileInfo(target).size()) / 1024.0, double(limit));
    EXPECT_EQ(readBack(target).size(), QSize(400, 300));
    EXPECT_TRUE(QDir(tmp).isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(Redimensionner, LimitOutOfReachLeavesTheTargetAsItWas)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    // The target is the source: the photo as it was stays whole.
    const QString photo = dir.filePath("photo.jpg");
    ASSERT_TRUE(noisy(600, 400).save(photo, "JPG", 95));
    const auto before = snapshot(dir.path());
    // Source and target are the same path, and 1 KB is out of reach for this much noise even at
    // quality 10. The target may be replaced only once a pass fits; writing during the loop would
    // destroy the photo.
    RedimOutcome out = Redimensionner(photo, 0, 0, photo, 40, true, false, 1);
    EXPECT_EQ(out.result, RedimOutcome::WeightUnreachable);
    EXPECT_EQ(out.qualities, (QList<int>{40, 35, 30, 25, 20, 15, 10}));
    // One box for the whole run, not one for each of the seven passes.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QString::fromUtf8("Impossible d'atteindre le Poids désiré !"));
    EXPECT_EQ(snapshot(dir.path()), before);
    // A new target: no file is left there.
    out = Redimensionner(photo, 0, 0, dir.filePath("new.jpg"), 5, true, false, 1);
    EXPECT_EQ(out.qualities, QList<int>{5});
    EXPECT_FALSE(QFile::exists(dir.filePath("new.jpg")));
}

TEST(Redimensionner, BadInput)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    // Both flags: the message, nothing read or written.
    RedimOutcome out = Redimensionner(dir.filePath("none.jpg"), 800, 600, dir.filePath("t.jpg"), 90, true, true, 500);
    // The source does not exist, yet the outcome is not SourceUnreadable: the flags are checked
    // before the file is opened.
    EXPECT_EQ(out.result, RedimOutcome::BothRatios);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QString::fromUtf8("Impossible de respecter le Ratio par Rapport a X et Y en même temps !!!"));
    boxes.clear();
    // A truncated JPEG header, a folder, a missing file: unreadable, nothing written, no box.
    QFile t(dir.filePath("trunc.jpg"));
    t.open(QIODevice::WriteOnly);
    t.write(QByteArray::fromHex("ffd8ffe000104a464946"));
    t.close();
    for (const QString &src : {dir.filePath("trunc.jpg"), dir.path(), dir.filePath("missing.jpg")}) {
        out = Redimensionner(src, 800, 600, dir.filePath("t.jpg"), 90, true, false, 500);
        EXPECT_EQ(out.result, RedimOutcome::SourceUnreadable) << src.toStdString();
        // The reason travels in the outcome alone, so a caller that wants it shown has to read it
        // there.
        EXPECT_FALSE(out.error.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("t.jpg")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // A 1 x 1 picture is enlarged.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::blue);
    out = Redimensionner(one, 800, 600, dir.filePath("one.jpg"), 90, true, false, 500);
    ASSERT_TRUE(out.written());
    // The width rules, so the requested height of 600 is ignored: 1 * 800 / 1 = 800.
    EXPECT_EQ(readBack(dir.filePath("one.jpg")).size(), QSize(800, 800));
    // A target naming a folder: the procedure's error message, the folder untouched.
    out = Redimensionner(one, 10, 10, dir.path(), 90, false, false, 0);
    EXPECT_EQ(out.result, RedimOutcome::Failed);
    // Unlike an unreadable source, a target that cannot be written does raise a box.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(
        QString::fromUtf8("Erreur dans la procédure Redimensionner du module modRedim_Image\r\nErreur n°75 : ")));
}
