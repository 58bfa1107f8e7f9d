// Text made only of Unicode spaces (the no-break space chr(160) above all) survives loading, while
// text made only of XML white space between elements is still left out.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QStringList>

#include "platform/xml/XmlDocument.h"

namespace {

// Uses EXPECT and not ASSERT because GoogleTest's fatal assertions need a function returning void.
// After a failure the document is still returned and the test goes on.
QDomDocument load(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(ombrix::XmlDocument::parse(doc, bytes, QStringLiteral("test"))) << bytes.constData();
    return doc;
}

// The children of the root as "kind:value" items, so that order and kinds show.
QStringList children(const QDomDocument &doc, const char *tag = nullptr)
{
    // With a tag, the first element of that name is listed in place of the root. An unknown tag
    // gives a null node, and so an empty list.
    QDomNode parent = tag ? QDomNode(doc.elementsByTagName(QLatin1String(tag)).item(0)) : QDomNode(doc.documentElement());
    QStringList out;
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // CDATA has to be tested before text, since Qt's isText() is also true for a CDATA
        // section, which would otherwise be listed as "T:".
        if (n.isElement())
            out << QStringLiteral("E:") + n.nodeName() + QLatin1Char('=') + n.toElement().text();
        else if (n.isCDATASection())
            out << QStringLiteral("D:") + n.nodeValue();
        else if (n.isText())
            out << QStringLiteral("T:") + n.nodeValue();
        else if (n.isComment())
            out << QStringLiteral("C:") + n.nodeValue();
        else if (n.isProcessingInstruction())
            out << QStringLiteral("P:") + n.nodeName();
    }
    return out;
}

// In UTF-8 this character is the bytes C2 A0, and the em space below is E2 80 83, as spelled in
// the test documents.
const QString nbsp(QChar(0x00A0));
const QString em(QChar(0x2003));

} // namespace

// The character may come as raw UTF-8, as a decimal or hexadecimal reference, or as the single
// byte A0 under ISO-8859-1. One Unicode space is enough to keep the whole text, including the
// plain space and tab around it.
TEST(LoadSpaces, LeavesHoldingOnlyUnicodeSpacesKeepTheirText)
{
    struct Case {
        QByteArray xml;
        QString value; // text of <b>
    } cases[] = {
        {"<a><b>\xC2\xA0</b></a>", nbsp},
        {"<a><b>&#160;</b></a>", nbsp},
        {"<a><b>&#xA0;&#xA0;</b></a>", nbsp + nbsp},
        {"<a><b> \xC2\xA0\t</b></a>", QStringLiteral(" ") + nbsp + QStringLiteral("\t")},
        {"<a><b>\xE2\x80\x83</b></a>", em},
        {"<?xml version=\"1.0\"?><a><x/><b>\xC2\xA0</b><x>\xE3\x80\x80</x></a>", nbsp},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>\xA0</b></a>", nbsp},
        // Plain white space is still dropped, as before.
        {"<a><b> </b></a>", QString()},
        {"<a><b>\r\n\t</b></a>", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml.constData());
        const QDomDocument doc = load(c.xml);
        const QDomElement b = doc.elementsByTagName(QStringLiteral("b")).item(0).toElement();
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(b.text(), c.value);
        // Dropped white space must leave no child at all, not an empty text node, which b.text()
        // could not tell apart.
        EXPECT_EQ(b.hasChildNodes(), !c.value.isEmpty());
    }
}

TEST(LoadSpaces, RestoredTextStandsInItsPlaceAmongOtherNodes)
{
    const QDomDocument doc = load("<?xml version=\"1.0\"?><!--avant--><a>\xC2\xA0<b>x</b> <c/>\xC2\xA0<!--n-->"
                                  "\xE2\x80\x83<?p d?>\xC2\xA0<![CDATA[ ]]>\xC2\xA0<e>\xC2\xA0</e>texte\n</a>");
    // The plain space between b and c has no entry, as it is dropped, whereas the one inside CDATA
    // stays as "D: ". The comment before the root is not a child of it and is not listed either.
    // Each restored text has to stand between the right neighbours, not at the end of its parent.
    const QStringList expected = {QStringLiteral("T:") + nbsp, QStringLiteral("E:b=x"), QStringLiteral("E:c="),
                                  QStringLiteral("T:") + nbsp, QStringLiteral("C:n"), QStringLiteral("T:") + em,
                                  QStringLiteral("P:p"), QStringLiteral("T:") + nbsp, QStringLiteral("D: "),
                                  QStringLiteral("T:") + nbsp, QStringLiteral("E:e=") + nbsp,
                                  QStringLiteral("T:texte\n")};
    EXPECT_EQ(children(doc), expected);
}

TEST(LoadSpaces, BoardWithNoBreakSpaceLeavesSavesBackTheSameBytes)
{
    const QByteArray bytes = "<?xml version=\"1.0\"?><DONNEES><PARAMETRES><CarSeparation>\xC2\xA0</CarSeparation>"
                             "<Equation_Conditions>\xC2\xA0\xC2\xA0</Equation_Conditions></PARAMETRES>"
                             "<UTILISATEUR NOM_COMPLET=\"A*B\"><Col1>A</Col1><Col6>\xC2\xA0</Col6></UTILISATEUR>"
                             "</DONNEES>";
    // Byte equality also requires the spaces to be written raw: a reference such as &#160; would
    // read back the same but fail here.
    EXPECT_EQ(ombrix::XmlDocument::serialize(load(bytes)), bytes);
}

TEST(LoadSpaces, DocumentsTheRepairCannotFollowAreLoadedAsTheParserReadThem)
{
    // A document type: the parser's own document is kept, nothing is added or lost.
    const QDomDocument doc = load("<!DOCTYPE a [<!ENTITY e \"x\">]><a><b>y</b><c>\xC2\xA0</c></a>");
    // Only b is checked, so this test sets no rule for the no-break space in c.
    EXPECT_EQ(doc.documentElement().firstChildElement(QStringLiteral("b")).text(), QStringLiteral("y"));
}
