// The layout previews of the print dialog: their cell-size captions and their pictures.
#include "outputs/print/dialog/LayoutPreviews.h"
#include "outputs/print/dialog/PrintPreview.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace ombrix::printdialog;

namespace {
// The common starting point of the caption cases: an A4 sheet, three printed fields and no titles
// or address. The photo is column 4 and has no row in the grid. Each case then replaces the
// format, margins and counts.
PrintSettings a4()
{
    PrintSettings s;
    s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                     QStringLiteral("Fonction"), QStringLiteral("Photo"), QStringLiteral("Ville")};
    s.flgNameCol = {{2, QStringLiteral("Service"), QString(), QStringLiteral("þ")},
                    {3, QStringLiteral("Fonction"), QString(), QStringLiteral("þ")},
                    {5, QStringLiteral("Ville"), QString(), QStringLiteral("þ")}};
    s.paperWidth = 210;
    s.paperHeight = 297;
    s.vsbMarge = {20, 20, 20, 20, 5, 5};
    s.vsbNbrEtq = {3, 5};
    s.txtTitre.clear();
    s.txtAdresse.clear();
    s.chkTitre = {0, 0};
    s.chkSousLabel = 1;
    return s;
}

// The share of the picture's pixels that are not white.
double inked(const QImage &img)
{
    qint64 n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white))
                ++n;
    // The picture must not be empty, since a size of 0 would divide zero by zero. The caller
    // asserts that the picture is not null before it gets here.
    return double(n) / (img.width() * img.height());
}
} // namespace

TEST(PrintPreviews, CaptionsOfTheFourLayouts)
{
    struct Case {
        int format;
        std::array<int, 6> margins;
        std::array<int, 2> counts;
        QString caption;
    };
    // Formats 0 and 1 take margins and gaps off the sheet: (210 - 40 - 2 x 5) / 3 = 53.33 and (297
    // - 40 - 4 x 5) / 5 = 47.4. Format 2 ends on two halves, which both round up: 82.5 to 083,
    // 60.5 to 061.
    const Case cases[] = {
        {0, {20, 20, 20, 20, 5, 5}, {3, 5}, QStringLiteral(" 53 mm x  47 mm")},  // 53.33 x 47.4
        {1, {20, 20, 20, 20, 5, 5}, {3, 5}, QStringLiteral(" 53 mm x  47 mm")},
        {2, {20, 20, 20, 20, 5, 5}, {2, 4}, QStringLiteral("083 mm x 061 mm")},  // 82.5 x 60.5
        {4, {20, 20, 20, 20, 5, 5}, {3, 8}, QStringLiteral("034 mm x 031 mm")},  // 170 / 5, (297 - 20 - 20 - 10) / 8
        {5, {20, 20, 40, 20, 5, 5}, {5, 1}, QStringLiteral("030 mm x 047 mm")},  // (210 - 60) / 5, 237 / 5
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        PrintSettings s = a4();
        s.optFormat = c.format;
        s.vsbMarge = c.margins;
        s.vsbNbrEtq = c.counts;
        print::PrintState state;
        const PrintPreview p = PRINT_Actualiser_Apercu(s, {}, state);
        EXPECT_EQ(p.layoutCaption, c.caption);
        ASSERT_FALSE(p.picture.isNull());
        EXPECT_GT(inked(p.picture), 0.05); // cells, photos and guides are drawn
        // When the variable OMBRIX_SHOTS names an existing folder, the pictures are saved there
        // for viewing; the test's outcome does not depend on it.
        if (qEnvironmentVariableIsSet("OMBRIX_SHOTS"))
            p.picture.save(qEnvironmentVariable("OMBRIX_SHOTS") + QStringLiteral("/apercu%1.png").arg(c.format));
    }
}

TEST(PrintPreviews, ANegativeHeightReadsWithItsSign)
{
    // The blank before a positive number is the place of its sign. A minus takes that place, so
    // -4.6 gives "-5" with no extra blank, while the other caption fills up to three digits with
    // zeros.
    EXPECT_EQ(portraitCaption(63, -4.6), QStringLiteral(" 63 mm x -5 mm"));
    EXPECT_EQ(paddedCaption(62.6, 45.2), QStringLiteral("063 mm x 045 mm"));
}
