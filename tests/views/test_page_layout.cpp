// One page of the page view laid out without a window: cells and page counts, the two text lines
// with their shrinking and cutting, the photo's place, photos that cannot be read, phone photos
// drawn upright in true colours, large photos reduced smoothly, and clicks.
#include "ViewsFixture.h"

#include "core/GridLayout.h"
#include "outputs/views/PageLayout.h"

#include "PhonePhotos.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace ombrix;
using namespace ombrix::views;
using namespace views_test;

namespace {
// Fixed metrics: a character is half the point size wide, a line 1.5 times the size high.
class FixedMeasure : public TextMeasure {
public:
    double width(const QString &text, double pointSize, bool) const override { return text.size() * pointSize / 2; }
    double height(double pointSize, bool) const override { return pointSize * 1.5; }
};

// A grid of `n` persons (name "P<i>", first name "f<i>", column 2 "c<i>") and its list by name.
struct Persons {
    explicit Persons(int n)
    {
        grid.setCols(6);
        grid.setRows(n + 1);
        grid.setFixedRows(1);
        for (int i = 1; i <= n; ++i) {
            grid.setTextMatrix(i, 0, QString("P%1").arg(i, 2, 10, QChar('0')));
            grid.setTextMatrix(i, 1, QString("f%1").arg(i));
            grid.setTextMatrix(i, 2, QString("c%1").arg(i));
        }
        int col = 0;
        TriBeforeCreate_1colonne(list, grid, col, "(toutes les personnes)", 0);
    }
    PageLayout layout(int page, int across = 5, int down = 4, QSizeF size = QSizeF(1000, 800), int sortPosition = 0)
    {
        PageInput in;
        in.grid = &grid;
        in.list = &list;
        in.across = across;
        in.down = down;
        in.page = page;
        in.size = size;
        in.sortPosition = sortPosition;
        return Affiche_Page_Diapo(in, FixedMeasure());
    }
    FlexGridModel grid;
    OrderedPersonList list;
};
} // namespace

TEST(PageLayoutCells, PagesCountsAndCellsInReadingOrder)
{
    struct Case {
        int persons, across, down, page;
        QString status;
        int cells, firstPosition;
    };
    const Case cases[] = {
        {23, 5, 4, 1, "Page 1/2", 20, 0},
        {23, 5, 4, 2, "Page 2/2", 3, 20},
        {23, 5, 4, 7, "Page 2/2", 3, 20}, // beyond the count: the last page
        {20, 5, 4, 1, "Page 1/1", 20, 0},
        {21, 5, 4, 2, "Page 2/2", 1, 20},
        {0, 5, 4, 1, "Page 1/1", 0, -1},
        {5, 1, 1, 3, "Page 3/5", 1, 2},
        {100, 10, 10, 1, "Page 1/1", 100, 0},
    };
    for (const Case &c : cases) {
        Persons p(c.persons);
        const PageLayout l = p.layout(c.page, c.across, c.down);
        EXPECT_EQ(l.statusPage, c.status) << c.persons << " page " << c.page;
        EXPECT_EQ(l.statusCount, QString("Nombre de personnes sélectionnées : %1").arg(c.persons));
        ASSERT_EQ(l.cells.size(), c.cells);
        if (c.cells > 0) {
            EXPECT_EQ(l.cells.first().position, c.firstPosition);
        }
        EXPECT_EQ(l.lines.size(), c.across - 1 + c.down - 1); // the grid lines, even on an empty page
    }
}

TEST(PageLayoutCells, CellGeometryTextsAndLines)
{
    Persons p(23);
    const PageLayout l = p.layout(2, 5, 4, QSizeF(1000, 800));
    ASSERT_EQ(l.cells.size(), 3);
    const PageCell &c = l.cells[1]; // position 21: column 1, row 0
    EXPECT_EQ(c.position, 21);
    EXPECT_EQ(c.column, 1);
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.rect, QRectF(200, 0, 200, 200));
    EXPECT_EQ(c.gridRow, 22);
    EXPECT_EQ(c.name.text, "P22 f22");
    EXPECT_DOUBLE_EQ(c.name.pointSize, 8);
    // Centred across; th = 12: the name on the second line from the bottom, the value on the last.
    EXPECT_DOUBLE_EQ(c.namePos.x(), 300 - 7 * 4 / 2.0);
    EXPECT_DOUBLE_EQ(c.namePos.y(), 200 - 24);
    EXPECT_EQ(c.value.text, "c22");
    EXPECT_DOUBLE_EQ(c.valuePos.y(), 200 - 12);
    EXPECT_EQ(c.photoRoom, QRectF(200, 0, 200, 176));
    EXPECT_EQ(l.lines.first(), QLineF(200, 0, 200, 800));
    EXPECT_EQ(l.lines.last(), QLineF(0, 600, 1000, 600));
}

