// The preview frame: page size, boxes, guide lines and the page header blocks.
#include "outputs/pdf/dialog/PdfPreview.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace ombrix::pdfdialog;

namespace {
PdfExportSettings base()
{
    PdfExportSettings s;
    s.columnNames = {"Nom", "Prénom", "Classe", "Ville", "Photo"};
    s.chkTitre = {1, 0};
    return s;
}
PdfPreview draw(const PdfExportSettings &s, QSizeF logo = {}, QSizeF titre = {})
{
    PdfPreviewInput in;
    in.settings = &s;
    in.logo = logo;
    in.titre = titre;
    in.mesure = [](const QString &line, double) { return QSizeF(line.size(), 4); };
    return PDF_Actualiser_Apercu(in);
}
QVector<PdfPreviewShape> filled(const PdfPreview &p, const QColor &c)
{
    QVector<PdfPreviewShape> out;
    for (const auto &sh : p.shapes)
        if (sh.kind == PdfPreviewShape::Rect && sh.fill == c)
            out << sh;
    return out;
}
} // namespace

TEST(PdfPreview, PageAndBoxSizes)
{
    PdfExportSettings s = base();
    PdfPreview p = draw(s);
    EXPECT_NEAR(p.W, 210.0, 0.1);
    EXPECT_NEAR(p.H, 297.0, 0.1);
    EXPECT_EQ(p.boxWidth, 1500);
    EXPECT_NEAR(p.boxHeight, 2121, 1);
    s.optOrientation = 1;
    p = draw(s);
    EXPECT_NEAR(p.W, 297.0, 0.1);
    EXPECT_EQ(p.boxWidth, 2121);
    EXPECT_NEAR(p.boxHeight, 1500, 1);
    // Business card: the paper list plays no part.
    s.optFormat = 6;
    s.cboFormat = 0;
    p = draw(s);
    EXPECT_NEAR(p.W, 85.0, 0.1);
    EXPECT_NEAR(p.H, 55.0, 0.1);
    EXPECT_NEAR(p.boxHeight, 1372, 1);
    s.optOrientation = 0;
    EXPECT_NEAR(draw(s).boxHeight, 2318, 1);
    // No paper chosen: A4.
    s.optFormat = 0;
    s.cboFormat = -1;
    EXPECT_NEAR(draw(s).W, 210.0, 0.1);
    // A layout index outside 0..7 draws nothing.
    s.optFormat = 8;
    EXPECT_FALSE(draw(s).drawn);
}

TEST(PdfPreview, HeaderBlocksAndFirstRow)
{
    PdfExportSettings s = base();
    // Neither title picture nor title text: cells start at the top margin, no spacing added.
    PdfPreview p = draw(s);
    EXPECT_DOUBLE_EQ(p.hb, 20.0);
    EXPECT_NEAR(p.cw, (210.0 - 40 - 10) / 3, 0.01);

    // Sort titles shown with an empty title: a band one line high, then the separator and spacing.
    s.chkTitre[1] = 1;
    p = draw(s);
    ASSERT_EQ(filled(p, QColor(255, 0, 0)).size(), 1);
    EXPECT_DOUBLE_EQ(p.hb, 20.0 + 4 + 5);

    // A logo taller than a tenth of the page is reduced, keeping its proportions.
    s.chkTitre[1] = 0;
    p = draw(s, QSizeF(100, 400));
    const auto logos = filled(p, QColor(0, 0, 255));
    ASSERT_EQ(logos.size(), 1);
    EXPECT_NEAR(logos[0].rect.height(), 297.0 / 10, 0.01);
    EXPECT_NEAR(logos[0].rect.width(), 297.0 / 40, 0.01);
    EXPECT_NEAR(p.hb, 5 + 29.7, 0.01);

    // The address needs the header-logo option.
    s.txtAdresse = "1 rue";
    s.chkLogo[1] = 0;
    EXPECT_TRUE(filled(draw(s), QColor(0, 0, 0)).isEmpty());
    s.chkLogo[1] = 1;
    EXPECT_EQ(filled(draw(s), QColor(0, 0, 0)).size(), 1);
}

TEST(PdfPreview, TitlePositionMovesThePictureNotTheBand)
{
    PdfExportSettings s = base();
    s.txtTitre = "Titre";
    const QColor picture(100, 170, 80), band(255, 0, 0);
    s.optPosTitre = 0;
    const PdfPreview left = draw(s, {}, QSizeF(400, 100));
    s.optPosTitre = 2;
    const PdfPreview right = draw(s, {}, QSizeF(400, 100));
    ASSERT_EQ(filled(left, picture).size(), 1);
    EXPECT_DOUBLE_EQ(filled(left, picture)[0].rect.left(), 20.0);
    EXPECT_NEAR(filled(right, picture)[0].rect.right(), 190.0, 0.01);
    EXPECT_EQ(filled(left, band)[0].rect, filled(right, band)[0].rect);
    // The band starts under the picture.
    EXPECT_DOUBLE_EQ(filled(left, band)[0].rect.top(), filled(left, picture)[0].rect.bottom());
}

