// The one reader every output, preview and screen view takes its photos from: the orientation rule,
// the upright size from the header alone, the pixels upright and reduced while decoding.
#include "PhonePhotos.h"
#include "platform/pictures/UprightPhoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {
// An asymmetric picture: each pixel's colour tells where it stands.
QImage gradient(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 128));
    return img;
}

QString writeTagged(const QTemporaryDir &dir, const QString &name, const QImage &stored, int orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPEG", 95);
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(testsupport::withOrientationTag(bytes, orientation));
    return path;
}
} // namespace

// For every EXIF orientation the rule places the stored corners where Qt's own decoder (which reads
// the same tag) puts them, and swaps the sides for 5 to 8 only.
TEST(UprightPhoto, OrientationRuleAgreesWithTheDecoderForAllEightTags)
{
    QTemporaryDir dir;
    const QImage stored = gradient(QSize(64, 32));
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        EXPECT_EQ(orientationTurnsSideways(o), o >= 5);
        const QString path = writeTagged(dir, QStringLiteral("t%1.jpg").arg(o), stored, o);
        PhotoReader reader(path);
        EXPECT_EQ(reader.orientation(), o);
        EXPECT_EQ(reader.storedSize(), QSize(64, 32));
        EXPECT_EQ(reader.size(), uprightSize(QSize(64, 32), o));
        EXPECT_EQ(reader.size(), o >= 5 ? QSize(32, 64) : QSize(64, 32));
        const QImage shown = reader.read();
        ASSERT_EQ(shown.size(), reader.size());
        // Each stored corner lands where the rule says.
        for (const QPointF corner : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)}) {
            const QRgb want = stored.pixel(int(corner.x() * 63), int(corner.y() * 31));
            const QPointF at = uprightPoint(o, corner);
            const QRgb got = shown.pixel(int(at.x() * (shown.width() - 1)), int(at.y() * (shown.height() - 1)));
            EXPECT_NEAR(qRed(got), qRed(want), 24) << corner.x() << "," << corner.y();
            EXPECT_NEAR(qGreen(got), qGreen(want), 24) << corner.x() << "," << corner.y();
        }
    }
    EXPECT_EQ(uprightSize(QSize(64, 32), 0), QSize(64, 32));
    EXPECT_EQ(uprightSize(QSize(64, 32), 9), QSize(64, 32));
    EXPECT_EQ(uprightPoint(12, QPointF(0.25, 0.5)), QPointF(0.25, 0.5));
}

// The phone photos come out upright and in true colours, at their own size or reduced to a target
// (exactly that size) while decoding.
TEST(UprightPhoto, PhonePhotosReadUprightAtTheirSizeOrAReducedOne)
{
    QString why;
    ASSERT_FALSE(testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    for (const QString &name : testsupport::phonePhotoNames()) {
        const QString path = testsupport::phonePhoto(name);
        EXPECT_EQ(uprightPhotoSize(path), QSize(240, 320)) << name.toStdString();
        testsupport::expectShownAsViewersShow(readUprightPhoto(path), name, QStringLiteral("whole"));
        const QImage small = readUprightPhoto(path, QSize(30, 40));
        EXPECT_EQ(small.size(), QSize(30, 40));
        testsupport::expectShownAsViewersShow(small, name, QStringLiteral("reduced"));
        // Fitted into a wide box: as high as the box, the width following.
        EXPECT_EQ(readUprightPhotoWithin(path, QSize(200, 80)).size(), QSize(60, 80)) << name.toStdString();
        EXPECT_EQ(readUprightPhotoWithin(path, QSize(2000, 800), false).size(), QSize(240, 320));
    }
}

// A large photo turned by its tag is reduced smoothly: its fine stripes become an even grey.
TEST(UprightPhoto, LargeTaggedPhotoIsReducedSmoothly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stripes.jpg");
    ASSERT_TRUE(testsupport::writeStripes(path, QSize(3000, 2000), 6));
    PhotoReader reader(path);
    EXPECT_EQ(reader.size(), QSize(2000, 3000));
    const QImage small = reader.read(QSize(60, 90));
    ASSERT_EQ(small.size(), QSize(60, 90));
    EXPECT_LT(testsupport::greySpread(small.copy(2, 2, 56, 86)), 12);
}

// What is no picture gives no size and no pixels, never an error; a folder or a file of another
// content under a picture's name counts as no picture, a picture under another name as one.
TEST(UprightPhoto, WhatIsNoPictureGivesNothing)
{
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    QDir(dir.path()).mkdir("folder.jpg");
    for (const QString &path : {QString(), dir.filePath("missing.jpg"), dir.filePath("notes.jpg"),
                                dir.filePath("folder.jpg")}) {
        PhotoReader reader(path);
        EXPECT_FALSE(reader.canRead()) << path.toStdString();
        EXPECT_FALSE(reader.size().isValid()) << path.toStdString();
        EXPECT_TRUE(reader.read(QSize(10, 10)).isNull()) << path.toStdString();
        EXPECT_TRUE(readUprightPhoto(path).isNull()) << path.toStdString();
    }
    // A JPEG named .png is read by its content.
    const QString misnamed = writeTagged(dir, "photo.png", gradient(QSize(40, 20)), 8);
    PhotoReader reader(misnamed);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(20, 40));
    EXPECT_TRUE(readUprightPhoto(misnamed, QSize(0, 5)).isNull()); // an empty target
}

