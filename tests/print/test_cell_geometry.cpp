#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PainterCanvas.h"
#include "outputs/toolkit/PreviewPicture.h"
#include "outputs/toolkit/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ombrix::print;

namespace {
// A4 portrait, margins 20, spacings 5, 3 x 5 cells, no header.
PageLayoutSettings a4()
{
    PageLayoutSettings s;
    s.paperWidth = 210;
    s.paperHeight = 297;
    s.across = 3;
    s.down = 5;
    return s;
}

HeaderPicture picture(double w, double h, int position = 18)
{
    HeaderPicture p;
    p.present = true;
    p.boxWidth = w;
    p.boxHeight = h;
    p.sizePosition = position;
    return p;
}

QList<CanvasOp> ofKind(const RecordingCanvas &c, CanvasOp::Kind kind)
{
    QList<CanvasOp> out;
    for (const CanvasOp &op : c.ops())
        if (op.kind == kind)
            out.append(op);
    return out;
}

void expectRect(const QRectF &r, double x, double y, double w, double h, const char *what)
{
    EXPECT_NEAR(r.x(), x, 1e-9) << what;
    EXPECT_NEAR(r.y(), y, 1e-9) << what;
    EXPECT_NEAR(r.width(), w, 1e-9) << what;
    EXPECT_NEAR(r.height(), h, 1e-9) << what;
}
} // namespace

TEST(CellGeometry, CellSizes)
{
    PageLayoutSettings logo = a4();
    logo.logoInHeader = true;
    logo.logo = picture(200, 100); // twice as wide as high, 0 %: 50 x 25 mm
    PageLayoutSettings tallLogo = a4();
    tallLogo.logoInHeader = true;
    tallLogo.logo = picture(100, 200); // 50 x 100 mm, cut to a tenth of the paper height
    PageLayoutSettings logoNotInHeader = logo;
    logoNotInHeader.logoInHeader = false;
    PageLayoutSettings one = a4();
    one.across = 1;
    one.down = 1;
    PageLayoutSettings colonnes = a4();
    colonnes.format = FormatColonnes;
    PageLayoutSettings colonnesLabels = colonnes;
    colonnesLabels.showLabels = true;
    colonnesLabels.printedFields = 3;
    PageLayoutSettings rangees = a4();
    rangees.format = FormatRangees;
    rangees.showLabels = true;
    rangees.printedFields = 3;
    PageLayoutSettings business = a4();
    business.format = FormatCarteVisite;
    PageLayoutSettings wideMargins = a4();
    wideMargins.across = 1;
    wideMargins.margins[MarginLeft] = 120;
    wideMargins.margins[MarginRight] = 120;

    struct Case {
        const char *what;
        PageLayoutSettings s;
        double w, h;
        const char *caption;
    } cases[] = {
        {"A4 3x5", a4(), 160.0 / 3, 47.4, "53 x 47 mm"},
        {"logo in the header", logo, 160.0 / 3, 45.4, "53 x 45 mm"},
        {"tall logo cut to a tenth", tallLogo, 160.0 / 3, (297 - 14.7 - 40 - 20) / 5.0, "53 x 44 mm"},
        {"logo not in the header", logoNotInHeader, 160.0 / 3, 47.4, "53 x 47 mm"},
        {"one cell: no spacing", one, 170, 257, "170 x 257 mm"},
        {"columns table without labels", colonnes, 85, (257 - 8) / 5.0, "85 x 50 mm"},
        {"columns table with three fields", colonnesLabels, 34, (257 - 8) / 5.0, "34 x 50 mm"},
        {"rows table with three fields", rangees, 50, 257 / 5.0, "50 x 51 mm"},
        {"other formats: the whole area", business, 170, 257, "170 x 257 mm"},
        {"margins wider than the paper", wideMargins, -30, 47.4, "-30 x 47 mm"},
    };
    for (const Case &c : cases) {
        const CellSize size = computeCellSize(c.s);
        EXPECT_NEAR(size.width, c.w, 1e-9) << c.what;
        EXPECT_NEAR(size.height, c.h, 1e-9) << c.what;
        EXPECT_EQ(size.caption, QString::fromUtf8(c.caption)) << c.what;
    }
}

