// The page header and the edition cartouche on the recording canvas (each character 0.2 mm a
// point wide, each line 0.4 mm a point high; A4 portrait, printable width 200 mm).
#include "FurnitureFixture.h"

#include "outputs/toolkit/FurnitureText.h"
#include "platform/files/IniFile.h"
#include "outputs/print/furniture/PrintPageHeader.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printfurniture;
using furniturefixture::Fixture;

TEST(PrintCartouche, LinesInOrderRightAlignedOnThePrintableWidth)
{
    Fixture f;
    f.s.chkCartouche = {1, 1, 1};
    f.s.txtCartouche = {QStringLiteral(" 12 "), QStringLiteral("   "), QStringLiteral("Tous")};
    PRINT_PiedPage(f.c, 3, 12);
    const auto ops = f.canvas.texts();
    ASSERT_EQ(ops.size(), 4);
    const QStringList expected = {QStringLiteral("Page 3/12"), QStringLiteral("Date d'édition : ") + print::editionDate(),
                                  QStringLiteral("Numéro d'édition :  12"), QStringLiteral("Diffusion :  Tous")};
    // Tahoma 6: lines 2.4 mm high, each position 1.1 x that further, to the whole mm.
    const double tops[] = {3, 6, 9, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ops[i].text, expected[i]);
        EXPECT_EQ(ops[i].font.name, QStringLiteral("Tahoma"));
        EXPECT_DOUBLE_EQ(ops[i].font.size, 6);
        EXPECT_EQ(ops[i].color, QColor(Qt::black));
        EXPECT_DOUBLE_EQ(ops[i].rect.right(), 200) << i;
        EXPECT_DOUBLE_EQ(ops[i].rect.top(), tops[i]) << i;
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(print::editionDate()).hasMatch());

    struct Case {
        std::array<int, 3> ticks;
        bool texts;
        int page, count;
        QStringList lines;
    };
    const Case cases[] = {
        {{1, 1, 0}, false, 13, 12, {QStringLiteral("Page 13")}}, // past the count: no "/"
        {{0, 1, 1}, true, 1, 1, {}},                            // the cartouche unticked: nothing
        {{1, 0, 0}, false, 1, 1, {}},                           // ticked, with nothing to show
        {{1, 0, 0}, true, 1, 1, {QStringLiteral("Numéro d'édition :  12"), QStringLiteral("Diffusion :  Tous")}},
    };
    const auto texts = f.s.txtCartouche;
    for (const Case &c : cases) {
        f.canvas.clear();
        f.s.chkCartouche = c.ticks;
        f.s.txtCartouche = c.texts ? texts : std::array<QString, 3>{};
        PRINT_PiedPage(f.c, c.page, c.count);
        EXPECT_EQ(f.texts(), c.lines);
    }
    // Only the diffusion: it is the first and only line, one line down.
    f.canvas.clear();
    f.s.txtCartouche = {QString(), QString(), QStringLiteral("Tous")};
    PRINT_PiedPage(f.c, 1, 1);
    ASSERT_EQ(f.canvas.texts().size(), 1);
    EXPECT_DOUBLE_EQ(f.canvas.texts()[0].rect.top(), 3);
}

TEST(PrintHeader, UnprintedPageGetsNothingAndBareMarginsGiveTheTopEdge)
{
    Fixture f;
    f.s.txtTitre = QStringLiteral("Titre");
    double bodyTop = 42;
    PRINT_Entete_Page(f.c, QStringLiteral("Sixième"), bodyTop, 0, 0, false);
    EXPECT_EQ(bodyTop, 42);
    EXPECT_TRUE(f.canvas.ops().isEmpty());

    f.s.txtTitre.clear();
    f.c.offsets = {3, 4};
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
    EXPECT_DOUBLE_EQ(bodyTop, 14); // top margin + V, no spacing added
    EXPECT_TRUE(f.canvas.ops().isEmpty());
}

