// Sort-title bands, the band height a page keeps (walked on the page plan), the two indexes and the
// cover and comments pages on the recording canvas.
#include "FurnitureFixture.h"

#include "outputs/toolkit/FurnitureText.h"
#include "outputs/toolkit/PagePlanner.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/print/furniture/PrintCoverPages.h"
#include "outputs/print/furniture/PrintIndexes.h"
#include "outputs/print/furniture/PrintSortBands.h"

#include <QDomDocument>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printfurniture;
using furniturefixture::Fixture;

namespace {
const QChar kList(0x0178), kPart(0x00A0), kSort(0x00A2), kEntry(0x00A3);

QString nameEntry(const QString &key, const QString &name, int page)
{
    return key + kList + name + kList + QString::number(page);
}

QString ordered(const QString &level1, const QString &level2 = QString())
{
    return level1 + kSort + level2 + kSort + kSort + kEntry + QStringLiteral("X") + QChar(0x00A1) + QStringLiteral("Y")
           + kEntry + QStringLiteral("0");
}
} // namespace

TEST(PrintSortBand, BandTextPictureFrameAndPosition)
{
    Fixture f;
    double y = 50;
    PRINT_Titre_TRI(f.c, 10, 10, 5, y, QStringLiteral("Sixième"), 4, true);
    EXPECT_EQ(y, 50); // "Afficher les titres de tri" unticked: no room
    EXPECT_TRUE(f.canvas.ops().isEmpty());

    f.s.chkTitre = {1, 1};
    f.s.optPosTitre = 1;
    PRINT_Titre_TRI(f.c, 10, 10, 5, y, QString(), 5, true);
    auto t = f.canvas.texts();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].text, print::kNonClasses);
    EXPECT_DOUBLE_EQ(t[0].rect.center().x(), 105); // centred between the margins
    EXPECT_DOUBLE_EQ(y, 50 + 4 + 1 + 5);
    auto frames = f.ofKind(print::CanvasOp::Rect);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].rect, QRectF(QPointF(10, 50), QPointF(200, 55)));

    // With category pictures every band is at least the picture high, with or without a picture;
    // a level-2 band looks its picture up among the level-1 column's pictures.
    QDomDocument doc;
    doc.setContent(QStringLiteral("<DONNEES><IMAGES><IMAGECat IMAGE_NameCol=\"classe\"><IMAGE_List>%1</IMAGE_List>"
                                  "</IMAGECat></IMAGES></DONNEES>")
                       .arg(QStringLiteral("sans chemin") + kList + QStringLiteral("Sixième") + kPart
                            + f.picture(QStringLiteral("six.png"), 300, 150)));
    const print::CategoryImageIndex images(&doc);
    f.c.categoryImages = &images;
    f.s.cboTri = {3, 4, 0, 0}; // Classe, then Ville
    f.s.chkIMAGES_View = 1;
    f.s.sldIMAGE_Width = 100; // 30 mm
    f.s.optPosTitre = 0;
    f.canvas.clear();
    y = 20;
    PRINT_Titre_TRI(f.c, 10, 10, 5, y, QStringLiteral("Cinquième"), 4, true);
    EXPECT_DOUBLE_EQ(y, 20 + 30 + 5);
    EXPECT_TRUE(f.ofKind(print::CanvasOp::Image).isEmpty());
    y = 20;
    PRINT_Titre_TRI(f.c, 10, 10, 5, y, QStringLiteral("sixième"), 5, true);
    const auto images2 = f.ofKind(print::CanvasOp::Image);
    ASSERT_EQ(images2.size(), 1);
    EXPECT_EQ(images2[0].rect, QRectF(10, 20, 60, 30));
    EXPECT_DOUBLE_EQ(f.canvas.texts().last().rect.left(), 10 + 60 + 1);

    // A page that is not printed: the position moves, nothing is drawn.
    f.canvas.clear();
    y = 20;
    PRINT_Titre_TRI(f.c, 10, 10, 5, y, QStringLiteral("Sixième"), 4, false);
    EXPECT_DOUBLE_EQ(y, 55);
    EXPECT_TRUE(f.canvas.ops().isEmpty());
}

