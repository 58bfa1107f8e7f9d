// The category-images rows of the PDF dialog and the removal of one picture.
#include "BoardFixture.h"
#include "ImageCategories.h"

#include "outputs/tabs/CategoryImages.h"

#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;

using namespace ombrix::pdfdialog;

namespace {
const QChar k159(0x0178);
const QChar k160(0x00A0);

QDomDocument boardWithImages(const QString &list)
{
    QDomDocument doc = fixture::parse(fixture::boardXml());
    ombrix::test::addImageCategory(doc, "Classe", list);
    return doc;
}
} // namespace

TEST(PdfCategoryImages, RowsTakeTheirPictureFromTheCategory)
{
    const QDomDocument doc = boardWithImages(QStringLiteral("Cinquième") + k160 + " /img/5.jpg " + k159);
    outputtabs::ImageGrid g = outputtabs::categoryImageGrid(doc, 0);
    EXPECT_EQ(g.category, "Classe");
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0].value, QStringLiteral("Sixième"));
    EXPECT_TRUE(g.rows[0].path.isEmpty());
    EXPECT_EQ(g.rows[1].path, "/img/5.jpg");
    // Position 2 skips the photo-path column: the sixth column, Email.
    EXPECT_EQ(outputtabs::categoryImageGrid(doc, 2).category, "Email");
}

TEST(PdfCategoryImages, RemovingOneEntryKeepsTheOthersWhole)
{
    const QString a = QStringLiteral("A") + k160 + "/a.jpg";
    const QString b = QStringLiteral("BA") + k160 + "/a.jpg"; // holds the text of entry A
    const QString c = QStringLiteral("C") + k160 + "/c.jpg";
    struct Case {
        QString list;
        QString value, path;
        QString expected;
    };
    const QList<Case> cases = {
        {a + k159 + b + k159 + c, "C", "/c.jpg", a + k159 + b},      // the last one, with the separator before
        {b + k159 + a + k159 + c, "A", "/a.jpg", b + k159 + c},      // never cut out of BA
        {a, "A", "/a.jpg", QString()},                               // the only one
        {a + k159, "A", "/a.jpg", QString()},
        {a + k159 + c, "Z", "/z.jpg", a + k159 + c},                 // not found: unchanged
    };
    for (const Case &t : cases) {
        QDomDocument doc = boardWithImages(t.list);
        EXPECT_TRUE(outputtabs::removeCategoryImage(doc, "Classe", t.value, t.path));
        EXPECT_EQ(fixture::text(doc, "IMAGE_List"), t.expected) << t.value.toStdString();
    }
    QDomDocument doc = boardWithImages(a);
    EXPECT_FALSE(outputtabs::removeCategoryImage(doc, "Ville", "A", "/a.jpg"));
    EXPECT_FALSE(outputtabs::removeCategoryImage(doc, "classe", "A", "/a.jpg")); // the category's name exactly
}