TEST(CellGeometry, CaptionRoundsHalvesToEven)
{
    EXPECT_EQ(cellSizeCaption(62.5, 63.5), QStringLiteral("62 x 64 mm"));
    EXPECT_EQ(cellSizeCaption(-12.4, 30.2), QStringLiteral("-12 x 30 mm"));
}

TEST(CellGeometry, CellSizeGoesIntoThePrintState)
{
    PrintState state;
    EXPECT_EQ(PRINT_Actualiser_Apercu(state, a4()).caption, QStringLiteral("53 x 47 mm"));
    EXPECT_EQ(state.Nbr_Cases[0], 3);
    EXPECT_EQ(state.Nbr_Cases[1], 5);
    EXPECT_NEAR(state.Largeur_Case, 160.0 / 3, 1e-9);
    EXPECT_NEAR(state.Hauteur_Case, 47.4, 1e-9);
}

TEST(CellGeometry, LayoutsThatCannotBePrintedAreRefused)
{
    EXPECT_TRUE(validatePageLayout(a4()).isEmpty());

    PageLayoutSettings zero = a4();
    zero.across = 0;
    EXPECT_FALSE(validatePageLayout(zero).isEmpty());
    const CellSize undivided = computeCellSize(zero); // no division by zero
    EXPECT_NEAR(undivided.width, 170, 1e-9);

    PageLayoutSettings wide = a4();
    wide.margins[MarginLeft] = 120;
    wide.margins[MarginRight] = 120;
    EXPECT_TRUE(validatePageLayout(wide).contains(QStringLiteral("trop grands")));

    PageLayoutSettings tall = a4();
    tall.margins[MarginTop] = 150;
    tall.margins[MarginBottom] = 150;
    EXPECT_FALSE(validatePageLayout(tall).isEmpty());

    PageLayoutSettings noPaper = a4();
    noPaper.paperWidth = 0;
    EXPECT_FALSE(validatePageLayout(noPaper).isEmpty());

    // The preview of such pages still draws, with finite numbers.
    for (const PageLayoutSettings &bad : {zero, wide, tall}) {
        RecordingCanvas canvas(210, 297);
        const PreviewPage page = PRINT_Apercu_Page(canvas, bad);
        EXPECT_TRUE(std::isfinite(page.cellTop));
        EXPECT_TRUE(std::isfinite(page.cellWidth));
        EXPECT_TRUE(std::isfinite(previewCellGrid(bad, page).cellHeight));
    }

    PageLayoutSettings negative = a4();
    negative.margins[SpacingVertical] = -5;
    EXPECT_FALSE(validatePageLayout(negative).isEmpty());
}

TEST(CellGeometry, PreviewPictureSize)
{
    PageLayoutSettings s = a4();
    EXPECT_NEAR(previewPictureSize(s).width(), 1500, 1e-9);
    EXPECT_NEAR(previewPictureSize(s).height(), 1500 * 297 / 210.0, 1e-9);
    s.portrait = false;
    s.paperWidth = 297;
    s.paperHeight = 210;
    EXPECT_NEAR(previewPictureSize(s).width(), 2121, 1e-9);
    EXPECT_NEAR(previewPictureSize(s).height(), 2121 * 210 / 297.0, 1e-9);
}

TEST(CellGeometry, PreviewPageWithoutHeader)
{
    RecordingCanvas canvas(210, 297);
    const PreviewPage page = PRINT_Apercu_Page(canvas, a4());
    EXPECT_NEAR(page.cellTop, 20, 1e-9);
    EXPECT_NEAR(page.cellWidth, 160.0 / 3, 1e-9);
    const QList<CanvasOp> lines = ofKind(canvas, CanvasOp::Line);
    ASSERT_EQ(lines.size(), 7); // both edges of three columns, and the top margin
    EXPECT_NEAR(lines.at(0).rect.x(), 20, 1e-9);
    EXPECT_NEAR(lines.at(1).rect.x(), 20 + 160.0 / 3, 1e-9);
    EXPECT_NEAR(lines.at(2).rect.x(), 25 + 160.0 / 3, 1e-9);
    EXPECT_NEAR(lines.at(5).rect.x(), 190, 1e-9);
    EXPECT_EQ(lines.at(0).style, LineStyle::Dot);
    EXPECT_EQ(lines.at(0).color, QColor(200, 200, 200));
    EXPECT_NEAR(lines.at(6).rect.y(), 20, 1e-9);
    EXPECT_TRUE(ofKind(canvas, CanvasOp::Fill).isEmpty());
}

