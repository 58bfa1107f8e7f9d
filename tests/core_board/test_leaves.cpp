// Settings lookups by tag name and position, leaf reading and writing, colour texts.
#include <gtest/gtest.h>

#include "core/board/BoardDocument.h"

using namespace ombrix;

namespace {

// The parser's result is not checked, so a malformed literal shows up only as failures in the
// tests that use the document.
QDomDocument parse(const char *xml)
{
    QDomDocument doc;
    XmlDocument::parse(doc, QByteArray(xml), QStringLiteral("test"));
    return doc;
}

// Repeated elements under different parents, and a same-named element nested deeper.
const char *kDoc = "<DONNEES><PARAMETRES>"
                   "<PRINTMarges><PRINTMarge PRINTMargeValue=\"20\"/><PRINTMarge PRINTMargeValue=\"21\"/></PRINTMarges>"
                   "<Autre><PRINTMarge PRINTMargeValue=\"22\"/></Autre>"
                   "<PRINTFont PRINTFontName=\"Tahoma\"><PRINTFontSize>10</PRINTFontSize></PRINTFont>"
                   "<Titre>Un <b>deux</b> trois</Titre>"
                   "</PARAMETRES><PRINTMarge PRINTMargeValue=\"23\"/></DONNEES>";

} // namespace

// The values rise in document order across three different parents, so position i must read 20 +
// i: 0 and 1 lie in PRINTMarges, 2 in Autre, and 3 after PARAMETRES.
TEST(Leaves, PositionCountsElementsOfThatNameInDocumentOrder)
{
    const QDomDocument doc = parse(kDoc);
    // The enclosing PRINTMarges is not counted, although its name begins the same way.
    EXPECT_EQ(xmlCount(doc, QStringLiteral("PRINTMarge")), 4);
    const char *expected[] = {"20", "21", "22", "23"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), i),
                  QLatin1String(expected[i]));
    EXPECT_TRUE(xmlExists(doc, QStringLiteral("PRINTMarge"), 3));
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("PRINTMarge"), 4));
    // A negative position matches nothing; it neither falls back to the first element nor counts
    // from the end.
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("PRINTMarge"), -1));
    // Tag names are compared exactly.
    EXPECT_FALSE(xmlExists(doc, QStringLiteral("printmarge")));
    // First match wherever it stands; text of the element and its descendants.
    EXPECT_EQ(readXml(doc, QStringLiteral("PRINTFontSize")), QStringLiteral("10"));
    // The text is joined from three pieces, "Un ", "deux" inside the nested element, and " trois",
    // with their spaces kept.
    EXPECT_EQ(readXml(doc, QStringLiteral("Titre")), QStringLiteral("Un deux trois"));
    // An absent element reads the same as an empty one, so a caller that must tell them apart
    // needs xmlExists.
    EXPECT_EQ(readXml(doc, QStringLiteral("Absent")), QString());
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("PRINTFont"), QStringLiteral("Absent")), QString());
}

TEST(Leaves, WritersChangeOnlyTheAddressedLeaf)
{
    QDomDocument doc = parse(kDoc);
    // Position 2 is the element under Autre, which held 22. Reading position 1 afterwards shows
    // that its neighbour still has 21.
    EXPECT_TRUE(writeXmlAttribute(doc, QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"),
                                    QStringLiteral("7"), 2));
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), 1),
              QStringLiteral("21"));
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), 2),
              QStringLiteral("7"));

    // Setting a text replaces every child; an empty text leaves no child at all.
    EXPECT_TRUE(writeXml(doc, QStringLiteral("Titre"), QStringLiteral("Nouveau")));
    // The element began with three children: a text, a nested element and another text.
    EXPECT_EQ(xmlElement(doc, QStringLiteral("Titre")).childNodes().count(), 1);
    EXPECT_EQ(readXml(doc, QStringLiteral("Titre")), QStringLiteral("Nouveau"));
    EXPECT_TRUE(writeXml(doc, QStringLiteral("Titre"), QString()));
    EXPECT_FALSE(xmlElement(doc, QStringLiteral("Titre")).hasChildNodes());
    EXPECT_EQ(XmlDocument::serialize(doc).count("<Titre/>"), 1);

    // Missing elements: nothing is written and nothing is created.
    const QByteArray before = XmlDocument::serialize(doc);
    // Writers report a missing target by returning false. Position 9 fails in the same way, as
    // only four such elements exist.
    EXPECT_FALSE(writeXml(doc, QStringLiteral("Absent"), QStringLiteral("x")));
    EXPECT_FALSE(writeXml(doc, QStringLiteral("PRINTMarge"), QStringLiteral("x"), 9));
    EXPECT_FALSE(writeXmlAttribute(doc, QStringLiteral("Absent"), QStringLiteral("a"), QStringLiteral("x")));
    // Comparing the whole serialized document also catches an element created by mistake anywhere
    // in it.
    EXPECT_EQ(XmlDocument::serialize(doc), before);

    // Appending to a missing parent makes nothing.
    EXPECT_TRUE(appendElement(QDomElement(), QStringLiteral("X"), QStringLiteral("y")).isNull());
}

