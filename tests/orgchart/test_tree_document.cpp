// The org chart stored in the board document: default tree, save, load, consistency check.
#include "OrgBoardFixture.h"

#include "platform/xml/XmlDocument.h"
#include "outputs/views/orgchart/OrgChartDocument.h"

using namespace ombrix;
using namespace ombrix::orgchart;
using namespace orgtest;

namespace {

// The tree as text, one node a line: depth, text, key, picture.
QString outline(const OrgTree &tree)
{
    // One line per node, parents before children, two spaces for each depth below a root: the
    // person K1-1 at depth 2 comes out as "    ALPHA Bruno|K1-1|2". One string comparison thus
    // checks nesting, order, captions, keys and pictures together.
    QString s;
    // Held in a std::function because the lambda calls itself by name, which a variable declared
    // auto could not do in its own initializer.
    std::function<void(const OrgNode &, int)> walk = [&](const OrgNode &n, int depth) {
        s += QString(depth * 2, QLatin1Char(' ')) + n.text + "|" + n.key + "|" + QString::number(n.picture) + "\n";
        for (const OrgNode &c : n.children)
            walk(c, depth + 1);
    };
    for (const OrgNode &r : tree.roots)
        walk(r, 0);
    return s;
}

// Compared byte for byte with the end of the saved file, so attribute order and the absence of
// white space between elements count. BETA Claire belongs to both groups and has one leaf in each,
// told apart by their keys, K1-2 and K2-1.
const char *kExampleElement =
    "<ORGANIGRAMME_2>"
    "<NODE Caption=\"Ombrix1\" Key=\"K0\" Tag=\"1\" ParentKey=\"\" Level=\"0\">"
    "<NODE Caption=\"Direction\" Key=\"K1\" Tag=\"1\" ParentKey=\"K0\" Level=\"1\">"
    "<NODE Caption=\"ALPHA Bruno\" Key=\"K1-1\" Tag=\"2\" ParentKey=\"K1\" Level=\"2\"/>"
    "<NODE Caption=\"BETA Claire\" Key=\"K1-2\" Tag=\"2\" ParentKey=\"K1\" Level=\"2\"/>"
    "</NODE>"
    "<NODE Caption=\"Accueil\" Key=\"K2\" Tag=\"1\" ParentKey=\"K0\" Level=\"1\">"
    "<NODE Caption=\"BETA Claire\" Key=\"K2-1\" Tag=\"2\" ParentKey=\"K2\" Level=\"2\"/>"
    "</NODE>"
    "</NODE>"
    "</ORGANIGRAMME_2>";

} // namespace

class TreeDocument : public OrgBoard {};

TEST_F(TreeDocument, FirstLoadWritesTheWorkedExampleLastUnderDonneesInOneSave)
{
    makeExample();
    // Counted after makeExample, so that saves made while building the board stay out of the
    // difference.
    const int before = XmlDocument::savesWritten();
    const LoadedChart loaded = loadChart(b, 2);
    EXPECT_FALSE(loaded.stored);
    EXPECT_EQ(XmlDocument::savesWritten(), before + 1);
    const QByteArray bytes = fileBytes();
    // The closing tag is part of the text sought: this proves both the exact bytes of the chart
    // and that nothing follows it under DONNEES.
    EXPECT_TRUE(bytes.endsWith(QByteArray(kExampleElement) + "</DONNEES>")) << bytes.toStdString();
    EXPECT_EQ(outline(loaded.tree), "Ombrix1|K0|1\n  Direction|K1|1\n    ALPHA Bruno|K1-1|2\n    BETA Claire|K1-2|2\n"
                                    "  Accueil|K2|1\n    BETA Claire|K2-1|2\n");
    // Loaded again: the stored chart, the same tree, consistent.
    const LoadedChart again = loadChart(b, 2);
    EXPECT_TRUE(again.stored);
    EXPECT_TRUE(again.consistent);
    EXPECT_EQ(outline(again.tree), outline(loaded.tree));
}

