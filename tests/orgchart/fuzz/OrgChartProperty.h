#pragma once
// The property of the org chart element of a board, whatever the board holds: reading the NODE
// elements of each chart never crashes; the tree read, written back as a chart and read again, is
// the same tree; the checks and the drawing that the editor and the viewer run on it end.
#include <QDomDocument>
#include <QImage>

#include "platform/xml/XmlDocument.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/OrgChartDrawing.h"

namespace orgtest {

inline bool sameNodes(const std::vector<ombrix::orgchart::OrgNode> &a, const std::vector<ombrix::orgchart::OrgNode> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].key != b[i].key || a[i].picture != b[i].picture
            || !sameNodes(a[i].children, b[i].children))
            return false;
    return true;
}

// Returns false when the property is broken for a board holding `bytes`.
inline bool orgChartProperty(const QByteArray &bytes)
{
    using namespace ombrix::orgchart;
    QDomDocument doc;
    if (!ombrix::XmlDocument::parse(doc, bytes, QStringLiteral("fuzz")))
        return true;
    (void)chartColumns(doc);
    for (int k : {2, 3, 5}) {
        const QDomElement chart = chartElement(doc, k);
        (void)chartSize(doc, k);
        if (chart.isNull())
            continue;
        (void)chartIsConsistent(chart, columnValueList(doc, k));
        (void)countGroups(chart);
        const OrgTree tree = readChart(chart);
        const QDomElement built = buildChartElement(doc, k, tree);
        if (!sameNodes(readChart(built).roots, tree.roots))
            return false;
        tree.forEach([&](const OrgNode &node, const OrgNode *) { (void)personOfNodeText(doc, node.text); });
        if (k == 2 && tree.nodeCount() <= 64) {
            DrawInputs in;
            in.doc = &doc;
            in.k = k;
            in.size = chartSize(doc, k);
            in.personBoxPixels = 32;
            if (renderChart(QSize(120, 90), in).isNull())
                return false;
        }
    }
    return true;
}

} // namespace orgtest