// The one bound on decoding, on a phone photo of 48 megapixels (8000 x 6000, turned by its tag,
// CMYK): within the program's bound a whole read fits (the image reader's own default limit, 128
// MB, refused it); a reader whose bound is lowered below the photo refuses the whole read before
// decoding, with the size told, and still reads it reduced, 1/8 of it decoded.
TEST(UprightPhoto, PhonePhotoOf48MegapixelsReadsWithinTheOneBound)
{
    QString why;
    ASSERT_FALSE(testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const testsupport::LargePhonePhoto photo = testsupport::largePhonePhotos().value(0);
    ASSERT_FALSE(photo.path.isEmpty());
    ASSERT_EQ(photo.upright, QSize(6000, 8000));
    PhotoReader whole(photo.path);
    EXPECT_EQ(whole.decodingSize(), QSize(8000, 6000));
    EXPECT_TRUE(whole.fits());
    EXPECT_GE(QImageReader::allocationLimit(), 8000 * 6000 * 4 / (1024 * 1024));
    PhotoReader bounded(photo.path);
    bounded.setAllocationLimit(100); // 26 megapixels
    EXPECT_FALSE(bounded.fits());
    EXPECT_TRUE(bounded.read().isNull());
    EXPECT_TRUE(bounded.tooLarge());
    EXPECT_EQ(bounded.errorString(), QStringLiteral("Image trop grande (6000 x 8000 pixels)."));
    PhotoReader boundedReduced(photo.path);
    boundedReduced.setAllocationLimit(100);
    EXPECT_EQ(boundedReduced.decodingSize(QSize(600, 800)), QSize(1000, 750));
    const QImage reduced = boundedReduced.read(QSize(600, 800));
    EXPECT_FALSE(boundedReduced.tooLarge());
    ASSERT_EQ(reduced.size(), QSize(600, 800));
    testsupport::expectShownAsViewersShow(reduced, QStringLiteral("o1"), QStringLiteral("1/8"));
}

// What the decoder works at for a reduced read: JPEG by eighths, the smallest that covers the size
// asked; other formats, and reads that do not reduce, at the stored size.
TEST(UprightPhoto, DecodingSizeByEighths)
{
    struct Case {
        QByteArray format;
        QSize stored, target, decoded;
    };
    const Case cases[] = {
        {"jpeg", {12000, 9000}, {1280, 960}, {1500, 1125}},   // 1/8
        {"jpeg", {4000, 3000}, {1280, 960}, {1500, 1125}},    // 3/8
        {"jpeg", {12000, 9000}, {7000, 5250}, {7500, 5625}},  // 5/8
        {"jpeg", {12000, 9000}, {11999, 8999}, {12000, 9000}},
        {"jpeg", {12000, 9000}, {12000, 100}, {12000, 9000}}, // not smaller on both sides
        {"jpeg", {12000, 9000}, {}, {12000, 9000}},
        {"jpeg", {12001, 9001}, {100, 75}, {1501, 1126}},     // rounded up as libjpeg does
        {"png", {12000, 9000}, {1280, 960}, {12000, 9000}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodingSize(c.format, c.stored, c.target), c.decoded)
            << c.format.constData() << " " << c.target.width() << "x" << c.target.height();
}
