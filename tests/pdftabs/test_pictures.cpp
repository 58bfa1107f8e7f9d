// Pictures of the PDF dialog: which files can serve, thumbnail sizes, category images stored.
#include "outputs/tabs/CategoryImages.h"
#include "BoardFixture.h"

#include "outputs/pdf/dialog/tabs/PdfPictures.h"
#include "platform/xml/Win1252.h"

#include <QImage>
#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;

using namespace ombrix::pdfdialog;

namespace {

// In a stored IMAGE_List, kList stands between two entries and kPart stands between the value and
// the picture path inside one entry.
const QChar kList = ombrix::Win1252::sepList();
const QChar kPart = ombrix::Win1252::sepCondition();

// The encoding comes from `format` alone, not from the extension in `name`, so a test can put PNG
// data under a .jpg name. Returns the full path inside `dir`, whose lifetime bounds that of the
// file.
QString saveImage(const QTemporaryDir &dir, const QString &name, const char *format, QSize size = {40, 20})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    img.save(path, format);
    return path;
}

QString imageList(const QDomDocument &doc, const QString &category)
{
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int i = 0; i < cats.size(); ++i)
        if (cats.item(i).toElement().attribute(QStringLiteral("IMAGE_NameCol")) == category)
            return cats.item(i).firstChildElement(QStringLiteral("IMAGE_List")).text();
    return QStringLiteral("<none>");
}

} // namespace

TEST(PdfPictureCheck, OnlyReadableJpegFilesServe)
{
    QTemporaryDir dir;
    const QString jpeg = saveImage(dir, QStringLiteral("logo.jpg"), "JPG");
    const QString png = saveImage(dir, QStringLiteral("png_named.jpg"), "PNG");
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    {
        // The inner scope closes the file, which flushes its bytes to disk before checkPicture
        // reads them.
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("not a picture");
    }
    // This is a copy of the valid JPEG, so only the list separator in its name can make the check
    // refuse it.
    QFile::copy(jpeg, dir.filePath(QStringLiteral("ville") + kList + QStringLiteral(".jpg")));
    EXPECT_EQ(checkPicture(jpeg), PictureCheck::Ok);
    EXPECT_EQ(checkPicture(png), PictureCheck::NotJpeg);
    EXPECT_EQ(checkPicture(text), PictureCheck::NotJpeg);
    EXPECT_EQ(checkPicture(dir.filePath(QStringLiteral("gone.jpg"))), PictureCheck::Missing);
    // A directory exists on disk but is not a file that can serve, so it is reported as Missing
    // too.
    EXPECT_EQ(checkPicture(dir.path()), PictureCheck::Missing);
    EXPECT_EQ(checkPicture(dir.filePath(QStringLiteral("ville") + kList + QStringLiteral(".jpg"))), PictureCheck::BadPath);
    EXPECT_TRUE(pictureMessage(PictureCheck::NotJpeg, png).text.startsWith("Votre image au format jpeg n'est pas correcte."));
    EXPECT_TRUE(pictureMessage(PictureCheck::Ok, jpeg).text.isEmpty());
}

TEST(PdfPictureThumbnail, FitsTheAreaWithItsProportions)
{
    struct Case {
        QSize picture;
        QSize area;
        int boxHeight;
        QSize expected;
    };
    // The width is filled first, and the height takes over when the result would be too tall. For
    // 200x100, 1995 / 2 = 997.5 rounds to 998, which fits under 1035. For 100x100, a width of 1995
    // would need the same height, so both sides stop at 1035. For 1000x10, 5115 / 100 = 51.15
    // gives 51. A picture with no width yields a default QSize, which is -1 by -1 and not 0 by 0.
    const Case cases[] = {
        {{200, 100}, logoArea(), 1035, {1995, 998}},   // twice as wide as high: full width
        {{100, 100}, logoArea(), 1035, {1035, 1035}},  // narrower than the area: full height
        {{400, 100}, titleArea(), 975, {3900, 975}},   // four times as wide as high
        {{1000, 10}, titleArea(), 975, {5115, 51}},
        {{0, 10}, logoArea(), 1035, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(thumbnailSize(c.picture, c.area, c.boxHeight), c.expected) << c.picture.width() << "x" << c.picture.height();
}

TEST(PdfCategoryImageStore, CreatesAppendsAndReplacesInPlace)
{
    fixture::Board b;
    // The first picture of a column creates its element with one entry.
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Sixième"), QStringLiteral("/img/6.jpg")));
    EXPECT_EQ(imageList(b.doc, "Classe"), QStringLiteral("Sixième") + kPart + "/img/6.jpg");
    // A second value is appended after a separator.
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Cinquième"), QStringLiteral("/img/5.jpg")));
    // A value that ends with another one: only its own entry changes.
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Ex-Sixième"), QStringLiteral("/img/x.jpg")));
    // "Sixième" followed by the part separator also occurs inside the "Ex-Sixième" entry, so a
    // plain text search would find two places. The changed entry must also stay first in the list.
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Sixième"), QStringLiteral("/img/6b.jpg")));
    EXPECT_EQ(imageList(b.doc, "Classe"), QStringLiteral("Sixième") + kPart + "/img/6b.jpg" + kList + QStringLiteral("Cinquième") +
                                              kPart + "/img/5.jpg" + kList + QStringLiteral("Ex-Sixième") + kPart + "/img/x.jpg");
    // The three values share the one element of their column.
    EXPECT_EQ(b.doc.elementsByTagName(QStringLiteral("IMAGECat")).size(), 1);
    // Column names are compared exactly: another case makes another element.
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("classe"), QStringLiteral("Sixième"), QStringLiteral("/img/s.jpg")));
    EXPECT_EQ(b.doc.elementsByTagName(QStringLiteral("IMAGECat")).size(), 2);
}

