// Sort levels of an output read from the board document.
#include "SortTestBoard.h"

#include "sort/OutputSortSettings.h"
#include "sort/ValueOrderStore.h"

#include <gtest/gtest.h>

using namespace ombrix;
using namespace sorttest;

namespace {

void addLevels(QDomDocument &doc, const QString &family, const QStringList &values, const QStringList &orders)
{
    QDomElement tris = doc.createElement(family + "Tris");
    doc.documentElement().firstChildElement("PARAMETRES").appendChild(tris);
    for (int i = 0; i < values.size(); ++i) {
        QDomElement tri = doc.createElement(family + "Tri");
        tri.setAttribute(family + "TriValue", values[i]);
        QDomElement ordre = doc.createElement(family + "TriOrdre");
        ordre.appendChild(doc.createTextNode(orders[i]));
        tri.appendChild(ordre);
        tris.appendChild(tri);
    }
}

} // namespace

TEST(OutputSortSettings, LevelsDirectionsAndValueOrders)
{
    QDomDocument doc = boardDocument();
    addLevels(doc, "PDF", {"3", "4", "1", "-1"}, {"1", "0", "1", ""});
    addLevels(doc, "PRINT", {"99", "abc", "6", "0"}, {"0", "0", "0", "0"});
    DocumentValueOrderStore store(doc);

    const OutputSortSpec pdf = readOutputSort(doc, "PDF", store);
    EXPECT_EQ(pdf.levels[0].listIndex, 3);
    EXPECT_FALSE(pdf.levels[0].ascending);
    EXPECT_EQ(pdf.levels[0].valueOrder, QStringList({"D", "C", "B", "A"})); // stored order, reversed
    EXPECT_EQ(pdf.levels[1].valueOrder, QStringList({"Paris", "Lyon"}));    // assisted-input list
    EXPECT_EQ(pdf.levels[2].listIndex, 1);
    EXPECT_TRUE(pdf.levels[2].valueOrder.isEmpty());                       // no order for "Nom"
    EXPECT_EQ(pdf.levels[3].listIndex, 0);
    EXPECT_TRUE(pdf.levels[3].ascending); // an empty direction counts as ascending

    // entries beyond the list or unreadable give no column
    const OutputSortSpec print = readOutputSort(doc, "PRINT", store);
    EXPECT_EQ(print.levels[0].listIndex, 0);
    EXPECT_EQ(print.levels[1].listIndex, 0);
    EXPECT_EQ(print.levels[2].listIndex, 6);
    EXPECT_EQ(print.levels[2].gridColumn(), 6);

    // a family missing from the document reads as no sort
    const OutputSortSpec html = readOutputSort(doc, "HTML", store);
    EXPECT_EQ(html.levels[0].listIndex, 0);
}
