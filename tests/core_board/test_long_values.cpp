// Documents holding values of many kilobytes (a text pasted into a cell, and the person key that
// repeats it) read as Qt's parser reads them: the same nodes and values when the values are plain,
// refused with the same error at the same place when they are not.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTemporaryDir>

#include "BoardTestUtil.h"
#include "core/board/BoardDocument.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlLongValues.h"

using namespace ombrix;

namespace {

// A value of words with accents, longer than what is read beside the parser.
QByteArray longValue(const QByteArray &end = QByteArray())
{
    QByteArray v;
    while (v.size() < 3 * XmlDocument::detail::kLongValueBytes)
        v += "\xC3\xA9l\xC3\xA8ve classe ann\xC3\xA9" "e \xC3\xA9" "cole ";
    return v + end;
}

struct Case {
    const char *why;
    QByteArray bytes;
    int setAside; // values read beside the parser; -1: none, the document going to the parser whole
};

// The document as the program reads it against Qt's parser on the same bytes: both read it or both
// refuse it, at the same line and column.
void expectAsTheParser(const Case &c)
{
    QDomDocument ours;
    XmlDocument::ParseError error;
    const bool read = XmlDocument::parse(ours, c.bytes, QStringLiteral("test"), &error);
    QDomDocument theirs;
    int line = 0, column = 0;
    const bool parsed = theirs.setContent(c.bytes, nullptr, &line, &column);
    ASSERT_EQ(read, parsed) << c.why << ": " << error.reason.toStdString();
    if (!parsed) {
        EXPECT_EQ(error.line, line) << c.why;
        EXPECT_EQ(error.column, column) << c.why;
        return;
    }
    EXPECT_TRUE(XmlDocument::serialize(ours) == XmlDocument::serialize(theirs)) << c.why;
}

} // namespace

TEST(LongValues, PlainValuesAreReadAsTheParserReadsThem)
{
    const QByteArray v = longValue();
    const std::vector<Case> cases = {
        {"an element's text", "<r><a>" + v + "</a></r>", 1},
        {"an attribute value", "<r><a k=\"" + v + "\"/></r>", 1},
        {"an attribute in single quotes holding double ones", "<r><a k='\"" + v + "\"'>x</a></r>", 1},
        {"both, with a declaration and a byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r><u K=\"" + v + "*x\"><a>" + v + "</a></u></r>", 2},
        {"the five entities and character references",
         "<r><a k=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;" + v + "\">&amp;&lt;&gt;&quot;&apos;&#233;&#x1F600;>" + v
             + "&#13;&#x9;</a></r>",
         2},
        {"tabs and line feeds: spaces in an attribute, kept in a text; their references kept in both",
         "<r><a k=\"\t\n&#9;&#10;&#13;" + v + "\">\t\n" + v + "\n</a></r>", 2},
        {"a value starting with U+FEFF", "<r><a k=\"\xEF\xBB\xBF" + v + "\">\xEF\xBB\xBF" + v + "</a></r>", 2},
        {"characters beyond the first plane", "<r><a>\xF0\x9F\x98\x80" + v + "\xF0\x9F\x98\x80</a></r>", 1},
        {"values beside comments, CDATA and instructions that hold quotes and >",
         "<r><!-- \" ' > --><?pi \" > ?><a><![CDATA[ \" > ]]>" + v + "<b k='" + v + "'/>" + v + "</a></r>", 3},
        {"a text and a CDATA section holding a marker's form",
         "<r><a>ombrix-long-value-0-</a><b><![CDATA[ombrix-long-value-1-]]></b><c k=\"" + v + "\">" + v + "</c></r>", 2},
        {"a long text of spaces between elements", "<r><a>x</a>" + QByteArray(20000, ' ') + "<b>y</b></r>", -1},
        {"a carriage return, which the parser makes a line feed", "<r><a>" + v + "\r\n" + v + "</a></r>", -1},
        {"a one-byte encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a>\xE9" + v + "</a></r>", -1},
        {"a document type and its entity",
         "<!DOCTYPE r [<!ENTITY e \"E\">]><r><a>&e;" + v + "</a></r>", -1},
    };
    for (const Case &c : cases) {
        expectAsTheParser(c);
        const XmlDocument::detail::LongValues aside = XmlDocument::detail::setLongValuesAside(c.bytes);
        EXPECT_EQ(aside.values.size(), std::max(c.setAside, 0)) << c.why;
    }

    // A value read aside is the very text: the node holds it whole.
    QDomDocument doc;
    ASSERT_TRUE(XmlDocument::parse(doc, "<r><a k=\"" + v + "\">" + v + "</a></r>", QStringLiteral("test")));
    const QDomElement a = doc.documentElement().firstChildElement(QStringLiteral("a"));
    EXPECT_TRUE(a.attribute(QStringLiteral("k")) == QString::fromUtf8(v));
    EXPECT_TRUE(a.text() == QString::fromUtf8(v));
    EXPECT_EQ(a.childNodes().count(), 1);
}

