// The org chart drawn to an image, read back at the chart's millimetres; the photos of the person
// boxes upright, in true colours and reduced smoothly.
#include "OrgBoardFixture.h"
#include "PhonePhotos.h"

#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"


#include <QImage>
#include <QTemporaryDir>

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
    // The chart of column k loaded (its default made when the board has none), then laid out.
    ChartLayout loadAndLayOut(int k = 2)
    {
        loadChart(b, k);
        in.doc = &b.DocXML();
        in.k = k;
        in.size = chartSize(b.DocXML(), k);
        return layoutChart(in);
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
    setDomText(users.item(0).firstChildElement("Col4"), dir.filePath("alpha.png"));
    setDomText(users.item(1).firstChildElement("Col4"), dir.filePath("beta.jpg"));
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

TEST_F(Drawing, APhonePhotoShowsUprightInItsBox)
{
    makeExample();
    // ALPHA's photo is stored turned a quarter, its EXIF orientation 6 saying how to show it: a
    // portrait with red, green / blue, yellow quadrants (o6 of the phone photo fixtures).
    ASSERT_EQ(testsupport::writePhonePhotos(dir.path()), QString());
    const QDomNodeList users = b.DocXML().elementsByTagName("UTILISATEUR");
    setDomText(users.item(0).firstChildElement("Col4"), dir.filePath("o6.jpg"));
    loadChart(b, 2);
    const QImage img = render();
    ASSERT_FALSE(img.isNull());
    const double top = firstRow(img, 20.5, 0, kGreen);
    ASSERT_GT(top, 2);
    // Fitted as a portrait, 9 wide and 12 high, from 1.125 in and 1 below the person box's top.
    const double x = 20 + 1.125, y = top + 13.2 + 1;
    const struct {
        double dx, dy;
        QColor colour;
    } quadrants[] = {{2.25, 4, QColor(220, 30, 30)}, {6.75, 3, QColor(30, 180, 40)},
                     {2.25, 9, QColor(30, 50, 210)}, {6.75, 9, QColor(240, 220, 40)}};
    for (const auto &q : quadrants) {
        const QColor got = at(img, x + q.dx, y + q.dy);
        EXPECT_LT(std::abs(got.red() - q.colour.red()) + std::abs(got.green() - q.colour.green())
                      + std::abs(got.blue() - q.colour.blue()),
                  60)
            << q.dx << " " << q.dy << ": " << got.name().toStdString();
    }
    // Nothing of the photo below its 12 mm.
    EXPECT_NE(at(img, x + 2.25, y + 12.5), QColor(30, 50, 210));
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

// The boxes come from the layout alone, in chart units, with the record each shows; the drawing and
// personBoxes place them there.
TEST_F(Drawing, LayoutPlacesEveryBoxWithoutDrawing)
{
    // BETA holds both values; "alpha*BRUNO" is a second record of ALPHA's key (letter case aside),
    // a person of its own whose box shows its own record; 14 more persons fill Direction past the
    // chart's bottom.
    std::vector<Person> persons{{"Alpha", "bruno", {{2, "Direction"}}},
                                {"Beta", "Claire", {{2, QStringLiteral("Direction") + kValues + QStringLiteral("Accueil")}}},
                                {"alpha", "BRUNO", {{2, "Accueil"}, {3, "second"}}}};
    for (int i = 0; i < 14; ++i)
        persons.push_back({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), "p", {{2, "Direction"}}});
    makeBoard(persons, {{2, QStringLiteral("Direction") + kAssistedList + QStringLiteral("Accueil")}});
    const ChartLayout layout = loadAndLayOut();
    ASSERT_TRUE(layout.found);
    ASSERT_EQ(layout.groups.size(), 2);
    EXPECT_EQ(layout.groups[0].caption, QStringLiteral("Direction"));
    EXPECT_EQ(layout.groups[0].box, QRectF(20, 13, 45, 12));
    EXPECT_EQ(layout.groups[1].caption, QStringLiteral("Accueil"));
    EXPECT_EQ(layout.groups[1].box, QRectF(75, 13, 45, 12));
    // Direction: the 16 persons of its value down to the last box starting above 300 (13 boxes,
    // 22 apart from 26.2); then Accueil: BETA and the second ALPHA record, shown as itself.
    ASSERT_EQ(layout.persons.size(), 13 + 2);
    const QStringList direction = {"Alpha", "Beta", "Nom00", "Nom01", "Nom02", "Nom03", "Nom04",
                                   "Nom05", "Nom06", "Nom07", "Nom08", "Nom09", "Nom10"};
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(layout.persons[k].record.firstChildElement("Col0").text(), direction[k]) << k;
        EXPECT_NEAR(layout.persons[k].box.top(), 26.2 + 22 * k, 1e-9) << k;
        EXPECT_EQ(layout.persons[k].box.left(), 20);
        EXPECT_EQ(layout.persons[k].box.size(), QSizeF(45, 20));
    }
    EXPECT_LT(layout.persons[12].box.top(), 300);
    EXPECT_EQ(layout.persons[13].record.firstChildElement("Col0").text(), QStringLiteral("Beta"));
    EXPECT_EQ(layout.persons[14].record.firstChildElement("Col0").text(), QStringLiteral("alpha"));
    EXPECT_EQ(layout.persons[14].record.firstChildElement("Col3").text(), QStringLiteral("second"));
    EXPECT_NEAR(layout.persons[14].box.top(), 48.2, 1e-9);
    EXPECT_EQ(layout.persons[14].box.left(), 75);

    // personBoxes is the layout at the drawing's scale, and the drawing puts a box at each place.
    const QImage img = render();
    ASSERT_FALSE(img.isNull());
    const QList<QRectF> boxes = personBoxes(img.size(), in);
    ASSERT_EQ(boxes.size(), layout.persons.size());
    for (int k = 0; k < boxes.size(); ++k) {
        const QRectF &u = layout.persons[k].box;
        EXPECT_EQ(boxes[k], QRectF(u.x() * kPxPerMm, u.y() * kPxPerMm, u.width() * kPxPerMm, u.height() * kPxPerMm)) << k;
        EXPECT_EQ(at(img, u.x() + 0.4, u.y() + 0.4), kBox) << k;
    }
    // No chart for the column: no place for anything.
    in.k = 3;
    const ChartLayout none = layoutChart(in);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.groups.isEmpty());
    EXPECT_TRUE(none.persons.isEmpty());
}

