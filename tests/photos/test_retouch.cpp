// The retouch state (size label, turns, crop) and the retouch save, its files read back with Qt's
// image reader.
#include <gtest/gtest.h>

#include "PhotoFiles.h"
#include "PrivateMounts.h"
#include "core/routines/PathRoutines.h"
#include "photos/RetouchSave.h"
#include "photos/RetouchState.h"
#include "platform/boxes/MsgBox.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::photos;
using ombrix::test::readBack;
using ombrix::test::snapshot;

namespace {
// Gives the state of a freshly loaded w x h photo: the crop sizes are those of the whole picture,
// and each test then sets an angle or applies a crop on top.
RetouchState cropOf(int w, int h)
{
    RetouchState s;
    resetForPicture(s, QSize(w, h));
    return s;
}

// Red follows x, green follows y and blue stays at 200, so outside the red quarter the three
// channels rarely agree and a missing grey conversion would show.
QImage colourful(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, 200));
    // A red top-left quarter, to see where the turns put it.
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            img.setPixel(x, y, qRgb(250, 0, 0));
    return img;
}
} // namespace

// The slider is a percentage applied to each side, and an exact half goes to the even number: 25 x
// 13 at 50 gives 12.5 and 6.5, hence 12 x 6.
TEST(RetouchState, SizeLabelTable)
{
    struct Case {
        int w, h, slider;
        double angle;
        const char *label;
    } cases[] = {
        {25, 13, 50, 0, "12 x 6 pixels"},    // 12.5 and 6.5 go to the even neighbours
        {300, 200, 100, 0, "300 x 200 pixels"},
        {300, 200, 100, 90, "200 x 300 pixels"},
        {300, 200, 100, 180, "300 x 200 pixels"},
        {300, 200, 100, 270, "200 x 300 pixels"},
        {300, 200, 100, 360, "300 x 200 pixels"},
        {480, 640, 100, 0, "480 x 640 pixels"}, // width first for a tall photo too
        {27, 15, 50, 0, "14 x 8 pixels"},    // 13.5 -> 14, 7.5 -> 8
    };
    for (const Case &c : cases) {
        RetouchState s = cropOf(c.w, c.h);
        // The angle is set directly so that 360, the total reached after four right turns, is
        // covered as well: it has to give the same label as 0, while 90 and 270 swap the two
        // sides.
        s.Angle_Cumule = c.angle;
        EXPECT_EQ(sizeLabel(s, c.slider), QString::fromUtf8(c.label)) << c.w << "x" << c.h << " " << c.angle;
    }
}

// The total is not brought back to 0 on a full turn: the fourth right turn leaves 360, and the
// fifth gives 90. A left turn from 0 is held as 270 clockwise, never as a negative angle.
TEST(RetouchState, TurnsStayWithinZeroTo360)
{
    RetouchState s;
    QList<double> totals;
    for (int i = 0; i < 4; ++i) {
        turnRight(s);
        totals << s.Angle_Cumule;
    }
    EXPECT_EQ(totals, (QList<double>{90, 180, 270, 360}));
    turnRight(s);
    EXPECT_EQ(s.Angle_Cumule, 90);
    RetouchState l;
    turnLeft(l);
    EXPECT_EQ(l.Angle_Cumule, 270);
    EXPECT_EQ(l.Angle_Rotation, 270);
    EXPECT_EQ(s.Angle_Rotation, 90);
}

TEST(RetouchState, CropFromTheLeftPreview)
{
    // A 600 x 400 photo shown 3780 x 2520 twips: rx = ry = 9000 / 3780.
    RetouchState s = cropOf(600, 400);
    s.Angle_Cumule = 180;
    const QSizeF preview(3780, 2520), picture(9000, 6000);
    // Shorter than 10 twips one way: refused, nothing changed.
    EXPECT_FALSE(applyCrop(s, {100, 100}, {109, 500}, preview, picture));
    EXPECT_EQ(s.Largeur_Pixels, 600);
    EXPECT_EQ(s.Angle_Cumule, 180);
    // Dragged up and left, ending outside the box: cut at its edges.
    ASSERT_TRUE(applyCrop(s, {1890, 1260}, {-500, -40}, preview, picture));
    EXPECT_DOUBLE_EQ(s.Sel_Gauche, 0);
    EXPECT_DOUBLE_EQ(s.Sel_Haut, 0);
    // The clipped selection, 1890 x 1260 in the preview, times 9000 / 3780 gives 4500 x 3000
    // twips. The picture has 9000 / 600 = 15 twips per pixel, so the crop is 300 x 200 pixels.
    EXPECT_DOUBLE_EQ(s.Sel_Largeur, 4500);
    EXPECT_DOUBLE_EQ(s.Sel_Hauteur, 3000);
    EXPECT_EQ(s.Largeur_Pixels, 300);
    EXPECT_EQ(s.Hauteur_Pixels, 200);
    // An accepted crop puts the total turn back to 0, whereas the refused one above left it at
    // 180.
    EXPECT_EQ(s.Angle_Cumule, 0);
    EXPECT_EQ(cropPixels(s, QSize(600, 400)), QRect(0, 0, 300, 200));
}