TEST(PrintHeader, CategoryLineFollowsTheLayoutAndThePageKind)
{
    struct Case {
        const char *what;
        int format, newPage, titles, furniture;
        QString category;
        QString printed; // "" when no line prints
    };
    const QString idx = QStringLiteral("INDEX des personnes");
    const Case cases[] = {
        {"empty value on a page of cells", 0, 0, 1, 0, QString(), print::kNonClasses},
        {"sort titles unticked", 0, 0, 0, 0, QStringLiteral("Sixième"), QString()},
        {"RANGEES without a new page per value", 5, 0, 1, 0, QStringLiteral("Sixième"), QString()},
        {"RANGEES with a new page per value", 5, 1, 1, 0, QStringLiteral("Sixième"), QStringLiteral("Sixième")},
        {"an index heading, sort titles unticked", 0, 0, 0, 1, idx, idx},
        {"a value of two cells", 0, 0, 1, 0, QStringLiteral("A") + QChar(0x0178) + QStringLiteral("B"),
         QStringLiteral("A B")},
    };
    for (const Case &k : cases) {
        Fixture f;
        f.s.optFormat = k.format;
        f.s.chkTri[0] = k.newPage;
        f.s.chkTitre[1] = k.titles;
        f.s.fonts[4].size = QStringLiteral("12");
        f.refresh();
        double bodyTop = 0;
        PRINT_Entete_Page(f.c, k.category, bodyTop, k.furniture, 0, true);
        if (k.printed.isEmpty()) {
            EXPECT_TRUE(f.canvas.texts().isEmpty()) << k.what;
            EXPECT_DOUBLE_EQ(bodyTop, 10) << k.what;
            continue;
        }
        ASSERT_EQ(f.canvas.texts().size(), 1) << k.what;
        const auto op = f.canvas.texts()[0];
        EXPECT_EQ(op.text, k.printed) << k.what;
        EXPECT_DOUBLE_EQ(op.font.size, 12) << k.what; // "Police tri 1"
        EXPECT_DOUBLE_EQ(op.rect.left(), 11) << k.what; // "A gauche": L + 1
        // One line of 4.8 mm, 1 mm after the last piece, then the vertical spacing.
        EXPECT_DOUBLE_EQ(bodyTop, 10 + 4.8 + 1 + 5) << k.what;
    }
}

TEST(PrintHeader, LogoKeepsItsProportionsWithinATenthOfThePaper)
{
    Fixture f;
    f.s.chkLogo = {0, 1};
    struct Case {
        int w, h, sizeIndex;
        double width, height;
    };
    const Case cases[] = {
        {2000, 100, 0, 95, 4.75},         // index 0: 95 mm wide
        {2000, 100, 18, 50, 2.5},         // index 18: 50 mm
        {1, 1000, 0, 29.7 / 1000, 29.7},  // a 1 x 1000 px logo: a tenth of the paper height
    };
    for (const Case &k : cases) {
        f.canvas.clear();
        f.s.Chemin_Logo = f.picture(QStringLiteral("logo%1x%2.png").arg(k.w).arg(k.h), k.w, k.h);
        f.s.cboSizeLogo = k.sizeIndex;
        double bodyTop = 0;
        PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
        const auto images = f.ofKind(print::CanvasOp::Image);
        ASSERT_EQ(images.size(), 1);
        EXPECT_NEAR(images[0].rect.left(), 10, 1e-9);
        EXPECT_NEAR(images[0].rect.top(), 5, 1e-9);
        EXPECT_NEAR(images[0].rect.width(), k.width, 1e-6);
        EXPECT_NEAR(images[0].rect.height(), k.height, 1e-6);
        EXPECT_NEAR(bodyTop, std::max(10.0, k.height + 5), 1e-9);
    }
    // On the cover the logo shows only with "sur page de garde" and a cover.
    f.canvas.clear();
    double bodyTop = 0;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 1, true);
    EXPECT_TRUE(f.ofKind(print::CanvasOp::Image).isEmpty());
    f.s.chkLogo = {1, 0};
    f.s.chkOption[0] = 1;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 1, true);
    EXPECT_EQ(f.ofKind(print::CanvasOp::Image).size(), 1);
}

TEST(PrintHeader, AddressBesideTheLogoShrinksByWholePointsAndKeepsTheSize)
{
    Fixture f;
    f.s.chkLogo = {0, 1};
    f.s.Chemin_Logo = f.picture(QStringLiteral("logo.png"), 200, 100);
    f.s.cboSizeLogo = 18; // 50 x 25 mm
    // Room: 210 - 55 - 10 - 10 = 135 mm, 67 characters at 10 points.
    f.s.txtAdresse = QString(80, u'M') + QStringLiteral("\r\nRue\r\n");
    double bodyTop = 0;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
    const auto t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_DOUBLE_EQ(t[0].rect.left(), 60); // L + logo width
    EXPECT_DOUBLE_EQ(t[0].rect.top(), 5);
    EXPECT_DOUBLE_EQ(t[0].font.size, 8);    // 80 characters at 8 points: 128 mm
    EXPECT_DOUBLE_EQ(t[1].font.size, 8);    // the next line keeps the smaller size
    EXPECT_EQ(t[1].text, QStringLiteral("Rue"));
    EXPECT_NEAR(t[1].rect.top(), 5 + 1.2 * 3.2, 1e-9);
    // The body begins below the logo, the taller of the two.
    EXPECT_DOUBLE_EQ(bodyTop, 30);
}