TEST(Leaves, NullDocumentReadsEmpty)
{
    // A default-constructed QDomDocument is null; lookups on it must behave as if nothing were
    // found.
    QDomDocument none;
    EXPECT_EQ(xmlCount(none, QStringLiteral("COL")), 0);
    EXPECT_EQ(readXml(none, QStringLiteral("COL")), QString());
    EXPECT_FALSE(writeXml(none, QStringLiteral("COL"), QStringLiteral("x")));
}

// Hexadecimal texts take &H in either case, with an optional closing &; decimal ones may have
// spaces around them. A negative decimal wraps to 32 bits: -2147483643 + 4294967296 = 2147483653,
// which is 0x80000005. Nine hexadecimal digits or 99999999999 do not fit in 32 bits and are
// refused.
TEST(Leaves, ColourTexts)
{
    struct Case {
        const char *text;
        bool ok;
        quint32 value;
    } cases[] = {
        {"&H000000FF&", true, 0xFF},        {"&HFF", true, 0xFF},
        {"&H0", true, 0},                   {"&HC000&", true, 0xC000},
        {"&HFF0000", true, 0xFF0000},       {"&HC0C0C0", true, 0xC0C0C0},
        {"&h00ffffff&", true, 0xFFFFFF},    {"&H80000005&", true, 0x80000005u},
        {"255", true, 255},                 {" 16711680 ", true, 0xFF0000},
        {"-2147483643", true, 0x80000005u}, {"0", true, 0},
        {"", false, 0x123},                 {"abc", false, 0x123},
        {"&H", false, 0x123},               {"&H&", false, 0x123},
        {"&HGG", false, 0x123},             {"&H123456789", false, 0x123},
        {"12.5", false, 0x123},             {"99999999999", false, 0x123},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected result, so a call that never sets the flag fails
        // the check.
        bool ok = !c.ok;
        // Refused texts must give back the fallback 0x123, which is why their rows hold that
        // number.
        EXPECT_EQ(colourOfText(QLatin1String(c.text), 0x123, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // Red is the lowest byte and blue the third: 0x0000C000 has 0xC0 in the middle byte, so it is
    // pure green, while 0xFF0000 is blue and not red.
    const quint32 green = colourOfText(QStringLiteral("&H0000C000&"));
    EXPECT_EQ(redOf(green), 0);
    EXPECT_EQ(greenOf(green), 0xC0);
    EXPECT_EQ(blueOf(colourOfText(QStringLiteral("&HFF0000"))), 0xFF);
    // Writing uses decimal, so a colour read as &HFF goes back as 255: the value is kept but its
    // spelling is not.
    EXPECT_EQ(colourText(colourOfText(QStringLiteral("&HFF"))), QStringLiteral("255"));
}

TEST(Leaves, BoardReadsColoursOfANewBoard)
{
    Board b;
    NewBoardInputs in;
    in.today = QDate(2026, 1, 1);
    // DocXML() gives access to the board's own document, so a new one can be put in place without
    // any file.
    b.DocXML() = buildBoardDocument(in);
    EXPECT_EQ(b.readColour(QStringLiteral("PDFColorTitleTri1")), 0xC000u);
    EXPECT_EQ(b.readColour(QStringLiteral("HTMLBackGround_Color")), 0xFFFFFFu);
    // The last argument is returned when the element is absent.
    EXPECT_EQ(b.readColour(QStringLiteral("Absent"), 7), 7u);
}