// The numbers are the values the save request takes as its format: 0 for bmp, 1 for jpg, 2 for
// gif, and -1 for other extensions, jpeg included. Case and a trailing space do not count.
TEST(RetouchState, FormatOptionsAndSuffix)
{
    EXPECT_EQ(formatOfName("/p/a.BMP "), 0);
    EXPECT_EQ(formatOfName("a.jpg"), 1);
    EXPECT_EQ(formatOfName("a.gif"), 2);
    EXPECT_EQ(formatOfName("a.jpeg"), -1);
    EXPECT_EQ(formatOfName("a.png"), -1);
    EXPECT_EQ(Change_Suffixe("Photo12.bmp", ".jpg"), "Photo12.jpg");
    EXPECT_EQ(Change_Suffixe("Photo12", ".jpg"), "Photo12.jpg");
    // A name as short as this one comes back without a suffix, unlike the longer "Photo12", which
    // also has no dot.
    EXPECT_EQ(Change_Suffixe("abc", ".jpg"), "abc");
}

// A crop wider than high becomes 800 wide, any other 600 high, and the other side follows in
// proportion, enlarging if needed: 900 x 1200 gives 900 * 600 / 1200 = 450 wide.
TEST(RetouchSave, FinalSizeFollowsTheTurnedCrop)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    struct Case {
        QSize photo;
        double angle;
        QSize expected;
    } cases[] = {
        {{1200, 900}, 0, {800, 600}},   // wider: 800 wide
        {{900, 1200}, 0, {450, 600}},   // higher: 600 high
        {{500, 500}, 0, {600, 600}},    // square counts as higher
        {{1200, 900}, 90, {450, 600}},  // a quarter turn decides on the turned size
        {{1200, 900}, 270, {450, 600}},
        {{1200, 900}, 180, {800, 600}},
    };
    int n = 0;
    for (const Case &c : cases) {
        RetouchSaveRequest r;
        r.fullPhoto = colourful(c.photo.width(), c.photo.height());
        r.state = cropOf(c.photo.width(), c.photo.height());
        r.state.Angle_Cumule = c.angle;
        r.format = 1;
        r.folder = dir.path();
        // The typed extension is deliberately not the chosen format, which alone decides the
        // target's suffix. The numbers follow the table order, so p3 is the 90 degree case read
        // back below.
        r.nameBox = QString("p%1.bmp").arg(n++);
        const RetouchSaveResult out = Enregistrer_Photo(r);
        ASSERT_TRUE(out.written()) << out.refusal.toStdString();
        EXPECT_EQ(out.target, dir.filePath(Nom_Sans_Extension(r.nameBox) + ".jpg"));
        EXPECT_EQ(readBack(out.target).size(), c.expected) << c.photo.width() << " " << c.angle;
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    // The turn puts the red quarter where a clockwise turn takes it: top right.
    const QImage turned = readBack(dir.filePath("p3.jpg"));
    EXPECT_GT(qRed(turned.pixel(turned.width() - 20, 20)), 200);
    // In the 450 x 600 result, this point comes from about x = 40, y = 860 of the photo, in its
    // lower left, where red is only (40 * 7) % 256 = 24.
    EXPECT_LT(qRed(turned.pixel(20, 20)), 200);
}

