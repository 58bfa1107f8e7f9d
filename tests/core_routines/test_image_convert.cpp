/*
 * Converts small generated pictures and reads the results back from disk to check format, size,
 * pixels and returned status. One integer code selects the output format and, for JPEG, the
 * quality as well. A typical test saves its source as PNG in the fixture's temporary folder,
 * converts it, then opens the target with Qt, or with giflib to check the GIF structure. Failures
 * are expected as distinct status values. Pictures already in memory go through writeImageFile and
 * follow the same codes.
 */
#include "core/routines/ImageConvert.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
// A picture of many colours (a gradient) or of few (four blocks).
QImage gradient(int w, int h)
{
    // Dividing by w - 1 and h - 1 lets the last column and row reach 255, so both sizes must be at
    // least 2. With w = 40, x = 39 gives red 39 * 255 / 39 = 255.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 127 / (w + h)));
    return img;
}

QImage blocks()
{
    QImage img(8, 6, QImage::Format_RGB32);
    // x / 4 picks the left or right half and y / 3 the top or bottom one: pixel (5, 4) gives 1 + 2
    // * 1 = 3, the near-white block.
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(12, 34, 56), qRgb(250, 250, 250)};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, colours[(x / 4) + 2 * (y / 3)]);
    return img;
}

class ImageConvertTest : public ::testing::Test {
protected:
    // Each test runs on its own fixture object and so in its own folder. The checks that a target
    // does not exist rely on this, since names such as t.png would otherwise meet files from other
    // tests.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString source(const QImage &img, const char *name = "source.png")
    {
        const QString p = path(name);
        // EXPECT and not ASSERT, because the fatal macros only compile in functions that return
        // void.
        EXPECT_TRUE(img.save(p));
        return p;
    }
    static QByteArray formatOf(const QString &p) { return QImageReader(p).format(); }
};
} // namespace

TEST_F(ImageConvertTest, FormatCodes)
{
    const QString src = source(gradient(40, 30));
    const struct {
        int code;
        const char *format;
    } cases[] = {{0, "bmp"}, {1, "png"}, {2, "gif"}, {3, "jpeg"}, {75, "jpeg"}, {90, "jpeg"}, {-1, "jpeg"}};
    for (const auto &c : cases) {
        // The target name has no suffix, so the format can only come from the code, and the reader
        // has to recognise it from the content.
        const QString target = path("out") + QString::number(c.code);
        ASSERT_EQ(Convert_Image(src, target, c.code), ImageOk) << c.code;
        EXPECT_EQ(formatOf(target), QByteArray(c.format)) << c.code;
        const QImage back(target);
        EXPECT_EQ(back.size(), QSize(40, 30)) << c.code;
    }
    // Lossless formats give the pixels back.
    EXPECT_EQ(QImage(path("out0")).convertToFormat(QImage::Format_RGB32), gradient(40, 30));
    EXPECT_EQ(QImage(path("out1")).convertToFormat(QImage::Format_RGB32), gradient(40, 30));
    // Convert_Image_Defaut writes a GIF.
    ASSERT_EQ(Convert_Image_Defaut(src, path("default")), ImageOk);
    EXPECT_EQ(formatOf(path("default")), QByteArray("gif"));
}

TEST_F(ImageConvertTest, JpegQualityFollowsTheCode)
{
    // From 3 up the code is the quality itself, capped at 100. A negative code gives -code - 1: -1
    // gives 0, -3 gives 2 and -101 gives 100.
    const struct {
        int code, quality;
    } cases[] = {{3, 3}, {75, 75}, {90, 90}, {100, 100}, {250, 100}, {-1, 0}, {-2, 1}, {-3, 2}, {-101, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(qualiteJpeg(c.code), c.quality) << c.code;

    const QString src = source(gradient(64, 64));
    // A higher quality keeps more detail: the file grows with it.
    qint64 previous = 0;
    // The order is that of the resulting quality, where -1 stands for quality 0. The first file
    // only has to be larger than 0 bytes, each later one larger than the file before it.
    for (int code : {-1, 50, 95, 100}) {
        const QString target = path("q") + QString::number(code) + ".jpg";
        ASSERT_EQ(Convert_Image(src, target, code), ImageOk);
        EXPECT_GT(QFileInfo(target).size(), previous) << code;
        previous = QFileInfo(target).size();
    }
}

TEST_F(ImageConvertTest, GifKeepsFewColoursExactlyAndApproachesMany)
{
    const QImage few = blocks();
    ASSERT_EQ(Convert_Image(source(few, "few.png"), path("few.gif"), 2), ImageOk);
    // giflib's own reader takes the file whole: one image of the picture's size.
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path("few.gif")).constData(), &error);
    ASSERT_NE(gif, nullptr);
    // ImageCount grows as the records are read, so the slurp has to come before the count is
    // checked.
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif->SWidth, 8);
    EXPECT_EQ(gif->SHeight, 6);
    DGifCloseFile(gif, &error);
    EXPECT_EQ(QImage(path("few.gif")).convertToFormat(QImage::Format_RGB32), few);

    const QImage many = gradient(64, 64); // more than 256 colours: reduced to a palette
    ASSERT_EQ(Convert_Image(source(many, "many.png"), path("many.gif"), 2), ImageOk);
    const QImage back = QImage(path("many.gif")).convertToFormat(QImage::Format_RGB32);
    // Fatal on purpose: the loop below reads 64 x 64 pixels from both pictures and must not run on
    // a smaller one.
    ASSERT_EQ(back.size(), many.size());
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = many.pixel(x, y), b = back.pixel(x, y);
            // Keeps the largest difference found in a single channel at any pixel. The limit of 64
            // leaves room for the palette reduction, while red and green swapped would differ by
            // up to 255.
            worst = qMax(worst, qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
        }
    EXPECT_LE(worst, 64);
}