TEST(PrintSortBand, HeightKeptFollowsThePlannersBreaks)
{
    // Classe at level 1; 2 cells across, 3 lines down; band lines of 10 points: 4 + 0.8 -> 5 mm.
    const QStringList entries = {ordered("A"), ordered("A"), ordered("A"), ordered("B"), ordered("B"),
                                 ordered("B"), ordered("C")};
    struct Case {
        const char *what;
        int titles, newPage, first, down, format;
        double expected;
    };
    const Case cases[] = {
        // Page 1: A A / A / [band] B B: two row gaps, one band with its gap.
        {"titles shown", 1, 0, 0, 3, 0, 5 + 5 + 5 + 5},
        // Without titles the planner keeps B on A's line: A A / A B / B B: two gaps.
        {"titles hidden", 0, 0, 0, 3, 0, 10},
        {"one line a page", 1, 0, 0, 1, 0, 0},
        // A new page per value: A A / A, then the change's gap.
        {"new page per value", 1, 1, 0, 3, 0, 5 + 5},
        // Second page of "titles shown": B / [band] C.
        {"second page", 1, 0, 5, 3, 0, 5 + 5 + 5},
    };
    for (const Case &k : cases) {
        Fixture f;
        f.s.cboTri = {3, 0, 0, 0};
        f.s.chkTitre = {0, k.titles};
        f.s.chkTri = {k.newPage, 0, 0, 0};
        f.refresh();
        print::PagePlanSettings ps;
        ps.format = k.format;
        ps.sortLevel1 = 3;
        ps.newPageOnLevel1 = k.newPage == 1;
        ps.showSortTitles = k.titles == 1;
        const print::PagePlan plan = print::planPages(ps, entries, 2, k.down);
        ASSERT_TRUE(plan.isValid());
        f.c.entries = entries;
        f.c.plan = &plan;
        EXPECT_DOUBLE_EQ(PRINT_HtTotal_Titres_TRI(f.c, k.first, 2, k.down, 5, 0), k.expected) << k.what;
    }
}

