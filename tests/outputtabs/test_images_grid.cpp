// The category-images grid of the print and PDF dialogs filled from the board: rows, header,
// entries read from the image lists (a malformed one skipped), thumbnails and column widths.
#include "BoardFixture.h"

#include "PhonePhotos.h"

#include "outputs/tabs/CategoryImages.h"
#include "platform/grid/FlexGrid.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ombrix::FlexGridModel;
namespace outputtabs = ombrix::outputtabs;

namespace {
const QChar k159(0x0178);
const QChar k160(0x00A0);

// The fixture's board, the Classe list replaced by `values`, with one IMAGECat per list given.
QDomDocument board(const QString &values, const QStringList &imageLists, const QString &category = "Classe")
{
    QDomDocument doc = fixture::parse(fixture::boardXml());
    QDomElement saisie = doc.elementsByTagName("COL").item(2).firstChildElement("SaisieCOL");
    while (!saisie.firstChild().isNull())
        saisie.removeChild(saisie.firstChild());
    if (!values.isEmpty())
        saisie.appendChild(doc.createTextNode(values));
    QDomElement images = doc.elementsByTagName("IMAGES").item(0).toElement();
    for (const QString &list : imageLists) {
        QDomElement cat = doc.createElement("IMAGECat");
        cat.setAttribute("IMAGE_NameCol", category);
        QDomElement l = doc.createElement("IMAGE_List");
        l.appendChild(doc.createTextNode(list));
        cat.appendChild(l);
        images.appendChild(cat);
    }
    return doc;
}

QString picture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path));
    return path;
}

outputtabs::ImageGridLook look(int gridWidth = 9000)
{
    outputtabs::ImageGridLook l;
    l.textWidth = [](const QString &text) { return int(text.size()) * 7; }; // 7 pixels a character
    l.gridWidth = gridWidth;
    l.buttonWidth = 300;
    return l;
}
} // namespace

TEST(CategoryImagesGrid, EntriesWithoutTheSeparatorAreSkipped)
{
    // "Sixième" gets its picture, then a malformed entry names the same value with no path: it must
    // neither wipe the picture out nor be read as a value.
    const QString good = QStringLiteral("Sixième") + k160 + "/img/6.jpg";
    const QDomDocument doc = board(QStringLiteral("Sixième") + k159 + QStringLiteral("Cinquième"),
                                   {good + k159 + QStringLiteral("Sixième") + k159 + "/img/orphan.jpg",
                                    QStringLiteral("Cinquième")});
    const outputtabs::ImageGrid g = outputtabs::categoryImageGrid(doc, 0);
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0].path, "/img/6.jpg");
    EXPECT_TRUE(g.rows[1].path.isEmpty());
}

TEST(CategoryImagesGrid, ValuesAndPathsAsTheListsGiveThem)
{
    struct Case {
        const char *what;
        QString values;
        QStringList lists;
        QStringList expectedValues;
        QStringList expectedPaths;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    const QList<Case> cases = {
        {"a trailing separator gives a last empty row", a + k159 + b + k159, {}, {a, b, ""}, {"", "", ""}},
        {"blanks around the entry's parts are trimmed", a + k159 + b, {QStringLiteral("  B ") + k160 + " /b.jpg "},
         {a, b}, {"", "/b.jpg"}},
        {"other capitals do not match", a + k159 + b, {QStringLiteral("b") + k160 + "/b.jpg"}, {a, b}, {"", ""}},
        {"a later entry and a later category element win", a + k159 + b,
         {a + k160 + "/1.jpg" + k159 + a + k160 + "/2.jpg", a + k160 + "/3.jpg"}, {a, b}, {"/3.jpg", ""}},
        {"only the first of two equal values", a + k159 + a, {a + k160 + "/a.jpg"}, {a, a}, {"/a.jpg", ""}},
        {"a value no longer in the list is ignored", a, {QStringLiteral("Z") + k160 + "/z.jpg"}, {a}, {""}},
    };
    for (const Case &c : cases) {
        FlexGridModel g;
        outputtabs::PRINT_Remplir_flgImages(g, nullptr, 0, "x", look()); // an earlier, empty fill
        const QDomDocument doc = board(c.values, c.lists);
        outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QStringLiteral("Classe"), look());
        ASSERT_EQ(g.Rows(), c.expectedValues.size() + 1) << c.what;
        QStringList values, paths;
        for (int r = 1; r < g.Rows(); ++r) {
            values << g.TextMatrix(r, 0);
            paths << g.TextMatrix(r, 1);
        }
        EXPECT_EQ(values, c.expectedValues) << c.what;
        EXPECT_EQ(paths, c.expectedPaths) << c.what;
    }
}

