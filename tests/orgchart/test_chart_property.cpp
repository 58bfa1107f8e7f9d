// The org chart property of the fuzzing target on its seeds and on the board seeds, whole, cut
// short and with damaged bytes.
#include <gtest/gtest.h>

#include "../support/FuzzSupport.h"
#include "fuzz/OrgChartProperty.h"

TEST(ChartProperty, HoldsOnTheSeedsWholeCutAndDamaged)
{
    const QList<fuzzsupport::SeedFile> seeds = fuzzsupport::seedFiles({ORG_FUZZ_CORPUS, BOARD_FUZZ_CORPUS});
    for (const fuzzsupport::SeedFile &seed : seeds) {
        const std::string name = seed.name.toStdString();
        const QByteArray &bytes = seed.bytes;
        EXPECT_TRUE(orgtest::orgChartProperty(bytes)) << name;
        for (qsizetype at = 1; at < bytes.size(); at += 97)
            EXPECT_TRUE(orgtest::orgChartProperty(bytes.left(at))) << name << " cut at " << at;
        for (const char *from : {"K1\"", "K0\"", "Tag=\"1\""}) {
            QByteArray changed = bytes;
            changed.replace(from, "K2\"");
            EXPECT_TRUE(orgtest::orgChartProperty(changed)) << name << " with " << from << " changed";
        }
    }
    EXPECT_GE(seeds.size(), 3);
}

TEST(ChartProperty, AChainOfParentsOfAnyLengthIsReadAndSavedReadably)
{
    // Each node names the one before as its parent: read as a tree no deeper than the limit (the
    // deeper nodes stand at the top level), with every node kept, and saved as a board that reads.
    using namespace ombrix::orgchart;
    const int n = 20000;
    QByteArray bytes = "<DONNEES><ORGANIGRAMME_2>";
    for (int i = 0; i < n; ++i)
        bytes += "<NODE Caption=\"N" + QByteArray::number(i) + "\" Key=\"K" + QByteArray::number(i) + "\" Tag=\"1\" ParentKey=\"K"
                 + QByteArray::number(i - 1) + "\" Level=\"0\"/>";
    bytes += "</ORGANIGRAMME_2></DONNEES>";
    QDomDocument doc;
    ASSERT_TRUE(ombrix::XmlDocument::parse(doc, bytes, QStringLiteral("chaine")));
    const OrgTree tree = readChart(chartElement(doc, 2));
    EXPECT_EQ(tree.nodeCount(), n);
    int deepest = 0;
    std::function<void(const OrgNode &, int)> walk = [&](const OrgNode &node, int depth) {
        deepest = std::max(deepest, depth);
        for (const OrgNode &c : node.children)
            walk(c, depth + 1);
    };
    for (const OrgNode &r : tree.roots)
        walk(r, 0);
    EXPECT_EQ(deepest, kMaxChartDepth);
    EXPECT_EQ(tree.roots.size(), size_t((n + kMaxChartDepth) / (kMaxChartDepth + 1)));

    QDomDocument saved;
    saved.appendChild(saved.createElement(QStringLiteral("DONNEES")));
    saved.documentElement().appendChild(buildChartElement(saved, 2, tree));
    QDomDocument again;
    ASSERT_TRUE(ombrix::XmlDocument::parse(again, ombrix::XmlDocument::serialize(saved), QStringLiteral("saved")));
    EXPECT_TRUE(orgtest::sameNodes(readChart(chartElement(again, 2)).roots, tree.roots));
}