TEST(PrintIndexes, NamesUnderOneLetterWithTheirPagesAndContinuations)
{
    Fixture f;
    f.s.chkOption[6] = 1;
    f.c.total = 12;
    int page = 12;
    bool firstPage = false;
    const QStringList entries = {nameEntry("ÉMILE JEAN", "Émile Jean", 3), nameEntry("EVA PAUL", "Eva Paul", 4),
                                 nameEntry("ERIC LUC", "eric Luc", 5)};
    PRINT_Index_Noms(f.c, page, firstPage, entries);
    EXPECT_EQ(page, 13);
    EXPECT_EQ(f.canvas.pageCount(), 2); // a new sheet: the job had printed pages before
    EXPECT_EQ(f.texts(), QStringList({"INDEX des personnes", "E", "Émile Jean", "p.3", "eric Luc", "p.5",
                                      "Eva Paul", "p.4"}));
    // Page references in one column at the right; leader lines between name and reference.
    const auto t = f.canvas.texts();
    const double x = 210 - 8 * 0.2 * 4 - 10; // "p.xx" at 8 points
    for (const auto &op : t)
        if (op.text.startsWith(QStringLiteral("p."))) {
            EXPECT_DOUBLE_EQ(op.rect.left(), x);
        }
    EXPECT_EQ(f.ofKind(print::CanvasOp::Line).size(), 3);

    // Enough names under "B" to fill a page: the letter goes on under "B (suite)" on the next page,
    // and a page left out by the page list is laid out and counted but not printed.
    Fixture g;
    g.s.chkOption[6] = 1;
    g.s.optPages = 1;
    g.refresh();
    g.c.allPages = false;
    g.c.pageList = {QStringLiteral("2")};
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(nameEntry(QStringLiteral("BERT%1").arg(i, 3, 10, QChar(u'0')),
                              QStringLiteral("Bert%1").arg(i, 3, 10, QChar(u'0')), 7));
    page = 0;
    firstPage = true;
    PRINT_Index_Noms(g.c, page, firstPage, many);
    EXPECT_EQ(page, 2);
    EXPECT_FALSE(firstPage);
    EXPECT_EQ(g.canvas.pageCount(), 1); // page 2 used the first sheet
    const QStringList printed = g.texts();
    EXPECT_EQ(printed.value(0), QStringLiteral("INDEX des personnes"));
    EXPECT_EQ(printed.value(1), QStringLiteral("B (suite)"));
    EXPECT_FALSE(printed.contains(QStringLiteral("Bert000")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Bert099")));

    // Persons with empty names: one index page, their page references, no heading text.
    Fixture e;
    e.s.chkOption[6] = 1;
    page = 0;
    firstPage = true;
    PRINT_Index_Noms(e.c, page, firstPage, {nameEntry("", "", 1), nameEntry("", "", 2)});
    EXPECT_EQ(page, 1);
    EXPECT_EQ(e.texts(), QStringList({"INDEX des personnes", "p.1", "p.2"}));
}

TEST(PrintIndexes, CategoryIndexTitledAfterTheColumn)
{
    Fixture f;
    f.s.chkOption[5] = 1;
    f.s.cboTri = {3, 0, 0, 0};
    int page = 4;
    bool firstPage = false;
    const QStringList entries = {QStringLiteral("Sixième") + kList + QStringLiteral("1"),
                                 kList + QStringLiteral("2"),
                                 QStringLiteral("Sixième") + kList + QStringLiteral("3")};
    PRINT_Index_Categories(f.c, page, firstPage, entries);
    EXPECT_EQ(page, 5);
    EXPECT_EQ(f.texts(), QStringList({"INDEX Classe", "Sixième", "p.1", "<Non classés>", "p.2", "Sixième", "p.3"}));
    // Unticked: no page, no number.
    f.s.chkOption[5] = 0;
    PRINT_Index_Categories(f.c, page, firstPage, entries);
    EXPECT_EQ(page, 5);
}

TEST(PrintFrontPages, CoverTitleCentredFrom24PointsAndCommentsInTheirZone)
{
    Fixture f;
    f.s.chkOption[0] = 1;
    f.s.txtTitrePageGarde = QStringLiteral(" Annuaire \r\n\r\n") + QString(200, u'W');
    int page = 0;
    bool firstPage = true;
    PRINT_Page_Garde(f.c, page, firstPage);
    EXPECT_EQ(page, 1);
    EXPECT_FALSE(firstPage);
    EXPECT_EQ(f.canvas.pageCount(), 1);
    auto t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].text, QStringLiteral("Annuaire"));
    EXPECT_DOUBLE_EQ(t[0].font.size, 24);
    EXPECT_DOUBLE_EQ(t[0].rect.center().x(), 105);
    // Three lines of 9.6 mm: from half the paper less their height; the empty one leaves a blank.
    EXPECT_DOUBLE_EQ(t[0].rect.top(), 148.5 - 3 * 9.6);
    EXPECT_DOUBLE_EQ(t[1].rect.top(), 148.5 - 9.6);
    EXPECT_LT(t[1].font.size, 24); // too wide: smaller
    EXPECT_LE(t[1].rect.width(), 190);

    f.canvas.clear();
    f.s.txtCommentaires = QStringLiteral("Bonne lecture\r\n\r\nLa direction");
    f.s.sldSizeFont_Comment = 10;
    f.s.picAlign = 8;
    PRINT_Page_Commentaires(f.c, page, firstPage);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(f.canvas.pageCount(), 2);
    t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    // Three lines of 4 mm (the blank one kept) against the bottom margin and the right margin.
    EXPECT_DOUBLE_EQ(t[0].rect.top(), 297 - 10 - 12);
    EXPECT_DOUBLE_EQ(t[0].rect.right(), 200);
    EXPECT_DOUBLE_EQ(t[1].rect.right(), 200);
    EXPECT_DOUBLE_EQ(t[1].rect.top(), 297 - 10 - 4);

    // Zone 4: centred both ways; a blank text prints no page (the page plan counts none).
    f.canvas.clear();
    f.s.picAlign = 4;
    PRINT_Page_Commentaires(f.c, page, firstPage);
    t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_DOUBLE_EQ(t[0].rect.top(), (297 - 12) / 2.0);
    EXPECT_DOUBLE_EQ(t[0].rect.center().x(), 105);
    f.s.txtCommentaires = QStringLiteral("   ");
    const int before = page;
    PRINT_Page_Commentaires(f.c, page, firstPage);
    EXPECT_EQ(page, before);
}

TEST(PrintFrontPages, ACoverLeftOutStillTakesPageOne)
{
    Fixture f;
    f.s.chkOption[0] = 1;
    f.s.txtTitrePageGarde = QStringLiteral("Annuaire");
    f.s.txtCommentaires = QStringLiteral("Texte");
    f.c.allPages = false;
    f.c.pageList = {QStringLiteral("2")};
    int page = 0;
    bool firstPage = true;
    PRINT_Page_Garde(f.c, page, firstPage);
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(firstPage);
    PRINT_Page_Commentaires(f.c, page, firstPage);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(f.canvas.pageCount(), 1); // the comments use the printer's first sheet
    EXPECT_EQ(f.texts(), QStringList({"Texte"}));
}
