// Fast lookups by tag name give what a search of the whole document gives: the settings-group
// search of xmlElement, the element index used by the completion (also while elements are added
// anywhere), and document order itself.
#include <gtest/gtest.h>

#include <QDomNodeList>
#include <QRandomGenerator>

#include "core/board/BoardDocument.h"
#include "core/board/TagIndex.h"

using namespace ombrix;

namespace {

QDomDocument parse(const char *xml)
{
    QDomDocument doc;
    EXPECT_TRUE(XmlDocument::parse(doc, QByteArray(xml), QStringLiteral("test")));
    return doc;
}

// Every element in document order, by the DOM's own search.
QList<QDomElement> reference(const QDomDocument &doc, const QString &tag)
{
    QList<QDomElement> out;
    const QDomNodeList list = doc.elementsByTagName(tag);
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i).toElement());
    return out;
}

const QStringList kTags = {QStringLiteral("DONNEES"), QStringLiteral("PARAMETRES"), QStringLiteral("X"),
                           QStringLiteral("Y"), QStringLiteral("EMAIL_date"), QStringLiteral("UTILISATEUR"),
                           QStringLiteral("Absent")};

// Documents where the settings group comes first and where it does not, where the tag stands both
// in the settings and among the persons, where the root bears the tag, and where something precedes
// the settings group.
const char *kDocs[] = {
    "<DONNEES><PARAMETRES><X>1</X><Y/><X>2</X></PARAMETRES>"
    "<UTILISATEUR><X>3</X><EMAIL_date>p</EMAIL_date></UTILISATEUR><X>4</X></DONNEES>",
    "<DONNEES><UTILISATEUR><X>0</X></UTILISATEUR><PARAMETRES><X>1</X></PARAMETRES><X>2</X></DONNEES>",
    "<X><PARAMETRES><X>1</X></PARAMETRES><X>2</X></X>",
    "<DONNEES><!--note--><PARAMETRES><X>1</X></PARAMETRES><UTILISATEUR><X>2</X></UTILISATEUR></DONNEES>",
    "<DONNEES>texte<PARAMETRES><X>1</X></PARAMETRES><X>2</X></DONNEES>",
    "<DONNEES><PARAMETRES><PARAMETRES><X>1</X></PARAMETRES></PARAMETRES><PARAMETRES><X>2</X></PARAMETRES></DONNEES>",
    "<?pi data?><!--avant--><DONNEES><PARAMETRES/><UTILISATEUR><Y>1</Y><X>2</X></UTILISATEUR></DONNEES>",
    "<DONNEES><PARAMETRES><Y/></PARAMETRES></DONNEES>",
};

} // namespace

TEST(LookupIndex, SettingsGroupSearchAndIndexAgreeWithTheWholeDocumentSearch)
{
    for (const char *xml : kDocs) {
        SCOPED_TRACE(xml);
        const QDomDocument doc = parse(xml);
        TagIndex index(doc);
        for (const QString &tag : kTags) {
            SCOPED_TRACE(tag.toStdString());
            const QList<QDomElement> expected = reference(doc, tag);
            EXPECT_EQ(index.count(tag), expected.size());
            EXPECT_EQ(xmlCount(doc, tag), expected.size());
            for (int i = -1; i <= int(expected.size()); ++i) {
                const QDomElement want = i >= 0 && i < expected.size() ? expected.at(i) : QDomElement();
                EXPECT_TRUE(xmlElement(doc, tag, i) == want) << "xmlElement position " << i;
                EXPECT_TRUE(index.element(tag, i) == want) << "index position " << i;
            }
        }
    }
}

TEST(LookupIndex, DocumentOrderOfAncestorsSiblingsAndCousins)
{
    const QDomDocument doc = parse("<R><A><A1/><A2><A21/></A2></A><B/><C><C1/></C></R>");
    auto e = [&](const char *tag) { return doc.elementsByTagName(QLatin1String(tag)).item(0); };
    struct Case {
        const char *a;
        const char *b;
        bool before;
    } cases[] = {
        {"R", "A21", true}, {"A21", "R", false}, {"A1", "A2", true}, {"A2", "A1", false}, {"A21", "B", true},
        {"C1", "A21", false}, {"A", "C1", true}, {"B", "B", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(precedesInDocument(e(c.a), e(c.b)), c.before) << c.a << " before " << c.b;
}

TEST(LookupIndex, ElementsAppendedAnywhereTakeTheirPlaceInDocumentOrder)
{
    // Random appends under random elements, some of them ahead of existing elements of the same
    // name: after each one the index answers as the DOM's search does.
    QRandomGenerator rng(20261212);
    const QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int round = 0; round < 20; ++round) {
        QDomDocument doc = parse(kDocs[round % 2]);
        TagIndex index(doc);
        index.count(QStringLiteral("X")); // built before the changes
        for (int step = 0; step < 30; ++step) {
            QList<QDomElement> all;
            for (const QString &t : kTags + names)
                all += reference(doc, t);
            QDomElement parent = all.at(rng.bounded(int(all.size())));
            const QString tag = names.at(rng.bounded(int(names.size())));
            QDomElement added = appendElement(parent, tag, step % 3 ? QString() : QStringLiteral("t"));
            index.appended(added);
            for (const QString &t : names) {
                const QList<QDomElement> expected = reference(doc, t);
                ASSERT_EQ(index.count(t), expected.size()) << "round " << round << " step " << step;
                for (int i = 0; i < expected.size(); ++i)
                    ASSERT_TRUE(index.element(t, i) == expected.at(i)) << "round " << round << " step " << step;
            }
        }
    }
}

TEST(LookupIndex, ElementsAppendedWhileTheWalkStandsHalfWayAreFoundOnce)
{
    // The index is asked only for first elements, so that its walk stops wherever they stand, and
    // elements are appended before it, where it stands and after it; then every position of every
    // tag is asked, in a random order.
    QRandomGenerator rng(20261216);
    const QStringList names = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int round = 0; round < 40; ++round) {
        QDomDocument doc = parse(kDocs[round % std::size(kDocs)]);
        TagIndex index(doc);
        for (int step = 0; step < 20; ++step) {
            const QString asked = (kTags + names).at(rng.bounded(int(kTags.size() + names.size())));
            ASSERT_TRUE(index.element(asked, 0) == reference(doc, asked).value(0)) << "round " << round << " step " << step;
            QList<QDomElement> all;
            for (const QString &t : kTags + names)
                all += reference(doc, t);
            QDomElement parent = all.at(rng.bounded(int(all.size())));
            index.appended(appendElement(parent, names.at(rng.bounded(int(names.size()))), QString()));
        }
        QList<std::pair<QString, int>> questions;
        for (const QString &t : kTags + names)
            for (int i = 0; i <= int(reference(doc, t).size()); ++i)
                questions.append({t, i});
        for (qsizetype i = questions.size() - 1; i > 0; --i)
            std::swap(questions[i], questions[rng.bounded(int(i + 1))]);
        for (const auto &[tag, position] : questions) {
            const QList<QDomElement> expected = reference(doc, tag);
            ASSERT_TRUE(index.element(tag, position) == expected.value(position))
                << "round " << round << " " << tag.toStdString() << " at " << position;
        }
        for (const QString &t : kTags + names)
            ASSERT_EQ(index.count(t), reference(doc, t).size()) << "round " << round << " " << t.toStdString();
    }
}

