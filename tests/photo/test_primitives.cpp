// Grey levels, quarter turns and their preview geometry, pixel access and the DIB section.
#include <gtest/gtest.h>

#include "photos/picture/DIBSection.h"
#include "photos/picture/ImagePrimitives.h"
#include "photos/picture/PixelAccess.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/VbError.h"

using namespace ombrix;
using namespace ombrix::photo;

// Pins down pixel arithmetic, turns and preview geometry on small or regular pictures whose
// results can be worked out by hand. Two memory layouts are involved: the pixel accessor keeps 4
// bytes a pixel from the top row down, the DIB section 3 bytes a pixel in padded rows from the
// bottom up. Colour numbers hold red in the low byte, the reverse of QRgb. Preview sizes and
// places are in twips, 15 to a pixel.
TEST(NiveauGris, Table)
{
    // Multiplying by 0x10101 repeats a level in three bytes: 77 gives 0x4D4D4D. Full red, green
    // and blue give 77, 150 and 28, which add up to 255, the level of white. Black becomes 1
    // instead of keeping its level, so the loop below starts at 1.
    struct Case {
        quint32 colour, grey;
    } cases[] = {
        {0x000000, 0x010101}, {0xFFFFFF, 0xFFFFFF}, {0x0000FF, 77 * 0x10101u},
        {0x00FF00, 150 * 0x10101u}, {0xFF0000, 28 * 0x10101u}, {0xFF000000, 0x010101}, // the fourth byte is ignored
    };
    for (const Case &c : cases)
        EXPECT_EQ(Niveau_Gris(c.colour), c.grey) << std::hex << c.colour;
    for (quint32 v = 1; v <= 255; ++v)
        EXPECT_EQ(Niveau_Gris(v * 0x10101u), v * 0x10101u) << v;
}

TEST(NiveauGris, GreyPictureUsesTheSameRuleAndReportsColumns)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(200, 10, 90)); // r g b
    img.setPixel(2, 1, qRgb(0, 0, 0));
    QList<int> columns;
    const QImage g = greyPicture(img, [&](int x) { columns.append(x); });
    const quint32 expected = Niveau_Gris(colourNumber(200, 10, 90)) & 0xFF;
    EXPECT_EQ(qRed(g.pixel(0, 0)), int(expected));
    EXPECT_EQ(qGreen(g.pixel(1, 1)), int(expected));
    EXPECT_EQ(qBlue(g.pixel(2, 1)), 1);
    // The callback comes once a column, left to right, not once a pixel.
    EXPECT_EQ(columns, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(greyPicture(QImage()).isNull());
}

namespace {
// A picture whose every pixel is distinct: red = x, green = y.
QImage numbered(int w, int h)
{
    // qRgb keeps the low 8 bits of x and y, so pixels are distinct up to 256 on a side; in a 300
    // wide picture column 256 looks like column 0.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x, y, 7));
    return img;
}
} // namespace

TEST(QuarterTurn, ExactPixelMoves)
{
    const QImage src = numbered(3, 2);
    // Turned right, (x, y) goes to (h - 1 - y, x): here (0, 0) lands on (1, 0) and (2, 1) on (0,
    // 2).
    const QImage right = quarterTurn(src, 90);
    ASSERT_EQ(right.size(), QSize(2, 3));
    EXPECT_EQ(right.pixel(1, 0), src.pixel(0, 0)); // the top-left corner lands top right
    EXPECT_EQ(right.pixel(0, 2), src.pixel(2, 1));
    const QImage left = quarterTurn(src, 270);
    EXPECT_EQ(left.pixel(0, 2), src.pixel(0, 0));
    EXPECT_EQ(quarterTurn(src, 180).pixel(0, 0), src.pixel(2, 1));
    EXPECT_EQ(quarterTurn(src, 360), src.convertToFormat(QImage::Format_RGB32));
    // A negative angle counts the other way round: -90 is the same turn as 270.
    EXPECT_EQ(quarterTurn(src, -90), left);
    // Four right turns give the picture back.
    QImage p = src;
    for (int i = 0; i < 4; ++i)
        p = quarterTurn(p, 90);
    EXPECT_EQ(p, src.convertToFormat(QImage::Format_RGB32));
}