TEST(LongValues, ValuesTheParserRefusesAreRefusedWhereItSaysSo)
{
    const QByteArray v = longValue();
    const QByteArray lines = v + "\n" + v + "\n";
    const std::vector<Case> cases = {
        {"a broken tag after long values over lines", "<r><a k=\"" + lines + "\">" + lines + "</a><b></r>", -1},
        {"]]> in a text", "<r><a>" + v + "]]>" + v + "</a></r>", -1},
        {"< in an attribute", "<r><a k=\"" + v + "<" + v + "\"/></r>", -1},
        {"a byte that is no UTF-8", "<r><a>" + v + "\xFF" + v + "</a></r>", -1},
        {"a sequence cut short", "<r><a>" + v + "\xC3</a></r>", -1},
        {"an overlong sequence", "<r><a>" + v + "\xC0\x80" + v + "</a></r>", -1},
        {"an encoded surrogate", "<r><a k=\"" + v + "\xED\xA0\x80\"/></r>", -1},
        {"a code point beyond U+10FFFF", "<r><a>" + v + "\xF4\x90\x80\x80</a></r>", -1},
        {"a reference beyond U+10FFFF", "<r><a>" + v + "&#x110000;</a></r>", -1},
        {"a control character", "<r><a>" + v + "\x01" + v + "</a></r>", -1},
        {"U+FFFE", "<r><a>" + v + "\xEF\xBF\xBE</a></r>", -1},
        {"a reference to character 0", "<r><a>" + v + "&#0;</a></r>", -1},
        {"an undeclared entity", "<r><a>" + v + "&nbsp;</a></r>", -1},
        {"an ampersand alone", "<r><a k=\"" + v + " & " + v + "\"/></r>", -1},
        {"a long text before the root", v + "<r/>", -1},
        {"a long text after the root", "<r/>" + v, -1},
        {"a value left open", "<r><a k=\"" + v, -1},
    };
    for (const Case &c : cases)
        expectAsTheParser(c);
}

TEST(LongValues, ALongTextOfNoBreakSpacesKeepsItsText)
{
    // The parser leaves it out; the document's repair puts it back, as for a short one.
    QByteArray spaces;
    for (int i = 0; i < 10000; ++i)
        spaces += "\xC2\xA0";
    QDomDocument doc;
    ASSERT_TRUE(XmlDocument::parse(doc, "<r><a>" + spaces + "</a><b>" + longValue() + "</b></r>", QStringLiteral("test")));
    EXPECT_TRUE(doc.documentElement().firstChildElement(QStringLiteral("a")).text() == QString::fromUtf8(spaces));
    EXPECT_TRUE(doc.documentElement().firstChildElement(QStringLiteral("b")).text() == QString::fromUtf8(longValue()));
}

namespace {

// Each person's values as the document holds them: her attributes, then each field's name,
// attributes and text.
QStringList personValues(const QDomDocument &doc)
{
    QStringList out;
    for (QDomElement u = doc.documentElement().firstChildElement(QStringLiteral("UTILISATEUR")); !u.isNull();
         u = u.nextSiblingElement(QStringLiteral("UTILISATEUR"))) {
        const auto attributes = [&out](const QDomElement &e) {
            const QDomNamedNodeMap map = e.attributes();
            QStringList pairs;
            for (int i = 0; i < map.count(); ++i)
                pairs << map.item(i).nodeName() + u'=' + map.item(i).nodeValue();
            pairs.sort();
            out << pairs;
        };
        attributes(u);
        for (QDomElement f = u.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
            out << f.tagName();
            attributes(f);
            out << f.text();
        }
    }
    return out;
}

} // namespace