TEST(PageLayoutCells, ValueLineIsColumnTwoOrTheGroup)
{
    FlexGridModel grid;
    grid.setCols(6);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setTextMatrix(1, 0, "Roux");
    grid.setTextMatrix(1, 1, "Ana");
    grid.setTextMatrix(1, 2, "6A" + sep164() + "6B");
    grid.setTextMatrix(1, 3, QString("Club") + sep164() + "Danse" + sep159() + "Jazz");
    OrderedPersonList list;
    int col = 3;
    TriBeforeCreate_1colonne(list, grid, col, "(toutes les personnes)", 0);
    ASSERT_EQ(list.count(), 2); // one entry per value
    PageInput in;
    in.grid = &grid;
    in.list = &list;
    in.size = QSizeF(1000, 800);
    for (int position : {0, 1, 2}) {
        in.sortPosition = position;
        EXPECT_EQ(Affiche_Page_Diapo(in, FixedMeasure()).cells[0].value.text, "6A, 6B"); // values apart
    }
    in.sortPosition = 3;
    const PageLayout l = Affiche_Page_Diapo(in, FixedMeasure());
    QStringList values{l.cells[0].value.text, l.cells[1].value.text};
    values.sort();
    EXPECT_EQ(values, (QStringList{"Club", "Danse Jazz"})); // chr(159) shown as a blank
}

TEST(PageLayoutText, ShrinkingAndCutting)
{
    const FixedMeasure m;
    struct Case {
        QString text;
        double room, floor;
        QString fitted;
        double size;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 40, 1, "ABCDEFGHIJ", 8},   // 10 x 4 fits at 8 points
        {"ABCDEFGHIJ", 39, 1, "ABCDEFGHIJ", 7.5}, // half a point less
        {"ABCDEFGHIJ", 20, 3, "ABCDEFGHIJ", 4},   // 10 x 2 at 4 points
        {"ABCDEFGHIJ", 14, 3, "ABCDEFGHI", 3},    // the value stops at 3 points, then is cut
        {"ABCDEFGHIJ", 4, 1, "ABCDEFGH", 1},      // the name stops at 1 point, then is cut
        {"ABCDEFGHIJ", 0.2, 1, "ABCDEFGHIJ", 1},  // not even one letter fits: kept whole
        {"", 0, 1, "", 8},
    };
    for (const Case &c : cases) {
        const FittedLine f = fitLine(c.text, c.room, c.floor, false, m);
        EXPECT_EQ(f.text, c.fitted) << c.room;
        EXPECT_DOUBLE_EQ(f.pointSize, c.size) << c.room;
        EXPECT_DOUBLE_EQ(f.height, c.size * 1.5);
    }
}

TEST(PageLayoutText, ANameTooLongForAnySizeEndsCutOnTheScreenFont)
{
    FlexGridModel grid;
    grid.setCols(6);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setTextMatrix(1, 0, QString(400, QChar('W')));
    grid.setTextMatrix(1, 1, "Anne");
    OrderedPersonList list;
    int col = 0;
    TriBeforeCreate_1colonne(list, grid, col, "(toutes les personnes)", 0);
    PageInput in;
    in.grid = &grid;
    in.list = &list;
    in.across = 10;
    in.down = 10;
    in.size = QSizeF(300, 300);
    const FontMeasure m;
    const PageLayout l = Affiche_Page_Diapo(in, m);
    ASSERT_EQ(l.cells.size(), 1);
    EXPECT_DOUBLE_EQ(l.cells[0].name.pointSize, kNameFloor);
    EXPECT_LE(l.cells[0].name.width, 30.0);
    EXPECT_TRUE(l.cells[0].name.text.startsWith("WWW"));
    EXPECT_LT(l.cells[0].name.text.size(), 400);
}

TEST(PageLayoutPhoto, PhotoFillsTheRoomWidthOrHeight)
{
    const QRectF room(200, 0, 200, 176);
    EXPECT_EQ(photoRectInRoom(QSizeF(400, 200), room), QRectF(200, 38, 200, 100)); // wide: full width
    EXPECT_EQ(photoRectInRoom(QSizeF(100, 200), room), QRectF(256, 0, 88, 176));   // tall: full height
    EXPECT_TRUE(photoRectInRoom(QSizeF(), room).isEmpty());
    EXPECT_TRUE(photoRectInRoom(QSizeF(100, 100), QRectF(0, 0, 50, -4)).isEmpty()); // no room left
}

TEST(PageLayoutPhoto, UnreadablePhotosGiveNoImageAndAPhotoIsDecodedAtItsCellSize)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("photo.jpg");
    QImage big(800, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(jpeg, "JPG"));
    const QString text = dir.filePath("notes.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QRectF room(0, 0, 100, 300);
    for (const QString &path : {dir.path(), text, dir.filePath("missing.jpg"), QString()}) {
        const CellPhoto photo = loadCellPhoto(path, room);
        EXPECT_TRUE(photo.image.isNull()) << path.toStdString();
        EXPECT_TRUE(photo.rect.isEmpty());
    }
    const CellPhoto photo = loadCellPhoto(jpeg, room);
    ASSERT_FALSE(photo.image.isNull());
    EXPECT_EQ(photo.rect, QRectF(0, 75, 100, 150));
    EXPECT_EQ(photo.image.size(), QSize(100, 150));
}