TEST(RotatePicture, KeepSizeGeometry)
{
    // 300 x 200 turned right, full size: the work box is the diagonal, the preview 200 x 300.
    const QImage src = numbered(300, 200);
    const TurnedPicture t = Rotate_Picture(src, 90, true);
    EXPECT_EQ(t.workBoxSide, 361); // sqrt(300² + 200²) = 360.6
    // Half of what the box leaves around the source: (361 - 300) / 2 = 30.5 and (361 - 200) / 2 =
    // 80.5, brought to 30 and 80. The preview below is 200 * 15 by 300 * 15 twips.
    EXPECT_EQ(t.workBoxOrigin, QPoint(30, 80));
    EXPECT_EQ(t.previewTwips, QSize(3000, 4500));
    EXPECT_EQ(t.picture.size(), QSize(200, 300));
    EXPECT_EQ(t.picture.pixel(199, 0), src.pixel(0, 0));
    EXPECT_FALSE(t.tooLarge);
    const TurnedPicture half = Rotate_Picture(src, 180, true);
    EXPECT_EQ(half.picture.size(), QSize(300, 200));
    EXPECT_EQ(half.previewTwips, QSize(4500, 3000));
    const TurnedPicture none = Rotate_Picture(src, 0, true);
    EXPECT_EQ(none.picture, src.convertToFormat(QImage::Format_RGB32));
}

TEST(RotatePicture, PreviewFitAndPlace)
{
    // A preview-sized picture (252 x 189 pixels: 3780 x 2835 twips) is not changed by the fit.
    const TurnedPicture t = Rotate_Picture(numbered(252, 189), 0, false);
    EXPECT_EQ(t.previewTwips, QSize(3780, 2835));
    EXPECT_EQ(t.previewPosTwips, QPoint(4140, 1072)); // (3780 - 2835) / 2 + 600 = 1072.5, half to even
    // A large picture is fitted into the frame, proportions kept, at most 3780 twips high.
    const TurnedPicture big = Rotate_Picture(numbered(1000, 500), 90, false);
    // Turned, the picture is 500 x 1000. Its height is brought to 3780 twips and its width to 3780
    // * 500 / 1000 = 1890; divided by 15, that is 126 x 252 pixels.
    EXPECT_EQ(big.previewTwips, QSize(1890, 3780));
    EXPECT_EQ(big.picture.size(), QSize(126, 252));
    EXPECT_TRUE(Rotate_Picture(QImage(), 90, false).picture.isNull());
}

TEST(PreviewPlace, LeftPreviewOfTheLoadedPhoto)
{
    // The arguments act as proportions: 4 x 3 fills the width of 3780 and takes 3780 * 3 / 4 =
    // 2835 in height. Half of the 945 left over moves the top from 600 to 1072.5; for 3 x 4 it
    // moves the left edge instead.
    const PreviewPlace wide = fitInSquare(4, 3, kLeftPreviewLeft);
    EXPECT_DOUBLE_EQ(wide.width, 3780);
    EXPECT_DOUBLE_EQ(wide.height, 2835);
    EXPECT_DOUBLE_EQ(wide.left, 120);
    EXPECT_DOUBLE_EQ(wide.top, 1072.5);
    const PreviewPlace square = fitInSquare(10, 10, kLeftPreviewLeft);
    EXPECT_DOUBLE_EQ(square.width, 3780);
    EXPECT_DOUBLE_EQ(square.height, 3780);
    EXPECT_DOUBLE_EQ(square.left, 120);
    EXPECT_DOUBLE_EQ(square.top, 600);
    const PreviewPlace tall = fitInSquare(3, 4, kRightPreviewLeft);
    EXPECT_DOUBLE_EQ(tall.width, 2835);
    EXPECT_DOUBLE_EQ(tall.left, 4140 + 472.5);
}

