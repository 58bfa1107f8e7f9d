// The sort settings the print and PDF loaders read alike under their own element prefix: the break
// boxes with their defaults and the errors that stop a reading, and the level-1 rule.
#include "outputs/tabs/SortSettings.h"
#include "platform/desktop/VbError.h"

#include <QStringList>
#include <array>
#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;
using ombrix::VbError;

namespace {

struct Settings {
    std::array<int, 4> chkTri{9, 9, 9, 9};
    int chkIMAGES_View = 1;
};

// A document with the page-break element and three line-break elements of `prefix`; an empty
// value is stored as an empty attribute.
QDomDocument breaks(const QString &prefix, const QString &page, const QStringList &lines)
{
    QDomDocument doc;
    QDomElement root = doc.createElement("Board");
    doc.appendChild(root);
    QDomElement p = doc.createElement(prefix + "Tri_ChangePage");
    p.setAttribute(prefix + "TriValue_ChangePage", page);
    root.appendChild(p);
    for (const QString &v : lines) {
        QDomElement l = doc.createElement(prefix + "Tri_SautLigne");
        l.setAttribute(prefix + "TriValue_SautLigne", v);
        root.appendChild(l);
    }
    return doc;
}

int readAsNumber(const QString &text) { return text.toInt(); }

} // namespace

TEST(SortBreakBoxes, EachFamilyReadsItsOwnElementsAndEmptyValuesTakeTheirDefaults)
{
    for (const QString &prefix : {QStringLiteral("PRINT"), QStringLiteral("PDF")}) {
        SCOPED_TRACE(prefix.toStdString());
        Settings s;
        outputtabs::readBreakBoxes(breaks(prefix, "0", {"1", "", "2"}), prefix, s, readAsNumber);
        EXPECT_EQ(s.chkTri, (std::array<int, 4>{0, 1, 0, 2}));

        Settings empty;
        outputtabs::readBreakBoxes(breaks(prefix, "", {"", "", ""}), prefix, empty, readAsNumber);
        EXPECT_EQ(empty.chkTri, (std::array<int, 4>{1, 0, 0, 0})); // page break on, line breaks off
    }
}

TEST(SortBreakBoxes, AMissingElementOrAttributeStopsTheReading)
{
    Settings s;
    // The other family's elements are not read: no PDF element in a PRINT document.
    try {
        outputtabs::readBreakBoxes(breaks("PRINT", "1", {"0", "0", "0"}), "PDF", s, readAsNumber);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 91);
    }
    // Only two line-break elements: the third level's is missing.
    try {
        outputtabs::readBreakBoxes(breaks("PDF", "1", {"0", "0"}), "PDF", s, readAsNumber);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 91);
    }
    QDomDocument noAttribute = breaks("PDF", "1", {"0", "0", "0"});
    noAttribute.elementsByTagName("PDFTri_ChangePage").item(0).toElement().removeAttribute("PDFTriValue_ChangePage");
    try {
        outputtabs::readBreakBoxes(noAttribute, "PDF", s, readAsNumber);
        FAIL() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(SortLevelOne, TheNameOrFirstNameTurnsPageBreakAndCategoryImagesOff)
{
    struct Case {
        int position, pageBreak, images;
    };
    for (const Case c : {Case{0, 1, 1}, Case{1, 0, 0}, Case{2, 0, 0}, Case{3, 1, 1}, Case{7, 1, 1}}) {
        SCOPED_TRACE(c.position);
        Settings s;
        outputtabs::levelOneChosen(s, c.position);
        EXPECT_EQ(s.chkTri[0], c.pageBreak);
        EXPECT_EQ(s.chkIMAGES_View, c.images);
        EXPECT_EQ(s.chkTri[1], 9); // the other levels untouched
    }
}