TEST(PageLayoutClick, PositionUnderThePointer)
{
    const QSizeF size(1000, 800);
    struct Case {
        QPointF point;
        int page, count, expected;
    };
    const Case cases[] = {
        {{10, 10}, 2, 23, 20},    // the first cell of page 2
        {{210, 10}, 2, 23, 21},
        {{610, 10}, 2, 23, -1},   // past the last person
        {{999, 799}, 1, 23, 19},
        {{1000, 800}, 1, 23, 19}, // the far edge stays in the last cell
        {{10, 10}, 1, 0, -1},     // an empty page
        {{-1, 10}, 1, 23, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(positionAt(c.point, size, 5, 4, c.page, c.count), c.expected) << c.point.x() << "," << c.point.y();
}

namespace {
// The place of a picture of the fixture's upright size in a room, as pixels of the drawn page.
QRect shownPlace(const QRectF &room)
{
    const QRectF r = photoRectInRoom(QSizeF(240, 320), room);
    return QRect(r.topLeft().toPoint(), r.size().toSize());
}
} // namespace

// Photos as phones and print shops write them (turned with an orientation tag, CMYK, grey,
// progressive) are drawn on the page upright and in true colours, in cells of every shape.
TEST(PageLayoutPhoto, PhonePhotosAreDrawnUprightInTrueColours)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const QStringList names = ombrix::testsupport::phonePhotoNames();
    Persons p(int(names.size()));
    for (int i = 0; i < names.size(); ++i)
        p.grid.setTextMatrix(i + 1, GridLayout::kColPhoto, ombrix::testsupport::phonePhoto(names[i]));
    struct Shape {
        int across, down;
        QSize size;
    };
    // Wide cells (the photo fills their height) and narrow ones (it fills their width).
    for (const Shape &shape : {Shape{4, 2, QSize(1000, 700)}, Shape{7, 1, QSize(700, 900)}}) {
        const PageLayout l = p.layout(1, shape.across, shape.down, QSizeF(shape.size));
        ASSERT_EQ(l.cells.size(), names.size());
        const QImage page = drawPage(l, shape.size, Qt::white, Qt::black);
        for (const PageCell &c : l.cells) {
            const QString name = names[c.gridRow - 1];
            const CellPhoto photo = loadCellPhoto(c.photoPath, c.photoRoom);
            EXPECT_EQ(photo.image.size(), shownPlace(c.photoRoom).size()) << name.toStdString();
            ombrix::testsupport::expectShownAsViewersShow(photo.image, name, QStringLiteral("cell photo"));
            ombrix::testsupport::expectShownAsViewersShow(page.copy(shownPlace(c.photoRoom)), name, QStringLiteral("page"));
        }
    }
}

// A large photo is reduced smoothly on the page, upright or turned by its tag, whatever reads it:
// fine stripes become an even grey, where a sampling reduction leaves stripes or bands.
TEST(PageLayoutPhoto, LargePhotosAreReducedSmoothly)
{
    QTemporaryDir dir;
    struct Case {
        const char *file;
        int orientation;
    };
    const Case cases[] = {{"stripes.jpg", 1}, {"stripes6.jpg", 6}, {"stripes8.jpg", 8}, {"stripes.png", 1}};
    const QRectF room(10, 20, 190, 176);
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.file);
        ASSERT_TRUE(ombrix::testsupport::writeStripes(path, QSize(2400, 1800), c.orientation)) << c.file;
        const CellPhoto photo = loadCellPhoto(path, room);
        ASSERT_FALSE(photo.image.isNull()) << c.file;
        const bool turned = c.orientation >= 5;
        EXPECT_EQ(photo.rect.width() > photo.rect.height(), !turned) << c.file;
        EXPECT_LT(ombrix::testsupport::greySpread(photo.image), 12) << c.file;
        // The page shows it as decoded: the same even grey.
        PageLayout l;
        PageCell cell;
        cell.photoPath = path;
        cell.photoRoom = room;
        l.cells.append(cell);
        const QImage page = drawPage(l, QSize(220, 220), Qt::white, Qt::black);
        const QRect shown = QRect(photo.rect.topLeft().toPoint(), photo.image.size()).adjusted(1, 1, -1, -1);
        EXPECT_LT(ombrix::testsupport::greySpread(page.copy(shown)), 12) << c.file;
        const QImage g = page.copy(shown).convertToFormat(QImage::Format_Grayscale8);
        EXPECT_NEAR(g.constScanLine(g.height() / 2)[g.width() / 2], 128, 20) << c.file;
    }
    // The measure tells the two apart: the same stripes reduced by sampling keep their spread.
    QImage stripes(2400, 1800, QImage::Format_Grayscale8);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.scanLine(y)[x] = x % 2 ? 255 : 0;
    QImage sampled(190, 142, QImage::Format_RGB32);
    QPainter painter(&sampled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(sampled.rect(), stripes);
    painter.end();
    EXPECT_GT(ombrix::testsupport::greySpread(sampled), 40);
}
