// The board writer's bytes, checked against a plain reference writer (escape each text into a
// QString, convert the whole to UTF-8 at the end) on random documents full of characters that need
// escaping, characters that XML cannot carry, surrogate pairs and lone surrogates.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QRandomGenerator>

#include "platform/xml/XmlDocument.h"

namespace {

// Refuses surrogates, 0xFFFE, 0xFFFF and the control characters below 0x20 other than tab, line
// feed and carriage return; 0x7F and 0x80 pass. refEscape hands it one UTF-16 unit at a time, so
// the last range is not reached from there.
bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void refEscape(QString &out, const QString &text, bool attribute)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char32_t c = ch.unicode();
        // The pair test has to come before the surrogate test below, which would drop both halves.
        // The ++i takes the low half as well, so the loop does not meet it again as a lone one.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += text.at(++i);
            continue;
        }
        // A character that is refused leaves nothing in its place: 'a', 0x01, 'b' comes out as
        // "ab".
        if (ch.isSurrogate() || !xmlChar(c))
            continue;
        if (c == '&')
            out += QLatin1String("&amp;");
        else if (c == '<')
            out += QLatin1String("&lt;");
        else if (c == '>')
            out += QLatin1String("&gt;");
        else if (c == '"' && attribute)
            out += QLatin1String("&quot;");
        else if (c == '\r')
            out += QLatin1String("&#13;");
        else if (c == '\n' && attribute)
            out += QLatin1String("&#10;");
        else if (c == '\t' && attribute)
            out += QLatin1String("&#9;");
        else
            out += ch;
    }
}

void refWrite(QString &out, const QDomNode &node)
{
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        out += QLatin1Char('<') + e.tagName();
        const QDomNamedNodeMap attrs = e.attributes();
        // Attributes keep the order of the DOM's map, so the bytes agree only if the board writer
        // walks them in that same order. Names are written as they are; only values are escaped.
        for (int i = 0; i < attrs.count(); ++i) {
            out += QLatin1Char(' ') + attrs.item(i).toAttr().name() + QLatin1String("=\"");
            refEscape(out, attrs.item(i).toAttr().value(), true);
            out += QLatin1Char('"');
        }
        // The test is on child nodes, not on content: an element holding one empty text node is
        // written with an opening and a closing tag, not as "/>".
        if (!e.hasChildNodes()) {
            out += QLatin1String("/>");
            return;
        }
        out += QLatin1Char('>');
        for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
            refWrite(out, c);
        out += QLatin1String("</") + e.tagName() + QLatin1Char('>');
    } else if (node.isCDATASection()) {
        // This branch stands before the text one because isText() is also true for a CDATA
        // section, whose data must not be escaped. An inner "]]>" is split over two sections, so
        // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
        QString data = node.nodeValue();
        data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        out += QLatin1String("<![CDATA[") + data + QLatin1String("]]>");
    } else if (node.isText()) {
        refEscape(out, node.nodeValue(), false);
    } else if (node.isComment()) {
        out += QLatin1String("<!--") + node.nodeValue() + QLatin1String("-->");
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        if (pi.target() == QLatin1String("xml")) {
            out += QLatin1String("<?xml version=\"1.0\"?>");
            return;
        }
        out += QLatin1String("<?") + pi.target();
        if (!pi.data().isEmpty())
            out += QLatin1Char(' ') + pi.data();
        out += QLatin1String("?>");
    }
}

QByteArray reference(const QDomDocument &doc)
{
    // Converting only at the end lets the two halves of a pair, appended one by one in refEscape,
    // become a single four-byte sequence.
    QString out;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        refWrite(out, n);
    return out.toUtf8();
}