TEST_F(TreeDocument, SaveReplacesTheChartWholeAndKeepsOtherCharts)
{
    makeExample();
    loadChart(b, 2);
    // This load stores a chart for column 3 as well, the one the save of column 2 further down
    // must leave in place.
    loadChart(b, 3); // column 3 has no values: the root alone
    LoadedChart c = loadChart(b, 2);
    // An edit: a new group under the root, the person moved into it, then sorted.
    c.tree.roots[0].children.push_back(OrgNode{"Comptabilité", "K77", PictureGroup, {}});
    // Copied before it is erased below, since the erase destroys the source. children[0] is
    // Direction and its children[1] is BETA Claire, whose key K1-2 goes with her and is expected
    // unchanged under K77.
    c.tree.roots[0].children.back().children.push_back(c.tree.roots[0].children[0].children[1]);
    c.tree.roots[0].children[0].children.erase(c.tree.roots[0].children[0].children.begin() + 1);
    // Sorting moves nodes without renumbering them: the groups become Accueil K2, Comptabilité
    // K77, Direction K1.
    sortAll(c.tree);
    const int before = XmlDocument::savesWritten();
    ASSERT_TRUE(saveChart(b, 2, c.tree));
    EXPECT_EQ(XmlDocument::savesWritten(), before + 1);
    EXPECT_EQ(xmlCount(b.DocXML(), "ORGANIGRAMME_2"), 1);
    EXPECT_EQ(xmlCount(b.DocXML(), "ORGANIGRAMME_3"), 1);
    // A second board read from the file shows what was written to disk, not what the first board
    // still holds in memory.
    Board reread;
    ASSERT_TRUE(reread.loadFile(b.Fichier_Courant()));
    const LoadedChart back = loadChart(reread, 2);
    EXPECT_EQ(outline(back.tree), "Ombrix1|K0|1\n  Accueil|K2|1\n    BETA Claire|K2-1|2\n"
                                  "  Comptabilité|K77|1\n    BETA Claire|K1-2|2\n  Direction|K1|1\n    ALPHA Bruno|K1-1|2\n");
    // The edited chart no longer matches the value list.
    EXPECT_FALSE(back.consistent);
    // Column 2's chart was stored before column 3's, yet stands last now: a replaced chart goes to
    // the end of DONNEES, not back to its old place.
    EXPECT_EQ(reread.DocXML().documentElement().lastChildElement().tagName(), "ORGANIGRAMME_2");
}

TEST_F(TreeDocument, LevelFollowsTheFirstNodeOfTheParentsCaptionInTheDocument)
{
    makeExample();
    // Another column's chart where "Direction" stands at level 5.
    QDomElement other = b.DocXML().createElement("ORGANIGRAMME_3");
    QDomElement n = b.DocXML().createElement("NODE");
    // The first pair is spelled out to give the list its element type; the bare braces after it
    // could not be deduced alone.
    for (auto [k, v] : {std::pair{"Caption", "Direction"}, {"Key", "K9"}, {"Tag", "1"}, {"ParentKey", ""}, {"Level", "5"}})
        n.setAttribute(k, v);
    other.appendChild(n);
    // Appended before column 2's chart is saved, so this "Direction" comes first in document order
    // and its level 5 is the one found.
    b.DocXML().documentElement().appendChild(other);
    OrgTree tree = defaultTree(b.DocXML(), b.Fichier_Courant(), 2);
    ASSERT_TRUE(saveChart(b, 2, tree));
    // elementsByTagName lists in document order, parents before children: Ombrix1 0, Direction 1,
    // ALPHA 6, BETA 6, Accueil 1, BETA 2.
    const QDomNodeList nodes = chartElement(b.DocXML(), 2).elementsByTagName("NODE");
    QStringList levels;
    for (int i = 0; i < nodes.count(); ++i)
        levels << nodes.item(i).toElement().attribute("Level");
    // The persons of Direction take 5 + 1; those of Accueil, 1 + 1.
    EXPECT_EQ(levels.join(','), "0,1,6,6,1,2");
}

// One board and the outline expected of its default tree. The name becomes part of the test's
// name, so it must be unique and hold letters and digits only.
struct DefaultCase {
    const char *name;
    std::vector<Person> persons;
    std::map<int, QString> lists;
    int k;
    int extra;
    const char *expected;
};

class DefaultTree : public OrgBoard, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultTree, Builds)
{
    const DefaultCase &c = GetParam();
    makeBoard(c.persons, c.lists, c.extra);
    EXPECT_EQ(outline(defaultTree(b.DocXML(), b.Fichier_Courant(), c.k)), QString::fromUtf8(c.expected));
}