TEST(PixelAccess, BoundsAndRoundTrip)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(10, 20, 30));
    CLS_GESTION_IMAGE none;
    quint8 r = 1, g = 2, b = 3;
    // GetPixel answers -1 for no pixel because 0 is a real colour, black. The other accessors
    // answer 0 for failure and 1 for success.
    EXPECT_EQ(none.GetPixel(0, 0), -1); // nothing attached
    EXPECT_EQ(none.GetPixelRGB(0, 0, r, g, b), 0);
    EXPECT_EQ(none.SetPixel(0, 0, 5), 0);

    CLS_GESTION_IMAGE px;
    px.setPictureBox(&one);
    EXPECT_EQ(px.GetPixelRGB(0, 0, r, g, b), 1);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(quint8(10), quint8(20), quint8(30)));
    // Marker values, to show that a refused read leaves the three outputs alone.
    r = g = b = 99;
    EXPECT_EQ(px.GetPixelRGB(1, 0, r, g, b), 0);
    EXPECT_EQ(px.GetPixelRGB(0, 1, r, g, b), 0);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(quint8(99), quint8(99), quint8(99)));
    EXPECT_EQ(px.GetPixel(-1, 0), -1);
    // Such a coordinate has to be refused before a byte offset is computed from it, since x * 4
    // would overflow.
    EXPECT_EQ(px.GetPixel(std::numeric_limits<qint32>::max(), 0), -1);
    EXPECT_EQ(px.SetPixelRGB(0, -1, 1, 1, 1), 0);

    const qint32 colour = 153 + 102 * 256 + 51 * 65536;
    EXPECT_EQ(px.SetPixel(0, 0, colour), 1);
    EXPECT_EQ(px.GetPixel(0, 0), colour);
    EXPECT_EQ(one.pixel(0, 0), qRgb(10, 20, 30)); // unchanged until Refresh
    // Refresh copies the buffer back into the attached picture, which is held by address and so
    // has to outlive this call.
    px.Refresh();
    EXPECT_EQ(one.pixel(0, 0), qRgb(153, 102, 51));
}

TEST(PixelAccess, StoreIsTopDownBgrx)
{
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::black);
    img.setPixel(1, 0, qRgb(1, 2, 3)); // top row, second pixel
    CLS_GESTION_IMAGE px;
    px.setPictureBox(&img);
    const auto &s = px.store();
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(s[4], 3); // blue at ((0 * 2) + 1) * 4
    EXPECT_EQ(s[5], 2);
    EXPECT_EQ(s[6], 1);
}

TEST(DibSection, BytesPerScanLineAndLifecycle)
{
    // Three bytes a pixel, rounded up to a multiple of 4: 5 pixels are 15 bytes, so a row takes
    // 16.
    const int widths[] = {1, 2, 3, 4, 5};
    const int expected[] = {4, 8, 12, 12, 16};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cDIBSection::bytesPerScanLine(widths[i]), expected[i]) << widths[i];
    cDIBSection s;
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 0);
    EXPECT_EQ(s.BytesPerScanLine(), 0);
    EXPECT_EQ(s.hDib(), 0u);
    ASSERT_TRUE(s.Create(5, 3));
    EXPECT_NE(s.hDib(), 0u);
    s.ClearUp();
    EXPECT_EQ(s.hDib(), 0u);
    EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
    // ClearUp drops the handle and the bits but keeps the dimensions, so a non-zero Width does not
    // prove that there are pixels to read.
    EXPECT_EQ(s.Width(), 5);
    EXPECT_EQ(s.BytesPerScanLine(), 16);
    EXPECT_FALSE(s.Create(0, 4));
    EXPECT_EQ(s.hDib(), 0u);
}

TEST(DibSection, BottomUpLayoutFromPicture)
{
    QImage img(1, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(1, 2, 3));   // top
    img.setPixel(0, 1, qRgb(4, 5, 6));   // bottom
    cDIBSection s;
    s.CreateFromPicture(img);
    const quint8 *p = s.DIBSectionBitsPtr();
    ASSERT_NE(p, nullptr);
    // The bottom pixel (4, 5, 6) comes first, as blue, green, red and one byte of padding; the top
    // one follows at offset 4.
    EXPECT_EQ(std::vector<int>(p, p + 8), (std::vector<int>{6, 5, 4, 0, 3, 2, 1, 0})); // padding untouched
    EXPECT_EQ(s.toImage(), img);
}