TEST(CellGeometry, PreviewPageHeaderBlocks)
{
    // Fixed metrics: Tahoma 1 point is 0.2 mm a character and 0.4 mm a line.
    PageLayoutSettings s = a4();
    s.logoInHeader = true;
    s.logo = picture(200, 100);
    s.address = QStringLiteral("Société X\r\nRue");
    s.addressColor = QColor(1, 2, 3);
    s.title = QStringLiteral("Classe");
    s.titleColor = QColor(255, 0, 0);
    RecordingCanvas canvas(210, 297);
    const PreviewPage page = PRINT_Apercu_Page(canvas, s);

    const QList<CanvasOp> fills = ofKind(canvas, CanvasOp::Fill);
    ASSERT_EQ(fills.size(), 3);
    // Address: right of the logo (offset 55), half its text width, as high as its two lines.
    expectRect(fills.at(0).rect, 75, 5, 0.9, 0.8, "address");
    EXPECT_EQ(fills.at(0).color, QColor(1, 2, 3));
    // Title band: its top (the top margin, 20) lies above the logo bottom (30), so it keeps the
    // offset of the logo and the address and fills the width up to the right margin.
    const double offset = 55 + 0.9 + 5;
    expectRect(fills.at(1).rect, 20 + offset, 20, 210 - offset - 40, 0.4, "title");
    EXPECT_EQ(fills.at(1).color, QColor(255, 0, 0));
    // The logo comes last, over everything.
    expectRect(fills.at(2).rect, 20, 5, 50, 25, "logo");
    EXPECT_EQ(fills.at(2).color, QColor(0, 0, 255));
    // Cells begin below the logo (30), plus the vertical spacing for the title.
    EXPECT_NEAR(page.cellTop, 35, 1e-9);
}

TEST(CellGeometry, PreviewTitleStartsAtTheLeftMarginWithoutLogo)
{
    PageLayoutSettings s = a4();
    s.logoInHeader = true; // address shown, but no logo picture
    s.address = QStringLiteral("Adresse");
    s.titlePicture = picture(400, 100);
    s.titlePosition = 0;
    s.showSortTitles = true; // an empty title still draws the "Colonne n°" line
    RecordingCanvas canvas(210, 297);
    const PreviewPage page = PRINT_Apercu_Page(canvas, s);
    const QList<CanvasOp> fills = ofKind(canvas, CanvasOp::Fill);
    ASSERT_EQ(fills.size(), 3);
    expectRect(fills.at(0).rect, 20, 5, 0.7, 0.4, "address");
    // Title picture: half the paper width at 0 %, at the left margin (the offset is dropped).
    expectRect(fills.at(1).rect, 20, 20, 105, 26.25, "title picture");
    EXPECT_EQ(fills.at(1).color, QColor(100, 170, 80));
    expectRect(fills.at(2).rect, 20, 46.25, 170, 0.4, "sort title band");
    EXPECT_NEAR(page.cellTop, 46.65 + 5, 1e-9);
}

TEST(CellGeometry, PreviewTitlePicturePositions)
{
    PageLayoutSettings s = a4();
    s.titlePicture = picture(400, 100, 0); // +90 %: too wide, cut to 80 % of the room
    RecordingCanvas centred(210, 297);
    s.titlePosition = 1;
    PRINT_Apercu_Page(centred, s);
    const QRectF r = ofKind(centred, CanvasOp::Fill).at(0).rect;
    expectRect(r, (210 - 136 + 20 - 20) / 2.0, 20, 136, 34, "centred");

    RecordingCanvas right(210, 297);
    s.titlePosition = 2;
    PRINT_Apercu_Page(right, s);
    EXPECT_NEAR(ofKind(right, CanvasOp::Fill).at(0).rect.x(), 210 - 20 - 136, 1e-9);

    // A tall picture is cut to a fifth of the paper height and its width follows.
    RecordingCanvas tall(210, 297);
    s.titlePicture = picture(100, 400);
    PRINT_Apercu_Page(tall, s);
    expectRect(ofKind(tall, CanvasOp::Fill).at(0).rect, 210 - 20 - 59.4 / 4, 20, 59.4 / 4, 59.4, "tall");
}