// A stand-in's form spelled with a character reference, short, in one person's field; a long value
// in another's. The stand-in the reader puts for the long value must not be taken for it: each
// person keeps her own value, as read and after a save.
TEST(LongValues, AStandInSpelledInTheFileGivesNoValueToAnotherPerson)
{
    const QByteArray letters(9003, 'b');
    const QByteArray spelled = "&#111;mbrix-long-value-0-0-";
    const auto person = [](const QByteArray &key, const QByteArray &inside) {
        return "<UTILISATEUR NOM_COMPLET=\"" + key + "\">" + inside + "</UTILISATEUR>";
    };
    const QByteArray head = "<?xml version=\"1.0\"?><DONNEES>";
    const std::vector<Case> cases = {
        {"in an element's text",
         head + person("Alpha*A", "<Col2>" + spelled + "</Col2>") + person("Beta*B", "<Col2>" + letters + "</Col2>")
             + "</DONNEES>",
         1},
        {"in an attribute",
         head + person("Alpha*A", "<Col2 v=\"" + spelled + "\"/>") + person("Beta*B", "<Col2 v=\"" + letters + "\"/>")
             + "</DONNEES>",
         1},
        {"the long value first, the form in hexadecimal",
         head + person("Beta*B", "<Col2>" + letters + "</Col2>") + person("Alpha*A", "<Col2>&#x6F;mbrix-long-value-0-0-</Col2>")
             + "</DONNEES>",
         1},
        {"a person's key, beside the long key of the same element",
         head + "<UTILISATEUR NOM_COMPLET=\"" + letters + "\" CLE=\"" + spelled + "\"><Col2>x</Col2></UTILISATEUR>"
             + "</DONNEES>",
         1},
        {"the form split by a reference in the middle",
         head + person("Alpha*A", "<Col2>ombrix-long-value-&#48;-0-</Col2>") + person("Beta*B", "<Col2>" + letters + "</Col2>")
             + "</DONNEES>",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        expectAsTheParser(c);
        QDomDocument theirs;
        ASSERT_TRUE(theirs.setContent(c.bytes));
        const QStringList expected = personValues(theirs);
        ASSERT_TRUE(expected.join(u'\n').contains(QString::fromLatin1(letters)));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("visagerie.obz"));
        ASSERT_TRUE(boardtest::writeFile(path, c.bytes));
        Board board;
        ASSERT_TRUE(board.loadFile(path));
        EXPECT_EQ(personValues(board.DocXML()), expected);
        ASSERT_TRUE(board.saveFile());
        QDomDocument saved;
        ASSERT_TRUE(saved.setContent(boardtest::readFile(path)));
        EXPECT_EQ(personValues(saved), expected);
        Board again;
        ASSERT_TRUE(again.loadFile(path));
        EXPECT_EQ(personValues(again.DocXML()), expected);
    }
}

// The long texts of a board just read are escaped as it is read, each for its place: its first save
// writes what the writer writes for the document (a text holding quotes and line breaks written
// raw in an element and as references in an attribute), and a long text replaced since is written
// as it now stands.
TEST(LongValues, TheFirstSaveOfABoardReadWritesItsLongTextsEachForItsPlace)
{
    QString text;
    while (text.size() < (qsizetype(1) << 20) + 64) // a megabyte and more: escaped as the board is read
        text += QStringLiteral("« Élève » \"classe\" année\técole & <Lyon> ");
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("DONNEES"));
    doc.appendChild(root);
    QDomElement person = doc.createElement(QStringLiteral("UTILISATEUR"));
    person.setAttribute(QStringLiteral("NOM_COMPLET"), text);
    root.appendChild(person);
    QDomElement col = doc.createElement(QStringLiteral("Col0"));
    col.appendChild(doc.createTextNode(text));
    person.appendChild(col);
    QDomElement other = doc.createElement(QStringLiteral("Col1"));
    other.appendChild(doc.createTextNode(QStringLiteral("Marie")));
    person.appendChild(other);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("visagerie.obz"));
    ASSERT_TRUE(XmlDocument::save(doc, path));
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "the long text replaced after the read" : "the long text as read");
        Board board;
        ASSERT_TRUE(board.loadFile(path));
        QDomElement p = board.DocXML().documentElement().firstChildElement();
        p.firstChildElement(QStringLiteral("Col1")).firstChild().toText().setData(QStringLiteral("Lucie"));
        if (replaced) {
            p.setAttribute(QStringLiteral("NOM_COMPLET"), text + QStringLiteral("bis"));
            p.firstChildElement(QStringLiteral("Col0")).firstChild().toText().setData(QStringLiteral("x") + text);
        }
        const QByteArray expected = XmlDocument::serialize(board.DocXML());
        ASSERT_TRUE(board.saveFile());
        EXPECT_TRUE(boardtest::readFile(path) == expected);
        QDomDocument saved;
        ASSERT_TRUE(saved.setContent(boardtest::readFile(path)));
        const QDomElement s = saved.documentElement().firstChildElement();
        EXPECT_EQ(s.attribute(QStringLiteral("NOM_COMPLET")), replaced ? text + QStringLiteral("bis") : text);
        EXPECT_EQ(s.firstChildElement(QStringLiteral("Col0")).text(), replaced ? QStringLiteral("x") + text : text);
    }
}