TEST_F(ImageConvertTest, TransparencyIsLaidOnWhiteForJpegAndGif)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // Only the left half becomes opaque blue. The right half stays transparent, so pixel (15, 15)
    // shows the background and pixel (0, 0) the picture.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, qRgba(0, 0, 255, 255));
    const QString src = source(img, "alpha.png");
    for (int code : {2, 90}) {
        const QString target = path("alpha") + QString::number(code);
        ASSERT_EQ(Convert_Image(src, target, code), ImageOk);
        const QImage back(target);
        // Qt::transparent has red 0, so a value above 240 has to come from the white background.
        // These are bounds and not exact values because JPEG is lossy.
        EXPECT_GT(qRed(back.pixel(15, 15)), 240) << code;
        EXPECT_GT(qBlue(back.pixel(0, 0)), 200) << code;
    }
}

TEST_F(ImageConvertTest, FailuresAreStatusesAndLeaveTheTargetAlone)
{
    const QString src = source(blocks());
    EXPECT_EQ(Convert_Image(path("missing.png"), path("t.jpg"), 90), ImageFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("t.jpg")));
    // An empty path and a folder both count as a missing file, not as an unknown format.
    EXPECT_EQ(Convert_Image(QString(), path("t.jpg"), 90), ImageFileNotFound);
    EXPECT_EQ(Convert_Image(dir.path(), path("t.jpg"), 90), ImageFileNotFound);

    QFile garbage(path("garbage.jpg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a picture");
    // Closing writes out the buffered bytes, so the conversion below sees the complete file.
    garbage.close();
    EXPECT_EQ(Convert_Image(path("garbage.jpg"), path("t.png"), 1), ImageUnknownFormat);
    EXPECT_FALSE(QFileInfo::exists(path("t.png")));

    // A PNG whose header says 20000 x 20000 pixels (400 megapixels, more than the program decodes
    // whole): refused as too large, before decoding, not called an unknown format.
    QFile huge(path("enorme.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e"
                                   "0000000c49444154789c6360a03d00000064000186643c35"));
    huge.close();
    EXPECT_EQ(Convert_Image(path("enorme.png"), path("t.png"), 1), ImageOutOfMemory);
    EXPECT_FALSE(QFileInfo::exists(path("t.png")));

    // The source is valid here, so the status describes the target: a folder that does not exist
    // is a write error, an empty name an invalid parameter.
    EXPECT_EQ(Convert_Image(src, path("no/such/folder/t.png"), 1), ImageWriteError);
    EXPECT_EQ(Convert_Image(src, QString(), 1), ImageInvalidParameter);

    // Converting a file onto itself works: it is read whole before the new file replaces it.
    const QString same = source(blocks(), "same.png");
    // Code 0 makes it a BMP although the name still ends in .png: the code decides the format, not
    // the suffix.
    ASSERT_EQ(Convert_Image(same, same, 0), ImageOk);
    EXPECT_EQ(formatOf(same), QByteArray("bmp"));
}

TEST_F(ImageConvertTest, PicturesInMemoryAreWrittenTheSameWay)
{
    EXPECT_EQ(writeImageFile(blocks(), path("mem.gif"), 2), ImageOk);
    EXPECT_EQ(formatOf(path("mem.gif")), QByteArray("gif"));
    EXPECT_EQ(QImage(path("mem.gif")).convertToFormat(QImage::Format_RGB32), blocks());
    EXPECT_EQ(writeImageFile(blocks(), path("mem.jpg"), 80), ImageOk);
    EXPECT_EQ(formatOf(path("mem.jpg")), QByteArray("jpeg"));
    // A null picture has nothing to encode and must be refused without creating the target.
    EXPECT_EQ(writeImageFile(QImage(), path("empty.png"), 1), ImageInvalidParameter);
    EXPECT_FALSE(QFileInfo::exists(path("empty.png")));
}