TEST(LookupIndex, SubtreesAndDetachedElementsAreHandled)
{
    QDomDocument doc = parse(kDocs[0]);
    TagIndex index(doc);
    ASSERT_EQ(index.count(QStringLiteral("X")), 4);

    // An element outside the document is not counted.
    QDomElement loose = doc.createElement(QStringLiteral("X"));
    index.appended(loose);
    EXPECT_EQ(index.count(QStringLiteral("X")), 4);

    // A whole subtree brought in at once: its elements are found too.
    QDomElement group = doc.createElement(QStringLiteral("Y"));
    group.appendChild(doc.createElement(QStringLiteral("X")));
    doc.documentElement().firstChildElement().appendChild(group);
    index.appended(group);
    EXPECT_EQ(index.count(QStringLiteral("X")), 5);
    EXPECT_TRUE(index.element(QStringLiteral("X"), 2) == reference(doc, QStringLiteral("X")).at(2));

    // Other changes are reported with invalidate.
    doc.documentElement().removeChild(doc.documentElement().lastChild());
    index.invalidate();
    EXPECT_EQ(index.count(QStringLiteral("X")), 4);
}

TEST(LookupIndex, CompletionSeesSettingsWhereverTheyStand)
{
    // The date flag stands only inside a person, and the mailing group after the persons: both count
    // as present, so nothing is added; a second value-order group stands after the persons, and the
    // new orders go to the first one in document order.
    QDomDocument doc = parse("<DONNEES><PARAMETRES><COLONNES><COL/><COL/></COLONNES></PARAMETRES>"
                             "<UTILISATEUR><EMAIL_date>1</EMAIL_date></UTILISATEUR>"
                             "<EMAIL/><HIERARCHIE/></DONNEES>");
    EXPECT_TRUE(completeBoardDocument(doc, std::nullopt));
    EXPECT_EQ(xmlCount(doc, QStringLiteral("EMAIL")), 1);
    EXPECT_EQ(xmlCount(doc, QStringLiteral("EMAIL_date")), 1);
    EXPECT_EQ(xmlCount(doc, QStringLiteral("HIERARCHIE")), 2);
    const QDomElement first = xmlElement(doc, QStringLiteral("HIERARCHIE"));
    EXPECT_EQ(first.parentNode().nodeName(), QStringLiteral("PARAMETRES"));
    EXPECT_EQ(first.elementsByTagName(QStringLiteral("HIERARCol")).count(), 2);
    EXPECT_TRUE(xmlElement(doc, QStringLiteral("HIERARCHIE"), 1).firstChild().isNull());
    EXPECT_EQ(readXmlAttribute(doc, QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), 1), QString());
    EXPECT_TRUE(xmlElement(doc, QStringLiteral("HIERARCol"), 1).hasAttribute(QStringLiteral("HIERARValue")));

    // A second run finds everything.
    EXPECT_FALSE(completeBoardDocument(doc, std::nullopt));
}

TEST(LookupIndex, CompletionAsksForThePrinterOnlyWhenItsSetUpIsMissing)
{
    int asked = 0;
    auto printer = [&asked] {
        ++asked;
        return std::optional<PrinterValues>(PrinterValues{QStringLiteral("P"), QStringLiteral("1"),
                                                          QStringLiteral("9"), QStringLiteral("1")});
    };
    QDomDocument withSetUp = parse("<DONNEES><PARAMETRES><PRINT><PRINTConfiguration/></PRINT></PARAMETRES></DONNEES>");
    completeBoardDocumentWith(withSetUp, printer);
    EXPECT_EQ(asked, 0);
    QDomDocument without = parse("<DONNEES><PARAMETRES><PRINT/></PARAMETRES></DONNEES>");
    EXPECT_TRUE(completeBoardDocumentWith(without, printer));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readXml(without, QStringLiteral("PRINTDeviceName")), QStringLiteral("P"));
}