TEST(PdfPreview, PortraitCellsAndSizeLabel)
{
    PdfExportSettings s = base();
    s.vsbNbrPicPDF = {3, 2};
    const PdfPreview p = draw(s);
    // (297 - 20 - 20 - 5) / 2 = 126 high, (210 - 40 - 10) / 3 = 53.3 wide.
    EXPECT_EQ(p.cellLabel, QStringLiteral("053 mm x 126 mm"));
    EXPECT_EQ(filled(p, QColor(230, 230, 230)).size(), 6);
    int silhouettes = 0;
    for (const auto &sh : p.shapes)
        silhouettes += sh.kind == PdfPreviewShape::Silhouette;
    EXPECT_EQ(silhouettes, 6);
    EXPECT_EQ(dimensionsText(62.4, 85), QStringLiteral("062 mm x 085 mm"));
}

TEST(PdfPreview, TablesAndCards)
{
    PdfExportSettings s = base();
    s.flgNameCol = {{2, "Classe", "", QStringLiteral("þ")}, {3, "Ville", "", "q"}, {5, "Email", "", QStringLiteral("þ")}};
    s.vsbNbrPicPDF = {3, 5};
    // COLONNES: name, photo and the two shown fields; one row per person down the page.
    s.optFormat = 4;
    s.vsbMarge = {21, 21, 20, 20, 5, 5};
    PdfPreview p = draw(s);
    // (210 - 42) / 4 = 42 wide; (297 - 20 - 20 - 10) / 5 = 49.4 high.
    EXPECT_EQ(p.cellLabel, QStringLiteral("042 mm x 049 mm"));
    EXPECT_EQ(filled(p, QColor(230, 230, 230)).size(), 5 * 3);
    // Without the labels option the table has two columns whatever the marks.
    s.chkSousLabel = 0;
    EXPECT_TRUE(draw(s).cellLabel.startsWith(QStringLiteral("084 mm")));
    s.chkSousLabel = 1;
    // RANGEES: one column per person, one row per field.
    s.optFormat = 5;
    p = draw(s);
    EXPECT_EQ(filled(p, QColor(230, 230, 230)).size(), 3 * 3);
    // Margins wider than the page give negative sizes, shown with their sign.
    s.vsbMarge = {100, 100, 20, 20, 5, 5};
    EXPECT_TRUE(draw(s).cellLabel.startsWith(QStringLiteral("-003 mm")));
    // Business card: one landscape cell, no page header.
    s = base();
    s.optFormat = 7;
    s.vsbMarge = {5, 5, 5, 5, 0, 0};
    s.optOrientation = 1;
    p = draw(s);
    EXPECT_EQ(p.cellLabel, QStringLiteral("075 mm x 045 mm"));
    EXPECT_EQ(filled(p, QColor(200, 200, 200)).size(), 1);
}

TEST(PdfPreview, PaintedIntoItsBoxWithoutAWindow)
{
    PdfExportSettings s = base();
    s.vsbNbrPicPDF = {1, 1};
    s.chkOption[4] = 0;
    const PdfPreview p = draw(s);
    // The A4 portrait box is 100 x 141 pixels (1500 x 2121 twips): centred in 200 x 200 at
    // (50, 29.5), its shadow 4 pixels lower right.
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter painter(&img);
        paintPdfPreview(painter, p, img.size());
    }
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::black));                // outside the box
    EXPECT_EQ(img.pixelColor(52, 31), QColor(Qt::white));                // the page's corner
    EXPECT_EQ(img.pixelColor(151, 100), QColor(128, 128, 128));          // the shadow on the right
    EXPECT_EQ(img.pixelColor(100, 172), QColor(128, 128, 128));          // and below
    // The one cell (20 mm margins): the photo's head in the upper part, the grey label below it.
    const auto px = [](double mm) { return int(mm * 100 / 210.0); };
    const QRectF cell(20, p.hb, 170, 297 - 20 - p.hb);
    const double labelTop = cell.top() + cell.height() * s.tauxPhoto() / 100.0;
    EXPECT_EQ(img.pixelColor(50 + px(105), 29 + px((cell.top() + labelTop) / 2)), QColor(150, 150, 150));
    EXPECT_EQ(img.pixelColor(50 + px(105), 29 + px((labelTop + cell.bottom()) / 2) + 1), QColor(230, 230, 230));

    // A layout outside 0..7 paints nothing.
    s.optFormat = 9;
    QImage none(img.size(), QImage::Format_RGB32);
    none.fill(Qt::black);
    QPainter painter(&none);
    paintPdfPreview(painter, draw(s), none.size());
    painter.end();
    QImage black(img.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(none, black);
}