TEST(RetouchSave, GreyCropUnderTheBmpNameIsJpegDataAndNothingElseChanges)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    const QImage photo = colourful(800, 600);
    ASSERT_TRUE(photo.save(dir.filePath("photo.jpg"), "JPG"));
    ASSERT_TRUE(photo.save(dir.filePath("photo.bmp"), "BMP")); // a bitmap of the same name stays whole
    QFile other(dir.filePath("notes.txt"));
    other.open(QIODevice::WriteOnly);
    other.write("x");
    other.close();
    // Taken once the starting files are all written, so that the comparison at the end also
    // catches a changed neighbour or a leftover working file.
    const auto before = snapshot(dir.path());

    RetouchSaveRequest r;
    r.fullPhoto = photo;
    r.state = cropOf(800, 600);
    // 1890 of 3780 across and the full height keep 400 x 600 of the 800 x 600 pixels.
    ASSERT_TRUE(applyCrop(r.state, {0, 0}, {1890, 2835}, {3780, 2835}, {12000, 9000})); // the left half
    r.grey = true;
    r.slider = 50;
    r.format = 0;
    r.folder = dir.path();
    r.nameBox = "retouche.jpg";
    QList<int> columns;
    // Progress comes once per column while the grey picture is made. The count is 400, the width
    // of the crop, and not the 200 columns it has at 50 %.
    r.progress = [&](int column, int count) {
        if (columns.isEmpty()) {
            EXPECT_EQ(count, 400);
        }
        columns << column;
    };
    const RetouchSaveResult out = Enregistrer_Photo(r);
    ASSERT_TRUE(out.written());
    EXPECT_EQ(out.target, dir.filePath("retouche.bmp"));
    EXPECT_EQ(columns.size(), 400);
    QByteArray format;
    const QImage back = readBack(out.target, &format);
    EXPECT_EQ(format, "jpeg");                // JPEG data under the chosen extension
    EXPECT_EQ(back.size(), QSize(400, 600));  // 400 x 600 crop at 50 %, then 600 high
    for (int y = 0; y < back.height(); y += 37)
        for (int x = 0; x < back.width(); x += 41) {
            const QRgb p = back.pixel(x, y);
            // JPEG is lossy, so the channels of a grey pixel may come back slightly apart; hence a
            // margin of 2 instead of equality.
            ASSERT_LE(std::abs(qRed(p) - qGreen(p)), 2);
            ASSERT_LE(std::abs(qBlue(p) - qGreen(p)), 2);
        }
    auto after = snapshot(dir.path());
    after.remove("retouche.bmp");
    EXPECT_EQ(after, before);
}

// A request that cannot be carried out is refused through the result, without a message box and
// without creating a file.
TEST(RetouchSave, ReplacingTheLoadedPhotoAndRefusals)
{
    MsgBoxResponder boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(colourful(300, 200).save(path, "JPG"));
    RetouchSaveRequest r;
    r.fullPhoto = readBack(path);
    r.state = cropOf(300, 200);
    r.format = 1;
    r.folder = dir.path();
    r.nameBox = "photo.jpg";
    RetouchSaveResult out = Enregistrer_Photo(r);
    ASSERT_TRUE(out.written());
    // 300 x 200 is wider than high, so it becomes 800 wide and 200 * 800 / 300 = 533 high.
    EXPECT_EQ(readBack(path).size(), QSize(800, 533)); // enlarged in place
    EXPECT_EQ(snapshot(dir.path()).size(), 1);

    r.nameBox = "  ";
    out = Enregistrer_Photo(r);
    EXPECT_FALSE(out.written());
    EXPECT_FALSE(out.refusal.isEmpty());
    // The name is made valid again first, otherwise the blank name could be what refuses the save
    // instead of the null picture.
    r.nameBox = "x.jpg";
    r.fullPhoto = QImage();
    EXPECT_FALSE(Enregistrer_Photo(r).written());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.jpg")));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// Unlike a refusal, a write that fails is told in one box naming the file, and the result carries
// Failed.
TEST(RetouchSave, ReadOnlyFolderIsToldAndLosesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(colourful(300, 200).save(path, "JPG"));
    const auto before = snapshot(dir.path());
    // Declared after dir, so it is destroyed before dir removes the folder. The photo and the
    // snapshot must come before the folder turns read-only.
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.makeReadOnly(dir.path())) << mounts.why().toStdString();
    MsgBoxResponder boxes;
    RetouchSaveRequest r;
    r.fullPhoto = readBack(path);
    r.state = cropOf(300, 200);
    r.format = 1;
    r.folder = dir.path();
    r.nameBox = "photo.jpg";
    const RetouchSaveResult out = Enregistrer_Photo(r);
    EXPECT_FALSE(out.written());
    EXPECT_EQ(out.redim.result, photo::RedimOutcome::Failed);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains(path));
    EXPECT_EQ(snapshot(dir.path()), before);
}