class RandomText {
public:
    explicit RandomText(quint32 seed) : m_rng(seed) {}
    int below(int n) { return int(m_rng.bounded(quint32(n))); }
    // maxLength bounds the number of draws, not the length: one draw may add a pair (two units) or
    // "]]>" (three), so text(12) can reach 36 units. Zero draws give an empty text.
    QString text(int maxLength)
    {
        static const char16_t units[] = {u'a', u'Z', u'0', u' ', u'&', u'<', u'>', u'"', u'\'', u'\r', u'\n', u'\t',
                                         0x01, 0x1F, 0x7F, 0x80, 0xE9, 0x178, 0x7FF, 0x800, 0x20AC, 0xD7FF, 0xE000,
                                         0xFFFD, 0xFFFE, 0xFFFF, 0xD83D, 0xDE00, u']', u'-', u'?'};
        QString s;
        const int n = below(maxLength + 1);
        for (int i = 0; i < n; ++i) {
            if (below(8) == 0) {
                s += QChar(char16_t(0xD83D));
                s += QChar(char16_t(0xDE00 + below(0x40)));
            } else if (below(10) == 0) {
                s += QLatin1String("]]>");
            } else {
                s += QChar(units[below(int(std::size(units)))]);
            }
        }
        return s;
    }
    // Plain names most of the time, odd ones now and then (the DOM does not check names).
    QString name()
    {
        static const char *names[] = {"DONNEES", "PARAMETRES", "UTILISATEUR", "Col1", "NOM_COMPLET", "Étage"};
        return below(6) ? QString::fromUtf8(names[below(6)]) : QStringLiteral("n") + text(4);
    }

private:
    QRandomGenerator m_rng;
};

// parent is passed by value, but a QDomElement is a handle on a shared node, so what is appended
// here lands in the document. Beyond depth 3 the draw stops at 4 and never reaches the element
// case, which ends the recursion.
void fill(QDomDocument &doc, QDomElement parent, RandomText &r, int depth)
{
    const int children = r.below(6);
    for (int i = 0; i < children; ++i) {
        switch (r.below(depth > 3 ? 5 : 7)) {
        case 0:
        case 1: parent.appendChild(doc.createTextNode(r.text(12))); break;
        case 2: parent.appendChild(doc.createCDATASection(r.text(10))); break;
        case 3: parent.appendChild(doc.createComment(r.text(8))); break;
        case 4: parent.appendChild(doc.createProcessingInstruction(r.name(), r.below(2) ? r.text(6) : QString())); break;
        default: {
            QDomElement e = doc.createElement(r.name());
            // The number differs for each attribute of an element, so whatever suffix is drawn, no
            // attribute overwrites another.
            for (int a = r.below(4); a > 0; --a)
                e.setAttribute(QStringLiteral("a%1").arg(a) + (r.below(4) ? QString() : r.text(2)), r.text(10));
            parent.appendChild(e);
            fill(doc, e, r, depth + 1);
        }
        }
    }
}

} // namespace

TEST(Serializer, WritesTheSameBytesAsTheReferenceWriterOnRandomDocuments)
{
    // One generator with a fixed seed serves all the rounds, so a failing round can be reached
    // again only by running those before it.
    RandomText r(77);
    for (int round = 0; round < 300; ++round) {
        QDomDocument doc;
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
        if (r.below(3) == 0)
            doc.appendChild(doc.createComment(r.text(5)));
        QDomElement root = doc.createElement(r.name());
        doc.appendChild(root);
        fill(doc, root, r, 0);
        const QByteArray expected = reference(doc);
        ASSERT_EQ(ombrix::XmlDocument::serialize(doc), expected) << "round " << round;
    }
}

TEST(Serializer, LargeDocumentGrowsTheBufferWithoutLosingBytes)
{
    // Far beyond the writer's first buffer, with multi-byte characters straddling every growth.
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("DONNEES"));
    doc.appendChild(root);
    const QString value = QStringLiteral("Élodie & Chloé <x> \U0001F600 Ÿ");
    for (int i = 0; i < 20000; ++i) {
        QDomElement p = doc.createElement(QStringLiteral("UTILISATEUR"));
        // The number grows from one digit to five, which shifts where the multi-byte characters
        // fall from one element to the next.
        p.setAttribute(QStringLiteral("NOM_COMPLET"), value + QString::number(i));
        p.appendChild(doc.createTextNode(value));
        root.appendChild(p);
    }
    const QByteArray bytes = ombrix::XmlDocument::serialize(doc);
    EXPECT_EQ(bytes, reference(doc));
    // Keeps the test from passing on a small output: each element takes at least 118 bytes plus
    // its digits, so 20000 of them give over 2.3 million bytes, against the 1048576 asked for.
    EXPECT_GT(bytes.size(), 1 << 20);
}