TEST(PrintHeader, TitleFramedAndKeptClearOfTheCartouche)
{
    Fixture f;
    f.s.txtTitre = QStringLiteral("Classe\r\n\r\nde neige\r\n");
    f.s.optPosTitre = 2; // "A droite"
    f.s.chkTitre[0] = 1;
    f.s.chkCartouche = {1, 1, 0};
    f.s.vsbMarge[2] = 2; // the cartouche does not fit above the header
    double bodyTop = 0;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
    const auto t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2); // the empty line between is skipped, the empty last one prints nothing
    // "Page xx/xx" is 12 mm wide: room C = (210 - 200) / 2 + 12 - 10 + 1 = 8.
    EXPECT_DOUBLE_EQ(t[0].rect.right(), 210 - 10 - 8 - 1);
    EXPECT_DOUBLE_EQ(t[0].rect.top(), 2);
    EXPECT_DOUBLE_EQ(t[1].rect.top(), 6);
    // Two lines, the empty last piece and 1 mm: 2 + 3 x 4 + 1 = 15.
    const auto frames = f.ofKind(print::CanvasOp::Rect);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].rect, QRectF(QPointF(10, 2), QPointF(210 - 10 - 8, 15)));
    EXPECT_DOUBLE_EQ(bodyTop, 15 + 5);
}

TEST(PrintHeader, BadInputEndsInSoundPages)
{
    Fixture f;
    f.s.txtTitre = QString(500, u'W');
    f.s.vsbMarge = {120, 120, 10, 10, 5, 5}; // margins that leave no width
    f.s.chkLogo = {0, 1};
    f.s.Chemin_Logo = f.picture(QStringLiteral("thin.png"), 1, 1000);
    f.s.picTitre = f.picture(QStringLiteral("titre.png"), 400, 100);
    f.s.txtAdresse = QString(300, u'A');
    double bodyTop = 0;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
    const auto t = f.canvas.texts();
    ASSERT_EQ(t.size(), 2);
    EXPECT_DOUBLE_EQ(t[0].font.size, 1); // the shrink loops stop at 1 point
    EXPECT_DOUBLE_EQ(t[1].font.size, 1);
    EXPECT_EQ(t[1].text.size(), 500);
    EXPECT_GT(bodyTop, 10);
    EXPECT_LT(bodyTop, 297);
    // No title picture is drawn in a width that does not exist.
    for (const auto &op : f.ofKind(print::CanvasOp::Image))
        EXPECT_GT(op.rect.width(), 0);
}

TEST(PrintHeader, PrinterOffsetsShiftTheHeaderAndAreReadPerOrientation)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    EcrireINI(ini, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Portrait"), QStringLiteral("3"));
    EcrireINI(ini, QStringLiteral("OmbrixTest"), QStringLiteral("Vertical Portrait"), QStringLiteral("-2"));
    EcrireINI(ini, QStringLiteral("OmbrixTest"), QStringLiteral("Horizontal Paysage"), QStringLiteral("999"));
    struct Case {
        QString device;
        bool portrait;
        double H, V;
    };
    const Case cases[] = {
        {QStringLiteral("OmbrixTest"), true, 3, -2},
        {QStringLiteral("OmbrixTest"), false, 0, 0}, // out of range, and absent
        {QStringLiteral("Autre"), true, 0, 0},
    };
    for (const Case &k : cases) {
        const PrinterOffsets o = readPrinterOffsets(ini, k.device, k.portrait);
        EXPECT_EQ(o.H, k.H);
        EXPECT_EQ(o.V, k.V);
    }
    // The header's edges move with them: title at left margin + H + 1, from top margin + V.
    Fixture f;
    f.c.offsets = readPrinterOffsets(ini, QStringLiteral("OmbrixTest"), true);
    f.s.txtTitre = QStringLiteral("Titre");
    double bodyTop = 0;
    PRINT_Entete_Page(f.c, QString(), bodyTop, 1, 0, true);
    ASSERT_EQ(f.canvas.texts().size(), 1);
    EXPECT_DOUBLE_EQ(f.canvas.texts()[0].rect.left(), 10 + 3 + 1);
    EXPECT_DOUBLE_EQ(f.canvas.texts()[0].rect.top(), 10 - 2);
}