TEST(CellGeometry, PreviewDrawsOnAPicture)
{
    PageLayoutSettings s = a4();
    s.logoInHeader = true;
    s.logo = picture(200, 100);
    ImageCanvas canvas(210, 297, 210, 297); // one pixel a millimetre
    PRINT_Apercu_Page(canvas, s);
    const QImage img = canvas.image();
    EXPECT_EQ(img.pixelColor(40, 15), QColor(0, 0, 255));   // inside the logo block
    EXPECT_EQ(img.pixelColor(100, 150), QColor(Qt::white)); // the cell area stays blank
    // Text is measured in the picture's own scale: a Tahoma 1-point line is a fraction of a pixel
    // high at this scale, and longer texts are wider.
    canvas.setFont(CanvasFont{QStringLiteral("Tahoma"), 10, false, false});
    EXPECT_GT(canvas.textWidth(QStringLiteral("Bonjour tout le monde")), canvas.textWidth(QStringLiteral("Bonjour")));
    EXPECT_GT(canvas.textHeight(QStringLiteral("a\r\nb")), canvas.textHeight(QStringLiteral("a")));
}

TEST(CellGeometry, GridCells)
{
    RecordingCanvas canvas(210, 297);
    const PageLayoutSettings s = a4();
    const CellGrid grid = previewCellGrid(s, PRINT_Apercu_Page(canvas, s));
    EXPECT_NEAR(grid.cellHeight, 47.4, 1e-9);
    expectRect(gridCellRect(grid, 1, 1), 20, 20, 160.0 / 3, 47.4, "first");
    expectRect(gridCellRect(grid, 5, 3), 20 + 2 * (160.0 / 3 + 5), 20 + 4 * 52.4, 160.0 / 3, 47.4, "last");
    // The last row ends on the bottom margin.
    EXPECT_NEAR(gridCellRect(grid, 5, 3).bottom(), 277, 1e-9);
}

TEST(CellGeometry, PrintedCellHeightHasAFloor)
{
    EXPECT_NEAR(printedCellHeight(297, 30, 20, 10, 5), 47.4, 1e-9);
    EXPECT_NEAR(printedCellHeight(297, 280, 20, 0, 4), 2.5, 1e-9);
    EXPECT_NEAR(printedCellHeight(297, std::nan(""), 20, 0, 2), 5, 1e-9);
}

TEST(CellGeometry, PlannedCellsWithSortTitleBands)
{
    CellGrid g;
    g.left = 20;
    g.top = 30;
    g.cellWidth = 50;
    g.cellHeight = 40;
    g.hSpacing = 5;
    g.vSpacing = 5;
    QList<PlannedCell> cells(4);
    cells[0] = {2, 1, 1, true, false, false};
    cells[1] = {2, 1, 2, false, false, false};
    cells[2] = {2, 2, 1, false, true, true};
    cells[3] = {2, 2, 2, false, false, false};
    const QList<QRectF> r = plannedCellRects(cells, g, 8);
    ASSERT_EQ(r.size(), 4);
    expectRect(r.at(0), 20, 30, 50, 40, "0");
    expectRect(r.at(1), 75, 30, 50, 40, "1");
    expectRect(r.at(2), 20, 30 + 45 + 13, 50, 40, "2");
    expectRect(r.at(3), 75, 88, 50, 40, "3");
}

TEST(CellGeometry, PreviewPictureOfTheDialog)
{
    PageLayoutSettings s = a4();
    s.logoInHeader = true;
    s.logo = picture(200, 100);
    const PreviewPicture p = beginPreviewPicture(s);
    ASSERT_TRUE(p.canvas);
    const QImage img = p.canvas->image();
    EXPECT_EQ(img.size(), QSize(100, 141)); // 1500 twips wide, in the paper's proportions
    EXPECT_NEAR(p.page.cellTop, 30, 1e-9);
    // The logo block (20 to 70 mm across, 5 to 30 mm down) in the picture's pixels.
    EXPECT_EQ(img.pixelColor(int(45 * 100 / 210.0), int(15 * 141 / 297.0)), QColor(0, 0, 255));

    PageLayoutSettings unknown = a4();
    unknown.paperHeight = 0;
    EXPECT_FALSE(beginPreviewPicture(unknown).canvas);
}
