// The category images of a board read once for an export: which picture each value gets in the
// page headers and bands (per element of the column, the first entry of the value, exact value in
// lower case) and on business cards and PAYSAGE cells (first entry over the column, value trimmed).
#include "ImageCategories.h"
#include "outputs/toolkit/CategoryImageIndex.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix::print;

namespace {

const QChar kList(0x0178), kPart(0x00A0);

QString entries(const QList<QPair<QString, QString>> &items)
{
    QStringList out;
    for (const auto &[value, path] : items)
        out << (path.isNull() ? value : value + kPart + path);
    return out.join(kList);
}

QDomDocument boardWith(const QList<QPair<QString, QString>> &categories)
{
    QDomDocument doc;
    QDomElement root = doc.createElement("DONNEES");
    doc.appendChild(root);
    root.appendChild(doc.createElement("IMAGES"));
    for (const auto &[column, list] : categories)
        ombrix::test::addImageCategory(doc, column, list);
    return doc;
}

} // namespace

TEST(CategoryImageIndex, PicturesOfAValueForHeadersAndForCards)
{
    const QDomDocument doc = boardWith({
        {"Classe", entries({{"6A", "/img/6a.jpg"}, {"5B", QString()}, {"6a", "/img/autre.jpg"}, {" 5B ", " /img/5b.jpg "}})},
        {"Ville", entries({{"Lyon", "/img/lyon.jpg"}})},
        {"classe", entries({{"6A", "/img/6a-bis.jpg"}, {"4C", "/img/4c.jpg"}})},
        {"Classe", QString(kList)}, // nothing listed
        {"Classe", QString()},
    });
    const CategoryImageIndex index(&doc);
    struct Case {
        const char *column, *value;
        QStringList header;
        const char *card;
    } cases[] = {
        // One picture per element of the column (names in any case), the first entry of the value.
        {"Classe", "6A", {"/img/6a.jpg", "/img/6a-bis.jpg"}, "/img/6a.jpg"},
        {"CLASSE", "6a", {"/img/6a.jpg", "/img/6a-bis.jpg"}, "/img/6a.jpg"},
        // An entry without a path names no picture; headers compare the value as it is, cards trim it.
        {"Classe", "5B", {}, "/img/5b.jpg"},
        {"Classe", " 5B ", {" /img/5b.jpg "}, ""},
        {"Classe", "4C", {"/img/4c.jpg"}, "/img/4c.jpg"},
        {"Ville", "lyon", {"/img/lyon.jpg"}, "/img/lyon.jpg"},
        {"Ville", "Paris", {}, ""},
        {"Service", "6A", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " / " + c.value);
        EXPECT_EQ(index.headerImages(c.column, c.value), c.header);
        EXPECT_EQ(index.cardImage(c.column, c.value), QString::fromUtf8(c.card));
    }

    // No board document: no pictures.
    const CategoryImageIndex none(nullptr);
    EXPECT_TRUE(none.headerImages("Classe", "6A").isEmpty());
    EXPECT_TRUE(none.cardImage("Classe", "6A").isEmpty());
}

TEST(CategoryImageIndex, EachPictureFileIsReadOnce)
{
    QTemporaryDir dir;
    const QString wide = dir.filePath("large.png");
    ASSERT_TRUE(QImage(80, 40, QImage::Format_RGB32).save(wide, "PNG"));
    const QString text = dir.filePath("texte.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("pas une image");
    f.close();
    const CategoryImageIndex index(nullptr);
    EXPECT_DOUBLE_EQ(index.pictureRatio(wide), 2.0);
    EXPECT_EQ(index.pictureRatio(text), 0.0);
    EXPECT_EQ(index.pictureRatio(dir.filePath("absente.jpg")), 0.0);
    // The export reads a picture's proportions once: a file replaced meanwhile keeps its first reading.
    ASSERT_TRUE(QImage(30, 60, QImage::Format_RGB32).save(wide, "PNG"));
    EXPECT_DOUBLE_EQ(index.pictureRatio(wide), 2.0);
    EXPECT_DOUBLE_EQ(CategoryImageIndex(nullptr).pictureRatio(wide), 0.5);
}