// Group keys count the values in list order from K1, and persons add their rank after sorting:
// K2-1 is the first person of the second value. An empty value between two separators keeps its
// place in the count, hence K2 with an empty caption and B at K3. Captions put the surname in
// capitals and capitalise the first name, "Delta" "éric" giving "DELTA Éric"; with no first name,
// no space trails. A cell matching no value, such as "a" against "A", gives no leaf.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTree,
    ::testing::Values(
        DefaultCase{"NoValueList", {{"Alpha", "bruno", {{2, "X"}}}}, {}, 2, 0, "Ombrix1|K0|1\n"},
        DefaultCase{"NoPersons", {}, {{3, QStringLiteral("A") + kAssistedList + "B"}}, 3, 0, "Ombrix1|K0|1\n  A|K1|1\n  B|K2|1\n"},
        DefaultCase{"EmptyValueGathersEmptyCells",
                    {{"Gamma", "", {}}, {"Delta", "éric", {{2, "A"}}}},
                    {{2, QStringLiteral("A") + kAssistedList + kAssistedList + "B"}}, 2, 0,
                    "Ombrix1|K0|1\n  A|K1|1\n    DELTA Éric|K1-1|2\n  |K2|1\n    GAMMA|K2-1|2\n  B|K3|1\n"},
        // Two records whose names differ only in case are two persons: two leaves.
        DefaultCase{"OtherCaseIsNotTheValueAndNamesSorted",
                    {{"zeta", "ann", {{2, "a"}}}, {"Beta", "x", {{2, "A"}}}, {"BETA", "X", {{2, "A"}}}, {"alpha", "y", {{2, "A"}}}},
                    {{2, "A"}}, 2, 0,
                    "Ombrix1|K0|1\n  A|K1|1\n    ALPHA Y|K1-1|2\n    BETA X|K1-2|2\n    BETA X|K1-3|2\n"},
        // Two pupils of one name in two classes who both take Latin (a class list appended to the
        // board): two leaves under Latin; a person whose cell names Latin twice is one leaf.
        DefaultCase{"TwoPupilsOfOneNameAreTwoLeaves",
                    {{"Martin", "Léa", {{2, "Latin"}, {3, "6e B"}}},
                     {"Petit", "Luc", {{2, QStringLiteral("Latin") + kValues + QStringLiteral("Latin")}}},
                     {"Martin", "Léa", {{2, "Latin"}, {3, "5e A"}}}},
                    {{2, "Latin"}}, 2, 0,
                    "Ombrix1|K0|1\n  Latin|K1|1\n    MARTIN Léa|K1-1|2\n    MARTIN Léa|K1-2|2\n    PETIT Luc|K1-3|2\n"},
        DefaultCase{"ColumnSixReadsCol7",
                    {{"Alpha", "a", {{6, "Paris"}, {7, "Lyon"}}}},
                    {{6, QStringLiteral("Lyon") + kAssistedList + "Paris"}}, 6, 2,
                    "Ombrix1|K0|1\n  Lyon|K1|1\n    ALPHA A|K1-1|2\n  Paris|K2|1\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoardTitle, IsTheFileNameWithoutItsExtension)
{
    // The extension's letters are sought from the start of the name, counting from 1, and the
    // title stops two characters before them: in "Ombrix1.obz" they stand at 9, which leaves 7
    // characters. Spaces around the name are dropped.
    const std::pair<const char *, const char *> cases[] = {
        {"/data/Ombrix1.obz", "Ombrix1"},
        {"/data/  Equipe 2026.xml  ", "Equipe 2026"},
        {"/data/obz.obz", "obz.obz"},  // the extension first stands at position 1: the whole name
        {"/data/xobz.obz", ""},         // ... at position 2: nothing is left
        {"/data/sans_extension", "sans_extension"},
        {"/data/nom.longue", "nom.longue"},
    };
    for (auto [path, title] : cases)
        EXPECT_EQ(boardTitle(path), QString::fromUtf8(title)) << path;
}

TEST(Consistency, ComparesTheLongerListWithTheOther)
{
    // Builds the smallest chart the check needs: one root whose children carry a Caption and
    // nothing else. The caller owns the document the returned element belongs to.
    const auto chartWith = [](QDomDocument &doc, const QStringList &groups) {
        QDomElement chart = doc.createElement("ORGANIGRAMME_2");
        doc.appendChild(chart);
        QDomElement root = doc.createElement("NODE");
        chart.appendChild(root);
        for (const QString &g : groups) {
            QDomElement n = doc.createElement("NODE");
            n.setAttribute("Caption", g);
            root.appendChild(n);
        }
        return chart;
    };
    const QString S(kAssistedList);
    // With two groups "Direction" and one value, the groups are the longer list and each is found
    // among the values: consistent. With "A" against "A" plus a separator, the values are longer,
    // and the empty one has no group: not consistent. Case is ignored, as "accueil" matches
    // "Accueil".
    struct Case {
        QStringList groups;
        QString values;
        bool consistent;
    } cases[] = {
        {{}, "", true},
        {{"Direction", "accueil"}, "direction" + S + "Accueil", true},
        {{"Direction"}, "Direction" + S + "Accueil", false},          // a value without its group
        {{"Direction", "Accueil", "Autre"}, "Direction" + S + "Accueil", false},
        {{"Direction", "Direction"}, "Direction", true},               // more groups, each is a value
        {{"A"}, "A" + S, false},                                       // the empty value has no group
    };
    for (const Case &c : cases) {
        // A document holds a single root element, so each case builds its chart in a new one.
        QDomDocument doc;
        EXPECT_EQ(chartIsConsistent(chartWith(doc, c.groups), c.values), c.consistent) << c.groups.join(',').toStdString();
    }
}

TEST_F(TreeDocument, BrokenChartsLoadWithoutLosingNodes)
{
    makeExample();
    QDomDocument &doc = b.DocXML();
    // The nodes lie flat here, so only ParentKey can give the nesting.
    QByteArray xml = "<ORGANIGRAMME_2>"
                     "<NODE/>"                                                          // no attributes
                     "<NODE Caption=\"Orphelin\" Key=\"K5\" Tag=\"2\" ParentKey=\"K404\"/>" // parent unknown
                     "<NODE Caption=\"A\" Key=\"K5\" Tag=\"1\" ParentKey=\"\"/>"          // key already used
                     "<NODE Caption=\"B\" Key=\"K6\" Tag=\"x\" ParentKey=\"K5\"/>"
                     "</ORGANIGRAMME_2>";
    QDomDocument part;
    ASSERT_TRUE(part.setContent(xml));
    // The parsed element belongs to another document, so it is imported first; true copies its
    // nodes along with it.
    doc.documentElement().appendChild(doc.importNode(part.documentElement(), true));
    ASSERT_TRUE(b.saveFile());
    const LoadedChart c = loadChart(b, 2);
    EXPECT_TRUE(c.stored);
    // A missing or unreadable Tag gives picture 1. The orphan becomes a root. A loses the key K5
    // that Orphelin took first, but stays as a root, and B, whose parent is K5, goes under
    // Orphelin.
    EXPECT_EQ(outline(c.tree), "||1\nOrphelin|K5|2\n  B|K6|1\nA||1\n");
    EXPECT_FALSE(c.consistent);
    // Saved again, every node is still there and the file reads back.
    ASSERT_TRUE(saveChart(b, 2, c.tree));
    Board reread;
    ASSERT_TRUE(reread.loadFile(b.Fichier_Courant()));
    EXPECT_EQ(xmlCount(reread.DocXML(), "NODE"), 4);
    // The rest of the board goes through the save untouched by the damaged chart.
    EXPECT_EQ(xmlCount(reread.DocXML(), "UTILISATEUR"), 2);
}

TEST_F(TreeDocument, SaveRefusesADocumentWithoutDonnees)
{
    b.DocXML().setContent(QByteArray("<AUTRE/>"));
    // A path where no file exists yet, so the last check can tell that the refusal came before
    // anything was written.
    b.setFichier_Courant(dir.filePath("x.obz"));
    QString why;
    EXPECT_FALSE(saveChart(b, 2, OrgTree{}, {}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.obz")));
}

TEST_F(TreeDocument, ColumnsOfTheChartSkipThePhotoPath)
{
    makeBoard({}, {}, 2);
    QStringList got;
    for (const ChartColumn &c : chartColumns(b.DocXML()))
        got << QString::number(c.k) + "=" + c.title;
    // The numbers keep their gap: 4 is left out and the columns after it are not renumbered.
    EXPECT_EQ(got.join(','), "2=Titre 2,3=Titre 3,5=Titre 5,6=Titre 6");
}

TEST(NodeKeys, ADrawnKeyThatIsTakenIsDrawnAgain)
{
    // K7 is refused twice and K12 accepted, so three draws are used up, which is the count checked
    // through i.
    int draws[] = {7, 7, 12};
    int i = 0;
    const QString key = newNodeKey([](const QString &k) { return k == "K7"; }, [&] { return draws[i++]; });
    EXPECT_EQ(key, "K12");
    EXPECT_EQ(i, 3);
    const QString random = newNodeKey([](const QString &) { return false; });
    // toInt gives 0 for text that is not a number, so the lower bound of 1 also rejects a
    // malformed key.
    const int n = random.mid(1).toInt();
    EXPECT_TRUE(random.startsWith('K') && n >= 1 && n <= 10000000) << random.toStdString();
}

TEST(AttributeOrder, NodeAttributesAreWrittenInTheBoardOrder)
{
    QDomDocument doc;
    QDomElement root = doc.createElement("DONNEES");
    doc.appendChild(root);
    QDomElement n = doc.createElement("NODE");
    // Set out of order on purpose: QDom keeps attributes in a hash, so the order in the file has
    // to come from serialize. An attribute outside the known five, Extra, is written after them.
    n.setAttribute("Level", "0");
    n.setAttribute("Extra", "e");
    n.setAttribute("ParentKey", "");
    n.setAttribute("Tag", "1");
    n.setAttribute("Key", "K0");
    n.setAttribute("Caption", "a&b");
    root.appendChild(n);
    EXPECT_EQ(XmlDocument::serialize(doc),
              "<DONNEES><NODE Caption=\"a&amp;b\" Key=\"K0\" Tag=\"1\" ParentKey=\"\" Level=\"0\" Extra=\"e\"/></DONNEES>");
}
