// The layout pictures that the print and PDF dialogs preview: where the sample photo goes, the cells
// of the PORTRAIT and PAYSAGE layouts, the rows of cells and the COLONNES and RANGEES tables, as
// shapes and as painted pixels.
#include "outputs/pictures/LayoutShapes.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ombrix::layoutpictures;

namespace {
const QColor kBlack(0, 0, 0);
const QColor kPhotoGrey(150, 150, 150);

QVector<LayoutShape> ofKind(const QVector<LayoutShape> &shapes, LayoutShape::Kind kind)
{
    QVector<LayoutShape> out;
    for (const LayoutShape &s : shapes)
        if (s.kind == kind)
            out.append(s);
    return out;
}

// The shapes painted on a white image of `mm` millimetres at `scale` pixels a millimetre.
QImage painted(const QVector<LayoutShape> &shapes, QSizeF mm, double scale)
{
    QImage img(int(mm.width() * scale), int(mm.height() * scale), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    paintShapes(p, shapes);
    return img;
}

QColor at(const QImage &img, double xmm, double ymm, double scale)
{
    return img.pixelColor(int(xmm * scale), int(ymm * scale));
}
} // namespace

TEST(LayoutPictures, SamplePhotoFitsItsZone)
{
    struct Case {
        const char *what;
        int align;
        double limit;
        QRectF expected;
    };
    // A 3 x 4 photo in a zone 30 wide and 60 high at (10, 20).
    const Case cases[] = {
        {"as wide as the zone, centred down", 0, 60, QRectF(10, 30, 30, 40)},
        {"at the top", 1, 60, QRectF(10, 20, 30, 40)},
        {"at the bottom", 2, 60, QRectF(10, 40, 30, 40)},
        {"cut to the limit, centred across", 0, 20, QRectF(17.5, 40, 15, 20)},
        {"cut to the limit, at the bottom", 2, 20, QRectF(17.5, 60, 15, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LayoutLook look;
        look.photoAlign = c.align;
        EXPECT_EQ(fittedPhoto(look, QRectF(10, 20, 30, 60), c.limit), c.expected);
    }
}

TEST(LayoutPictures, PortraitCellPaintsTheLabelAndThePhotoOnTheirSide)
{
    // A cell 30 x 40 mm, three quarters photo, painted at 4 pixels a mm.
    const double k = 4;
    for (const bool photoBelow : {false, true}) {
        SCOPED_TRACE(photoBelow ? "photo below" : "photo above");
        LayoutLook look;
        look.photoShare = 0.75;
        look.framed = true;
        look.portraitLabel = QColor(230, 230, 230);
        QVector<LayoutShape> shapes;
        ShapeList sink(shapes);
        drawPortraitCell(sink, look, QRectF(0, 0, 30, 40), photoBelow);
        const QImage img = painted(shapes, QSizeF(31, 41), k);

        const double labelMiddle = photoBelow ? 5 : 35;   // the label band is 10 mm high
        const double photoTop = photoBelow ? 10 : 0;      // the photo zone 30 mm
        EXPECT_EQ(at(img, 15, labelMiddle, k), look.portraitLabel);
        // The photo: 22.5 x 30 mm, filling the zone's height; head above, shoulders below.
        EXPECT_EQ(at(img, 15, photoTop + 8, k), kPhotoGrey);
        EXPECT_EQ(at(img, 15, photoTop + 26, k), kPhotoGrey);
        EXPECT_EQ(at(img, 2, photoTop + 15, k), QColor(Qt::white)); // beside the photo
        // The frames: around the cell and between the two areas.
        EXPECT_EQ(at(img, 15, 0, k), kBlack);
        EXPECT_EQ(at(img, 15, photoBelow ? 10 : 30, k), kBlack);
        EXPECT_EQ(at(img, 0, 20, k), kBlack);
    }
}

TEST(LayoutPictures, PaysageHeaderBlocks)
{
    struct Case {
        const char *what;
        PaysageHeader header;
        QVector<QRectF> blocks; // the filled boxes after the label, in order
    };
    const QColor address(255, 128, 64);
    // A cell 40 x 20 mm at (5, 5).
    const Case cases[] = {
        {"logo and address", {4, true, true, address}, {QRectF(5, 5, 4, 4), QRectF(9.8, 5, 17.6, 2)}},
        {"a wide header: the logo a quarter of the cell", {12, true, false, address}, {QRectF(5, 5, 10, 12)}},
        {"address alone, from the left", {4, false, true, address}, {QRectF(5, 5, 20, 2)}},
        {"no header: no blocks", {0, true, true, address}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVector<LayoutShape> shapes;
        ShapeList sink(shapes);
        LayoutLook look;
        look.photoShare = 0.5;
        drawLandscapeCell(sink, look, QRectF(5, 5, 40, 20), true, c.header);
        QVector<QRectF> blocks;
        for (const LayoutShape &s : ofKind(shapes, LayoutShape::Rect))
            if (s.fill.isValid() && s.fill != kPaysageLabel)
                blocks.append(s.rect);
        EXPECT_EQ(blocks, c.blocks);
        // The label at the left (photo right), under the header.
        ASSERT_FALSE(shapes.isEmpty());
        EXPECT_EQ(shapes.first().rect, QRectF(5, 5 + c.header.height, 20, 20 - c.header.height));
        EXPECT_EQ(ofKind(shapes, LayoutShape::Silhouette).size(), 1);
    }
}

TEST(LayoutPictures, CellRowsStopAtTheLastTopButGuideEveryRow)
{
    QVector<QRectF> cells;
    QVector<LayoutShape> shapes;
    ShapeList sink(shapes);
    // Five rows of two cells 10 high, 5 apart; the rows from the top 31 on are left out.
    drawCellRows(sink, {8, 1, 12, 10, 3, 5, 2, 5, 100, 31},
                 [&](double x, double y, double w, double h) { cells.append(QRectF(x, y, w, h)); });
    const QVector<QRectF> expected = {QRectF(8, 1, 12, 10),  QRectF(23, 1, 12, 10), QRectF(8, 16, 12, 10),
                                      QRectF(23, 16, 12, 10), QRectF(8, 31, 12, 10), QRectF(23, 31, 12, 10)};
    EXPECT_EQ(cells, expected);
    const QVector<LayoutShape> guides = ofKind(shapes, LayoutShape::Line);
    ASSERT_EQ(guides.size(), 10);
    for (const LayoutShape &g : guides) {
        EXPECT_TRUE(g.dotted);
        EXPECT_EQ(g.pen, kGuide);
        EXPECT_EQ(g.line.x1(), 0);
        EXPECT_EQ(g.line.x2(), 100);
    }
    EXPECT_EQ(guides[8].line.y1(), 61); // the fifth row's top and foot
    EXPECT_EQ(guides[9].line.y1(), 71);
}

TEST(LayoutPictures, ColonnesAndRangeesTablesAreEachOthersTranspose)
{
    // COLONNES: four fields 10 wide across a band 10 high, two entries 8 high.
    // RANGEES: four fields 8 high down a band 20 wide, two entries 10 wide.
    const FieldTable colonnes{QPointF(5, 7), true, 4, 10, 10, 2, 8};
    const FieldTable rangees{QPointF(5, 7), false, 4, 8, 20, 2, 10};
    struct Case {
        const char *what;
        FieldTable table;
        QRectF band;
        QLineF firstRule, lastRule;
        QVector<QRectF> photos; // the cells holding the photo
        QRectF lastCell;
    };
    const Case cases[] = {
        {"COLONNES", colonnes, QRectF(5, 7, 40, 10), QLineF(15, 7, 15, 17), QLineF(45, 7, 45, 17),
         {QRectF(15, 17, 10, 8), QRectF(15, 25, 10, 8)}, QRectF(35, 25, 10, 8)},
        {"RANGEES", rangees, QRectF(5, 7, 20, 32), QLineF(5, 15, 25, 15), QLineF(5, 39, 25, 39),
         {QRectF(25, 15, 10, 8), QRectF(35, 15, 10, 8)}, QRectF(35, 31, 10, 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QVector<LayoutShape> shapes;
        ShapeList sink(shapes);
        drawFieldTable(sink, LayoutLook(), c.table);
        ASSERT_FALSE(shapes.isEmpty());
        EXPECT_EQ(shapes.first().rect, c.band);
        EXPECT_EQ(shapes.first().fill, QColor(Qt::white));
        const QVector<LayoutShape> rules = ofKind(shapes, LayoutShape::Line);
        ASSERT_EQ(rules.size(), 4);
        EXPECT_EQ(rules.first().line, c.firstRule);
        EXPECT_EQ(rules.last().line, c.lastRule);
        EXPECT_FALSE(rules.first().dotted);

        // Eight framed cells: the photo's are left white with the photo inside, the others grey.
        QVector<QRectF> photoCells;
        int grey = 0;
        QRectF last;
        for (int i = 1; i < shapes.size(); ++i) {
            const LayoutShape &s = shapes[i];
            if (s.kind != LayoutShape::Rect)
                continue;
            EXPECT_EQ(s.pen, kBlack);
            last = s.rect;
            if (s.fill == kTableCell) {
                ++grey;
            } else {
                ASSERT_EQ(shapes[i - 1].kind, LayoutShape::Silhouette);
                EXPECT_TRUE(s.rect.contains(shapes[i - 1].rect));
                photoCells.append(s.rect);
            }
        }
        EXPECT_EQ(photoCells, c.photos);
        EXPECT_EQ(grey, 6);
        EXPECT_EQ(last, c.lastCell);
    }
}