// Two pupils of one name in two classes who both take Latin (a class list appended to the board):
// two boxes under Latin, each showing its own record, so each its own photo.
TEST_F(Drawing, TwoPupilsOfOneNameAreTwoBoxesWithTheirOwnRecords)
{
    makeBoard({{"Martin", QStringLiteral("Léa"), {{2, "Latin"}, {3, "6e B"}}},
               {"Bernard", QStringLiteral("Zoé"), {{2, "Grec"}}},
               {"Martin", QStringLiteral("Léa"), {{2, "Latin"}, {3, "5e A"}}}},
              {{2, QStringLiteral("Latin") + kAssistedList + QStringLiteral("Grec")}});
    const ChartLayout layout = loadAndLayOut();
    ASSERT_TRUE(layout.found);
    QStringList shown;
    for (const auto &p : layout.persons)
        shown << p.record.firstChildElement("Col0").text() + " " + p.record.firstChildElement("Col3").text();
    EXPECT_EQ(shown, (QStringList{"Martin 6e B", "Martin 5e A", "Bernard "}));
}

namespace {
// The rectangle (in pixels) covered by `colour`; empty when none is.
QRect areaOf(const QImage &img, const QColor &colour)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}
bool dark(const QColor &c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
} // namespace

// Whatever the zoom, each title and group caption is printed whole inside its box: no ink outside the
// boxes, the title's ink within the yellow box, and the title still as tall as a readable line.
TEST_F(Drawing, EveryBoxsTextStaysInsideItsBoxAtEveryZoom)
{
    makeBoard({{"Alpha", "Bruno", {{2, "Direction"}}}, {"Beta", "Claire", {{2, QStringLiteral("Comptabilité et paie des agents")}}},
               {"Gamma", "Denis", {{2, "Accueil"}}}},
              {{2, QStringLiteral("Direction") + kAssistedList + QStringLiteral("Comptabilité et paie des agents") + kAssistedList
                       + QStringLiteral("Accueil")}});
    loadChart(b, 2);
    QDomElement root = b.DocXML().elementsByTagName("ORGANIGRAMME_2").item(0).firstChildElement("NODE");
    ASSERT_FALSE(root.isNull());
    in.doc = &b.DocXML();
    in.k = 2;
    in.size = chartSize(b.DocXML(), 2);
    in.photos = &photos;
    ASSERT_EQ(in.size.width, 195);
    const struct {
        const char *title;
        double pxPerMm; // the zoom: 2.3 is a chart fitted to a 1024 x 768 screen
    } cases[] = {{"Titre 2", 2.3}, {"Titre 2", 1.2}, {"Titre 2", 4}, {"Titre 2", 10},
                 {"Organigramme des services de la mairie", 2.3}, {"Organigramme des services de la mairie", 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(c.pxPerMm));
        root.setAttribute("Caption", QString::fromUtf8(c.title));
        const QImage img = renderChart(QSize(int(in.size.width * c.pxPerMm), int(in.size.height * c.pxPerMm)), in);
        ASSERT_FALSE(img.isNull());
        const QRect title = areaOf(img, kYellow);
        ASSERT_FALSE(title.isEmpty());
        // The boxes where text may stand, a pixel wider for the rounding of their edges.
        QList<QRect> boxes{title.adjusted(-1, -1, 1, 1)};
        for (const QColor &colour : {kGreen, kBox}) {
            // Each box of that colour, found column by column (a column is 55 wide from 20).
            for (int g = 0; g < 3; ++g) {
                const int left = int((20 + 55 * g) * c.pxPerMm), right = int((65 + 55 * g) * c.pxPerMm);
                QImage strip = img.copy(left, 0, right - left, img.height());
                int y = 0;
                while (y < strip.height()) {
                    if (strip.pixelColor(0, y) != colour && strip.pixelColor(1, y) != colour) {
                        ++y;
                        continue;
                    }
                    const int from = y;
                    while (y < strip.height() && (strip.pixelColor(0, y) == colour || strip.pixelColor(1, y) == colour))
                        ++y;
                    boxes << QRect(left - 1, from - 1, right - left + 2, y - from + 2);
                }
            }
        }
        int titleInkTop = img.height(), titleInkBottom = -1, stray = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (p == Qt::white || p == kGridLine || p == kYellow || p == kGreen || p == kBox)
                    continue;
                bool inside = false;
                for (const QRect &r : std::as_const(boxes))
                    inside = inside || r.contains(x, y);
                stray += inside ? 0 : 1;
                if (dark(p) && title.contains(x, y)) {
                    titleInkTop = std::min(titleInkTop, y);
                    titleInkBottom = std::max(titleInkBottom, y);
                }
            }
        EXPECT_EQ(stray, 0) << "pixels of text outside every box";
        ASSERT_GE(titleInkBottom, 0) << "the title printed nothing";
        EXPECT_GT(titleInkTop, title.top()) << "the title's top is cut";
        EXPECT_LT(titleInkBottom, title.bottom()) << "the title's foot is cut";
        // At 1 pixel a millimetre no font is small enough for the box; above, the capitals fill a third of it.
        if (c.pxPerMm >= 2) {
            EXPECT_GE(titleInkBottom - titleInkTop + 1, title.height() / 3);
        }
    }
}