TEST(PdfCategoryImageStore, SeparatorsInAPathOrValueAreRefused)
{
    fixture::Board b;
    ASSERT_TRUE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Sixième"), QStringLiteral("/img/6.jpg")));
    // Kept to show that a refused call leaves the stored list untouched, not merely that it
    // returns false.
    const QString before = imageList(b.doc, "Classe");
    // A list separator inside a path would cut the entry in two when the list is split.
    EXPECT_FALSE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Cinquième"), QStringLiteral("/a") + kList + "b.jpg"));
    // A part separator inside a value would shift the point where the path begins.
    EXPECT_FALSE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Classe"), QStringLiteral("Cinq") + kPart, QStringLiteral("/b.jpg")));
    EXPECT_EQ(imageList(b.doc, "Classe"), before);
    // A board without an IMAGES element has nowhere to keep them.
    fixture::removeElement(b.doc, QStringLiteral("IMAGES"));
    EXPECT_FALSE(outputtabs::assignCategoryImage(b.doc, QStringLiteral("Ville"), QStringLiteral("Lyon"), QStringLiteral("/l.jpg")));
}

TEST(PdfPicturePaths, LogoAndTitleStoredTrimmed)
{
    fixture::Board b;
    ASSERT_TRUE(storeLogoPath(b.doc, QStringLiteral("  /img/logo.jpg ")));
    EXPECT_EQ(fixture::attr(b.doc, "PDFLogo", "PDFLogo_Path"), "/img/logo.jpg");
    ASSERT_TRUE(storeTitlePicturePath(b.doc, QStringLiteral(" /img/t.jpg")));
    EXPECT_EQ(fixture::text(b.doc, "PDFPicTitle"), "/img/t.jpg");
    // A missing title element is created again on storing, whereas a missing PDFLogo element below
    // makes the call fail.
    fixture::removeElement(b.doc, QStringLiteral("PDFPicTitle"));
    ASSERT_TRUE(storeTitlePicturePath(b.doc, QStringLiteral("/img/u.jpg")));
    EXPECT_EQ(fixture::text(b.doc, "PDFPicTitle"), "/img/u.jpg");
    fixture::removeElement(b.doc, QStringLiteral("PDFLogo"));
    EXPECT_FALSE(storeLogoPath(b.doc, QStringLiteral("/img/logo.jpg")));
}

TEST(PdfCategoryImageGrid, ColumnWidths)
{
    // Short values: value column widest text + 10 px + the button; the rest less 360 twips.
    ImageGridWidths w = imageGridWidths(60, 15, 9000, 300);
    // 60 px of text plus 10 makes 70 px, at 15 twips each 1050, and the 300 twip button brings the
    // column to 1350.
    EXPECT_EQ(w.values, 70 * 15 + 300);
    EXPECT_EQ(w.pictures, 9000 - 1350 - 360);
    // No value: 1000 twips.
    w = imageGridWidths(0, 15, 9000, 300);
    // The 1000 twips replace the text width, which would otherwise give only 10 * 15 = 150, and
    // the button's 300 is still added.
    EXPECT_EQ(w.values, 1300);
    // A very long value: at most 12000 twips, then the two columns share the grid.
    w = imageGridWidths(5000, 15, 9000, 300);
    // 5010 px would be 75150 twips. Even cut to 12000 it exceeds the 9000 of the grid, so each
    // column gets half, and the 360 twips are not taken off in this case.
    EXPECT_EQ(w.values, 4500);
    EXPECT_EQ(w.pictures, 4500);
}