TEST(DibSection, Resample)
{
    // 2 x 2 to 1 x 1: the first pixel in memory, the bottom-left one.
    QImage img(2, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(10, 10, 10));
    img.setPixel(1, 0, qRgb(20, 20, 20));
    img.setPixel(0, 1, qRgb(30, 31, 32));
    img.setPixel(1, 1, qRgb(40, 40, 40));
    cDIBSection s;
    s.CreateFromPicture(img);
    auto one = s.Resample(1, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->toImage().pixel(0, 0), qRgb(30, 31, 32));

    // Same size: an exact copy; another size: height first.
    QImage big(400, 300, QImage::Format_RGB32);
    big.fill(qRgb(12, 34, 56));
    cDIBSection b;
    b.CreateFromPicture(big);
    auto copy = b.Resample(300, 400);
    ASSERT_TRUE(copy);
    // A row is 400 * 3 = 1200 bytes, already a multiple of 4, so the whole block can be compared
    // without padding in the way.
    EXPECT_EQ(std::vector<quint8>(copy->DIBSectionBitsPtr(), copy->DIBSectionBitsPtr() + 300 * 1200),
              std::vector<quint8>(b.DIBSectionBitsPtr(), b.DIBSectionBitsPtr() + 300 * 1200));
    auto smaller = b.Resample(100, 200);
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->Width(), 200);
    EXPECT_EQ(smaller->Height(), 100);
    // A uniform colour stays uniform.
    const QImage r = smaller->toImage();
    for (int y = 0; y < r.height(); y += 7)
        for (int x = 0; x < r.width(); x += 7)
            ASSERT_EQ(r.pixel(x, y), qRgb(12, 34, 56));
    EXPECT_EQ(b.Width(), 400); // the source is unchanged

    // A ramp: weights as the rule gives them (4 x 1 source rows of 0, 100, 200, 250 over two rows).
    QImage ramp(4, 2, QImage::Format_RGB32);
    const int values[] = {0, 100, 200, 250};
    for (int x = 0; x < 4; ++x) {
        // Both rows are equal so that only the horizontal weights count. There are two because a
        // source one pixel high is refused, as the next test shows.
        ramp.setPixel(x, 0, qRgb(values[x], values[x], values[x]));
        ramp.setPixel(x, 1, qRgb(values[x], values[x], values[x]));
    }
    cDIBSection rs;
    rs.CreateFromPicture(ramp);
    auto two = rs.Resample(1, 2); // xs = 3/2: positions 0 and 1.5
    ASSERT_TRUE(two);
    EXPECT_EQ(qRed(two->toImage().pixel(0, 0)), 0);
    // Position 1.5 lies halfway between 100 and 200. The step is (4 - 1) / 2, so the last column,
    // 250, is not reached.
    EXPECT_EQ(qRed(two->toImage().pixel(1, 0)), 150);
}

TEST(DibSection, ResampleOfTooSmallSourceIsAnIndexError)
{
    // Each source falls one pixel short, in one direction, of the 2 x 2 that works above. The
    // failure is thrown, not returned as an empty result.
    for (QSize size : {QSize(2, 1), QSize(1, 2)}) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::red);
        cDIBSection s;
        s.CreateFromPicture(img);
        try {
            s.Resample(3, 3);
            ADD_FAILURE() << "no error for " << size.width() << "x" << size.height();
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST(DibSection, RandomiseBits)
{
    cDIBSection s;
    ASSERT_TRUE(s.Create(7, 5));
    s.RandomiseBits(false);
    const QImage colour = s.toImage();
    // The values are random, so only their spread is tested: one pixel whose red differs from the
    // first is enough.
    bool varied = false;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(qBlue(colour.pixel(x, y)), 0);
            varied |= qRed(colour.pixel(x, y)) != qRed(colour.pixel(0, 0));
        }
    EXPECT_TRUE(varied);
    s.RandomiseBits(true);
    const QImage grey = s.toImage();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const QRgb p = grey.pixel(x, y);
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    // Padding bytes (7 pixels: 21 bytes in a row of 24) are not touched.
    const quint8 *bits = s.DIBSectionBitsPtr();
    // The OR is 0 only if all three padding bytes are. The check comes after both fills, colour
    // and grey.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(bits[r * 24 + 21] | bits[r * 24 + 22] | bits[r * 24 + 23], 0);
}

TEST(DibSection, ClipboardAsDibIsRefused)
{
    MsgBoxResponder boxes;
    cDIBSection s;
    ASSERT_TRUE(s.Create(2, 2));
    // The section holds pixels, so the refusal comes from the requested form and not from an empty
    // section.
    EXPECT_FALSE(s.CopyToClipboard(true));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(s.CopyToClipboard(false));
}