TEST(CategoryImagesGrid, HeaderCaseAndColumnChoice)
{
    // The category element is named with other capitals: it still matches.
    const QDomDocument doc = board(QStringLiteral("A"), {QStringLiteral("A") + k160 + "/a.jpg"}, "CLASSE");
    FlexGridModel g;
    outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QStringLiteral("Classe"), look());
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Classe"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Répertoires images"));
    EXPECT_EQ(g.CellAlignment(0, 0), FlexGridModel::AlignCenter);
    EXPECT_EQ(g.CellAlignment(1, 0), FlexGridModel::AlignLeft);
    EXPECT_EQ(g.TextMatrix(1, 1), "/a.jpg");
    EXPECT_EQ(g.CellAlignment(1, 1), FlexGridModel::AlignCenter);
    // Position 2 is past the photo-path column: Email, which has no value list: the header and one
    // empty row, the widths left as they were.
    g.setColWidth(0, 1234);
    outputtabs::PRINT_Remplir_flgImages(g, &doc, 2, QStringLiteral("Email"), look());
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    EXPECT_EQ(g.ColWidth(0), 1234);
}

TEST(CategoryImagesGrid, ThumbnailsAsHighAsTheRowOnlyForPictures)
{
    QTemporaryDir dir;
    const QString wide = picture(dir, "wide.png", QSize(400, 100));
    const QString notPicture = dir.filePath("notes.jpg");
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    const QString values = QStringLiteral("A") + k159 + "B" + k159 + "C";
    const QDomDocument doc = board(values, {QStringLiteral("A") + k160 + wide + k159 + "B" + k160 + notPicture
                                            + k159 + "C" + k160 + dir.filePath("missing.jpg")});
    FlexGridModel g;
    outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QStringLiteral("Classe"), look());
    const QImage thumb = g.CellPicture(1, 1);
    ASSERT_FALSE(thumb.isNull());
    const int rowPixels = g.RowHeight(1) / 15;
    EXPECT_EQ(thumb.height(), rowPixels);
    EXPECT_EQ(thumb.width(), rowPixels * 4); // the picture's proportions kept
    // A file that is no picture and a missing file show their path only.
    EXPECT_EQ(g.TextMatrix(2, 1), notPicture);
    EXPECT_TRUE(g.CellPicture(2, 1).isNull());
    EXPECT_EQ(g.TextMatrix(3, 1), dir.filePath("missing.jpg"));
    EXPECT_TRUE(g.CellPicture(3, 1).isNull());
}

// A category image that a phone stored turned, its EXIF orientation saying how to show it, gets the
// thumbnail the outputs print: upright, as high as the row, as wide as the upright proportions say.
TEST(CategoryImagesGrid, PhonePhotosGiveUprightThumbnailsOfTheirTurnedSize)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    const QStringList names = {"o1", "o3", "o6", "o8"};
    QString list;
    for (const QString &n : names)
        list += n + k160 + ombrix::testsupport::phonePhoto(n) + k159;
    const QDomDocument doc = board(names.join(k159), {list});
    FlexGridModel g;
    outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QStringLiteral("Classe"), look());
    const int rowPixels = g.RowHeight(1) / 15;
    ASSERT_GT(rowPixels, 8);
    for (int r = 1; r <= names.size(); ++r) {
        const QString name = g.TextMatrix(r, 0);
        const QImage thumb = g.CellPicture(r, 1);
        ASSERT_FALSE(thumb.isNull()) << name.toStdString();
        // 240 x 320 upright.
        EXPECT_EQ(thumb.size(), QSize(qRound(rowPixels * 0.75), rowPixels)) << name.toStdString();
        ombrix::testsupport::expectShownAsViewersShow(thumb, name, QStringLiteral("category thumbnail"));
    }
    // The same for one picture tagged 6 stored 300 x 100: shown 100 x 300, a thumbnail 10 x 30.
    QTemporaryDir dir;
    QImage stored(300, 100, QImage::Format_RGB32);
    stored.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "JPEG"));
    QFile f(dir.filePath("tagged.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ombrix::testsupport::withOrientationTag(bytes, 6));
    f.close();
    EXPECT_EQ(outputtabs::imageThumbnail(dir.filePath("tagged.jpg"), 30).size(), QSize(10, 30));
}

TEST(CategoryImagesGrid, ColumnWidths)
{
    const QString longValue(2000, QLatin1Char('W'));
    struct Case {
        const char *what;
        QString values;
        int gridWidth;
        int values0, pictures;
    };
    const int shortWidth = (6 * 7 + 10) * 15 + 300; // "Classe", the widest text
    const QList<Case> cases = {
        {"short values: the header's width, the rest less 360 for the pictures", "A" + QString(k159) + "B", 20000,
         shortWidth, 20000 - shortWidth - 360},
        {"very long values: at most 12000 twips plus the button", longValue, 30000, 12300, 30000 - 12300 - 360},
        {"a narrow grid is shared half and half", longValue, 9000, 4500, 4500},
    };
    for (const Case &c : cases) {
        const QDomDocument doc = board(c.values, {});
        FlexGridModel g;
        outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QStringLiteral("Classe"), look(c.gridWidth));
        EXPECT_EQ(g.ColWidth(0), c.values0) << c.what;
        EXPECT_EQ(g.ColWidth(1), c.pictures) << c.what;
    }
    // Every text empty: 1000 twips plus the button.
    const QDomDocument doc = board(QString(k159), {});
    FlexGridModel g;
    outputtabs::PRINT_Remplir_flgImages(g, &doc, 0, QString(), look(30000));
    EXPECT_EQ(g.ColWidth(0), 1300);
}
