// The org chart drawn to an image, read back at the chart's millimetres.
#include "OrgBoardFixture.h"

#include "views/orgchart/OrgChartDocument.h"
#include "views/orgchart/OrgChartDrawing.h"

#include <QImage>

using namespace ombrix;
using namespace ombrix::orgchart;
using namespace orgtest;

namespace {
constexpr int kPxPerMm = 10;
const QColor kYellow(255, 255, 0), kGreen(0, 255, 0), kBox(115, 135, 160), kGridLine(245, 245, 255);

QColor at(const QImage &img, double xmm, double ymm)
{
    return img.pixelColor(int(xmm * kPxPerMm), int(ymm * kPxPerMm));
}

// The first millimetre row (tenths) at or below `from` where column x has `colour`; -1 when none.
double firstRow(const QImage &img, double xmm, double from, const QColor &colour)
{
    for (int y = int(from * kPxPerMm); y < img.height(); ++y)
        if (img.pixelColor(int(xmm * kPxPerMm), y) == colour)
            return double(y) / kPxPerMm;
    return -1;
}
} // namespace

class Drawing : public OrgBoard {
protected:
    QImage render(int k = 2)
    {
        in.doc = &b.DocXML();
        in.k = k;
        in.size = chartSize(b.DocXML(), k);
        in.photos = &photos;
        return renderChart(QSize(in.size.width * kPxPerMm, in.size.height * kPxPerMm), in);
    }
    DrawInputs in;
    PhotoCache photos;
};

TEST_F(Drawing, TwoGroupChartPlacesTheTitleGroupAndPersonBoxes)
{
    makeExample();
    // ALPHA has a red square photo; BETA's photo file is no picture.
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("alpha.png")));
    QFile junk(dir.filePath("beta.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("pas une image");
    junk.close();
    const QDomNodeList users = b.DocXML().elementsByTagName("UTILISATEUR");
    Fixe_Texte(users.item(0).firstChildElement("Col4"), dir.filePath("alpha.png"));
    Fixe_Texte(users.item(1).firstChildElement("Col4"), dir.filePath("beta.jpg"));
    loadChart(b, 2);

    const QImage img = render();
    ASSERT_FALSE(img.isNull());
    ASSERT_EQ(img.width(), 140 * kPxPerMm); // two groups: 55 x 2 + 30
    // Title: 100 wide, centred on its text, from 2 to 12; it runs past the chart's right edge.
    EXPECT_EQ(at(img, 139.5, 2.5), kYellow);
    EXPECT_NE(at(img, 139.5, 1.5), kYellow);
    EXPECT_NE(at(img, 139.5, 12.5), kYellow);
    EXPECT_EQ(at(img, 5, 5), QColor(Qt::white));
    EXPECT_EQ(at(img, 10, 5), kGridLine);

    // Group boxes, 45 x 12, at 20 and 75, from the top of the group row.
    const double top = firstRow(img, 20.5, 0, kGreen);
    ASSERT_GT(top, 2);
    ASSERT_LT(top, 20);
    for (double x : {20.5, 64.5, 75.5, 119.5}) {
        EXPECT_EQ(at(img, x, top + 0.3), kGreen) << x;
        EXPECT_EQ(at(img, x, top + 11.7), kGreen) << x;
        EXPECT_NE(at(img, x, top + 12.3), kGreen) << x;
    }
    for (double x : {19.5, 65.5, 74.5, 120.5})
        EXPECT_NE(at(img, x, top + 6), kGreen) << x;

    // Person boxes, 45 x 20, the first 13.2 below the group's top, the next 22 lower.
    const double first = top + 13.2, second = first + 22;
    for (double x : {20.4, 64.6}) {
        EXPECT_EQ(at(img, x, first + 0.3), kBox) << x;
        EXPECT_EQ(at(img, x, first + 19.7), kBox) << x;
        EXPECT_EQ(at(img, x, second + 10), kBox) << x;
        EXPECT_NE(at(img, x, second + 20.3), kBox) << x;
        EXPECT_NE(at(img, x, first - 0.4), kBox) << x;
    }
    // BETA, whose cell holds both values, is under Accueil too; nobody else is.
    EXPECT_EQ(at(img, 75.4, first + 10), kBox);
    EXPECT_NE(at(img, 75.4, second + 10), kBox);
    // ALPHA's photo fills the slot 9 wide from 1.125, 1 below the box's top; BETA's box has none.
    EXPECT_EQ(at(img, 20 + 5.6, first + 5), QColor(Qt::red));
    EXPECT_EQ(at(img, 20 + 5.6, second + 5), kBox);
}

TEST_F(Drawing, ChartSizeCountsGroupsAndKeepsEveryRootColumn)
{
    makeExample();
    QDomDocument &doc = b.DocXML();
    QDomDocument part;
    ASSERT_TRUE(part.setContent(QByteArray(
        "<ORGANIGRAMME_3><NODE Caption=\"T\" Key=\"K0\" Tag=\"1\" ParentKey=\"\">"
        "<NODE Caption=\"A\" Key=\"K1\" Tag=\"1\" ParentKey=\"K0\"><NODE Caption=\"P\" Key=\"K1-1\" Tag=\"2\" ParentKey=\"K1\"/>"
        "<NODE Caption=\"Q\" Key=\"K1-2\" Tag=\"2\" ParentKey=\"K1\"/></NODE>"
        "<NODE Caption=\"B\" Key=\"K2\" Tag=\"1\" ParentKey=\"K0\"/><NODE Caption=\"C\" Key=\"K3\" Tag=\"1\" ParentKey=\"K0\"/>"
        "</NODE></ORGANIGRAMME_3>")));
    doc.documentElement().appendChild(doc.importNode(part.documentElement(), true));
    EXPECT_EQ(countGroups(chartElement(doc, 3)), 1);
    const ChartSize three = chartSize(doc, 3);
    EXPECT_EQ(three.groups, 3);
    EXPECT_EQ(three.width, 195);
    EXPECT_EQ(three.height, 300);
    // A column without a chart keeps the previous count.
    const ChartSize none = chartSize(doc, 6, three);
    EXPECT_EQ(none.groups, 3);
    EXPECT_EQ(chartSize(doc, 6).width, 30);
}

TEST_F(Drawing, MissingOrDeletedColumnsChartGivesNoPicture)
{
    makeExample();
    // A chart left by a deleted column 9, and no chart for column 3.
    QDomElement stale = b.DocXML().createElement("ORGANIGRAMME_9");
    stale.appendChild(b.DocXML().createElement("NODE"));
    b.DocXML().documentElement().appendChild(stale);
    EXPECT_TRUE(render(3).isNull());
    const QImage deleted = render(9); // the board has no column 9: the cells read as empty
    EXPECT_FALSE(deleted.isNull());
    EXPECT_EQ(deleted.width(), 30 * kPxPerMm);
}

TEST_F(Drawing, GroupBeyondManyPersonsIsCutAtTheChartBottom)
{
    std::vector<Person> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), "p", {{2, "G"}}});
    makeBoard(many, {{2, "G"}});
    loadChart(b, 2);
    const QImage img = render();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(at(img, 20.4, 299.5), kBox); // the boxes run down to the bottom edge, cut there
}