namespace {
// A person element whose photo is `path`.
QDomElement personWithPhoto(QDomDocument &doc, const QString &path)
{
    QDomElement u = doc.createElement("UTILISATEUR");
    const QStringList cells = {"Durand", "Léa", "", "", path};
    for (int c = 0; c < cells.size(); ++c) {
        QDomElement col = doc.createElement(QString("Col%1").arg(c));
        col.appendChild(doc.createTextNode(cells[c]));
        u.appendChild(col);
    }
    doc.appendChild(u);
    return u;
}

// Where a portrait photo of 3 x 4 lands in a person box 450 pixels wide (10 pixels a unit): 9 units
// wide from 1.125, 1 below the top.
const QRect kPortraitInBox = QRectF(11.25, 10, 90, 120).toRect();
} // namespace

// A person box shows photos as image viewers do: turned ones upright by their tag, CMYK in true
// colours; a large photo is reduced smoothly (fine stripes become an even grey).
TEST(DrawingPhotos, PersonBoxShowsPhotosUprightInTrueColoursAndSmooth)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    for (const QString &name : ombrix::testsupport::phonePhotoNames()) {
        QDomDocument doc;
        const QImage box = drawPersonBox(personWithPhoto(doc, ombrix::testsupport::phonePhoto(name)), 2, 45, 20, 450);
        ombrix::testsupport::expectShownAsViewersShow(box.copy(kPortraitInBox), name, "org chart box");
    }
    QTemporaryDir dir;
    const QString stripes = dir.filePath("stripes6.jpg");
    ASSERT_TRUE(ombrix::testsupport::writeStripes(stripes, QSize(2400, 1800), 6));
    QDomDocument doc;
    PhotoCache kept;
    const QImage box = drawPersonBox(personWithPhoto(doc, stripes), 2, 45, 20, 450, &kept);
    EXPECT_LT(ombrix::testsupport::greySpread(box.copy(kPortraitInBox.adjusted(1, 1, -1, -1))), 12);
    // The viewer keeps the photo at the size the box draws it, not at its own 1800 x 2400, and
    // draws the same box again from it.
    ASSERT_TRUE(kept.contains(stripes));
    EXPECT_EQ(kept[stripes].size, QSize(1800, 2400));
    EXPECT_EQ(kept[stripes].shown.size(), kPortraitInBox.size());
    EXPECT_EQ(drawPersonBox(personWithPhoto(doc, stripes), 2, 45, 20, 450, &kept), box);
}
