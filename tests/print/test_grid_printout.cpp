// The person grid printed as a table on a recording canvas: five columns stretched to the width of a
// landscape page, texts cut to their column, pages broken with the title row repeated, and the foot
// of every page.
#include "platform/grid/FlexGrid.h"
#include "outputs/toolkit/GridPrintout.h"
#include "outputs/toolkit/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::print;

namespace {
const CanvasFont kFont{QStringLiteral("Tahoma"), 10, false, false}; // 2 mm a character, 4 mm a line
// A fixed day, so that the date in the foot can be compared as an exact text.
const QDate kToday(2026, 12, 12);
// A twip is 1/1440 of an inch and an inch is 25.4 mm, so the top position of 1000 twips falls at
// about 17.64 mm.
constexpr double kMmPerTwip = 25.4 / 1440.0;

// Fills row 0 with the titles "T0", "T1" and so on, and the rows from 1 with the persons, hence
// one row more than persons. Each cell has a text of its own, such as "r2c3", so a text found on
// the canvas tells which cell it came from.
void makeGrid(FlexGridModel &g, int persons, int cols = 7, int width = 1000)
{
    g.setRows(persons + 1);
    g.setCols(cols);
    for (int c = 0; c < cols; ++c) {
        g.setTextMatrix(0, c, QStringLiteral("T%1").arg(c));
        g.setColWidth(c, width);
    }
    for (int r = 1; r <= persons; ++r)
        for (int c = 0; c < cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Keeps the recorded order, which the tests rely on to know what was drawn first. Pages count from
// 0, and a negative page means all of them.
QList<CanvasOp> opsOf(const RecordingCanvas &c, CanvasOp::Kind kind, int page = -1)
{
    QList<CanvasOp> out;
    for (const CanvasOp &op : c.ops())
        if (op.kind == kind && (page < 0 || op.page == page))
            out << op;
    return out;
}

// Compares whole texts, so a text that was cut to its column is not found under its full form.
bool printed(const RecordingCanvas &c, const QString &text, int page = -1)
{
    for (const CanvasOp &op : opsOf(c, CanvasOp::Text, page))
        if (op.text == text)
            return true;
    return false;
}

// A printer that refuses to start a second sheet.
class FailingPrinter : public RecordingCanvas {
public:
    // Replaces the base method without calling it, so no new page is recorded. The failure text
    // stays empty until this first call, which lets the first sheet print normally.
    void newPage() override { m_failure = QStringLiteral("L'imprimante n'a pas pu passer à une nouvelle feuille."); }
    QString failure() const override { return m_failure; }

private:
    QString m_failure;
};
} // namespace

TEST(GridPrintout, FiveColumnsFillTheLandscapePageWhateverTheirWidth)
{
    for (int width : {600, 1000, 4000}) {
        RecordingCanvas c;
        FlexGridModel g;
        makeGrid(g, 3, 7, width);
        const GridPrintout out = Imprimer_Grille(c, g, 1000, 1000, kFont, kToday);
        EXPECT_TRUE(out.failure.isEmpty());
        EXPECT_EQ(out.pages, 1);
        EXPECT_EQ(c.orientation(), PageOrientation::Landscape);
        // Right edge of the table in grid units: the left position, a gap of 60, then five columns
        // that each take their width and 120 more. For a width of 600 this is 1000 + 60 + 3600 =
        // 4660.
        const double xmax = 1000 + 60 + 5 * (width + 120.0);
        // Millimetres for one grid unit across the page, with 60 units left at the right. At a
        // width of 600 the page is shared into 4720 units, so the table ends at 4660/4720 of it;
        // wider columns give a smaller factor.
        const double kx = c.scaleWidth() / (xmax + 60);
        const QList<CanvasOp> rects = opsOf(c, CanvasOp::Rect);
        // One frame a page; fatal because rects[0] is read next.
        ASSERT_EQ(rects.size(), 1) << width;
        EXPECT_NEAR(rects[0].rect.left(), 1000 * kx, 1e-6) << width;
        EXPECT_NEAR(rects[0].rect.right(), xmax * kx, 1e-6) << width;
        // The height is not stretched: the top uses the plain twip conversion, whereas the left
        // and right edges use kx.
        EXPECT_NEAR(rects[0].rect.top(), 1000 * kMmPerTwip, 1e-6) << width;
        // Only the first five columns; the texts keep the font's size.
        for (int r = 0; r <= 3; ++r)
            for (int col = 5; col < 7; ++col)
                EXPECT_FALSE(printed(c, g.TextMatrix(r, col))) << r << "," << col;
        for (const CanvasOp &op : opsOf(c, CanvasOp::Text))
            EXPECT_EQ(op.font.size, 10.0);
        // The second column's text starts one column and two gaps further right.
        for (const CanvasOp &op : opsOf(c, CanvasOp::Text))
            if (op.text == QStringLiteral("r1c1")) {
                // At a width of 1000 this is 2180 units: the left position, the first gap of 60,
                // the first column, then 120 between the two texts.
                EXPECT_NEAR(op.rect.left(), (1000 + 60 + width + 120) * kx, 1e-6);
            }
    }
}

TEST(GridPrintout, TextsAreCutToTheirColumnAndAnEmptyColumnPrintsNothing)
{
    RecordingCanvas c;
    c.setOrientation(PageOrientation::Landscape);
    // At 2 mm a character, four take 8 mm and a fifth would need 10, more than the 9 allowed. The
    // next check has a text of exactly its width, which is kept whole.
    EXPECT_EQ(Tronquer_Texte_Colonne(c, QStringLiteral("ABCDEFGHIJ"), 9), QStringLiteral("ABCD"));
    EXPECT_EQ(Tronquer_Texte_Colonne(c, QStringLiteral("ABCD"), 8), QStringLiteral("ABCD"));
    EXPECT_EQ(Tronquer_Texte_Colonne(c, QStringLiteral("ABCD"), 0), QString());

    FlexGridModel g;
    makeGrid(g, 2, 5, 1000);
    // A column of no width has neither its title nor its cells printed, but it still takes its 120
    // units in the width of the table.
    g.setColWidth(3, 0);
    g.setTextMatrix(1, 0, QStringLiteral("UnNomBeaucoupTropLongPourSaColonne"));
    Imprimer_Grille(c, g, 1000, 1000, kFont, kToday);
    EXPECT_FALSE(printed(c, QStringLiteral("r1c3")));
    EXPECT_FALSE(printed(c, QStringLiteral("T3")));
    // Four columns of 1120 units and 120 for the empty one make a page of 5720 units, so a column
    // of 1000 gets 1000/5720 of the page width.
    const double columnMm = 1000 * c.scaleWidth() / (1000 + 60 + 4 * 1120.0 + 120 + 60);
    bool found = false;
    // The cut text is recognised as a beginning of the long name, so the test does not fix how
    // many letters remain.
    for (const CanvasOp &op : opsOf(c, CanvasOp::Text))
        if (QStringLiteral("UnNomBeaucoupTropLongPourSaColonne").startsWith(op.text) && op.text.startsWith(u"UnNom")) {
            found = true;
            EXPECT_LE(op.rect.width(), columnMm);
            EXPECT_GT(op.rect.width() + 2.0, columnMm); // one more character would not fit
        }
    EXPECT_TRUE(found);
}

TEST(GridPrintout, LongGridsBreakIntoPagesWithTheTitlesRepeated)
{
    RecordingCanvas c;
    FlexGridModel g;
    // Enough persons to need more than one landscape page, which the fatal check below confirms
    // before the pages are gone through.
    makeGrid(g, 60);
    const GridPrintout out = Imprimer_Grille(c, g, 1000, 1000, kFont, kToday);
    ASSERT_GT(out.pages, 1);
    EXPECT_EQ(c.pageCount(), out.pages);
    // The first page is there from the start, so n pages need n - 1 page breaks.
    EXPECT_EQ(opsOf(c, CanvasOp::NewPage).size(), out.pages - 1);
    EXPECT_TRUE(opsOf(c, CanvasOp::EndDoc).isEmpty()); // the caller ends the document
    const double pageBottom = c.scaleHeight();
    for (int p = 0; p < out.pages; ++p) {
        EXPECT_TRUE(printed(c, QStringLiteral("Page %1").arg(p + 1), p)) << p;
        EXPECT_TRUE(printed(c, QStringLiteral("Date d'édition : 12/12/2026"), p)) << p;
        const QList<CanvasOp> texts = opsOf(c, CanvasOp::Text, p);
        ASSERT_FALSE(texts.isEmpty());
        // The first text recorded on each page is the first title, so the title row is drawn ahead
        // of the persons and of the foot.
        EXPECT_EQ(texts.first().text, QStringLiteral("T0")) << p;
        EXPECT_TRUE(texts.first().font.bold) << p;
        ASSERT_EQ(opsOf(c, CanvasOp::Rect, p).size(), 1) << p;
        for (const CanvasOp &op : texts) {
            // Holds for the foot as well as for the rows; the small margin only absorbs rounding.
            EXPECT_LE(op.rect.bottom(), pageBottom + 1e-6) << op.text.toStdString();
            if (op.text.startsWith(u'r')) {
                EXPECT_FALSE(op.font.bold);
            }
        }
    }
    // Every person is printed once, in order.
    QStringList names;
    // Only the first column of the persons ends in "c0"; the title "T0" does not, so the repeated
    // titles are not counted.
    for (const CanvasOp &op : opsOf(c, CanvasOp::Text))
        if (op.text.endsWith(QStringLiteral("c0")))
            names << op.text;
    ASSERT_EQ(names.size(), 60);
    EXPECT_EQ(names.first(), QStringLiteral("r1c0"));
    EXPECT_EQ(names.last(), QStringLiteral("r60c0"));
    // The foot: the date at the bottom right, the number centred.
    for (const CanvasOp &op : opsOf(c, CanvasOp::Text, 0)) {
        // The foot is placed on the whole width of the page and not on the table, which starts
        // further in.
        if (op.text.startsWith(u"Date")) {
            EXPECT_NEAR(op.rect.right(), c.scaleWidth(), 1e-6);
        }
        if (op.text == QStringLiteral("Page 1")) {
            EXPECT_NEAR(op.rect.center().x(), c.scaleWidth() / 2, 1e-6);
            EXPECT_NEAR(op.rect.bottom(), pageBottom, 1e-6);
        }
    }
}

TEST(GridPrintout, AGridOfTitlesOnlyPrintsOneBoldRowAndItsFoot)
{
    RecordingCanvas c;
    FlexGridModel g;
    // No persons leaves a grid of one row, the titles.
    makeGrid(g, 0, 5);
    const GridPrintout out = Imprimer_Grille(c, g, 1000, 1000, kFont, kToday);
    EXPECT_EQ(out.pages, 1);
    const QList<CanvasOp> texts = opsOf(c, CanvasOp::Text);
    // Five titles, then the date and the page number of the foot. The titles come first, so
    // texts[0] to texts[4] are theirs.
    ASSERT_EQ(texts.size(), 7);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(texts[k].text, QStringLiteral("T%1").arg(k));
        EXPECT_TRUE(texts[k].font.bold);
    }
    EXPECT_TRUE(printed(c, QStringLiteral("Page 1")));
    EXPECT_EQ(opsOf(c, CanvasOp::Rect).size(), 1);
}

TEST(GridPrintout, APrinterThatFailsStopsThePrintoutAndSaysWhy)
{
    FailingPrinter c;
    FlexGridModel g;
    makeGrid(g, 60);
    // The same 60 persons need a second page, so newPage() is sure to be called and to fail.
    const GridPrintout out = Imprimer_Grille(c, g, 1000, 1000, kFont, kToday);
    EXPECT_FALSE(out.failure.isEmpty());
    // The refused sheet is not counted, and the last person, who would have been on a later page,
    // is not drawn over the first one.
    EXPECT_EQ(out.pages, 1);
    EXPECT_FALSE(printed(c, QStringLiteral("r60c0")));
}
