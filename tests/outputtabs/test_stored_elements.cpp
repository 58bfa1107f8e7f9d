// The element readers the print and PDF loaders share: a missing element created with its text
// and saved once, an element left as it is, no parent to create it under.
#include "outputs/tabs/StoredElements.h"

#include <gtest/gtest.h>

namespace stored = ombrix::outputtabs::stored;

TEST(StoredElements, AMissingElementIsCreatedUnderItsParentAndSavedOnce)
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<Board><PDFConditions/><PDFDisposition><PDFTitre>Ma classe</PDFTitre>"
                                  "</PDFDisposition></Board>"));
    int saves = 0;
    const auto saved = [&saves] { ++saves; };

    // Present: its text, nothing written.
    EXPECT_EQ(stored::textOrCreate(doc, "PDFTitre", "PDFDisposition", "défaut", "", saved), "Ma classe");
    EXPECT_EQ(saves, 0);

    // Missing: created with the text under the parent, saved once; read again, it is there.
    EXPECT_EQ(stored::textOrCreate(doc, "PDFConditions_Equation", "PDFConditions", "1 ET 2", "", saved), "1 ET 2");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored::leafText(doc, "PDFConditions_Equation"), "1 ET 2");
    EXPECT_EQ(doc.elementsByTagName("PDFConditions_Equation").item(0).parentNode().nodeName(), "PDFConditions");
    EXPECT_EQ(stored::textOrCreate(doc, "PDFConditions_Equation", "PDFConditions", "autre", "", saved), "1 ET 2");
    EXPECT_EQ(saves, 1);

    // Created empty when the text is empty.
    EXPECT_EQ(stored::textOrCreate(doc, "PDFVide", "PDFConditions", "", "x", saved), "");
    EXPECT_FALSE(stored::item(doc, "PDFVide").isNull());
    EXPECT_EQ(saves, 2);

    // No parent: nothing created or saved, the caller's fallback.
    EXPECT_EQ(stored::textOrCreate(doc, "PRINTTitre", "PRINTDisposition", "défaut", "défaut", saved), "défaut");
    EXPECT_TRUE(stored::item(doc, "PRINTTitre").isNull());
    EXPECT_EQ(saves, 2);
}

namespace {
// A family's title, margins and the first `levels` of its sort levels.
QString titleMarginsAndSortDoc(const QString &p, int levels)
{
    QString x = QStringLiteral("<Board><%1Titre_Position>9</%1Titre_Position>").arg(p);
    for (int i = 0; i < 6; ++i)
        x += QStringLiteral("<%1Marge %1MargeValue=\"0\"/>").arg(p);
    x += QStringLiteral("<%1Tri_ChangePage %1TriValue_ChangePage=\"0\"/>").arg(p);
    for (int i = 0; i < 3; ++i)
        x += QStringLiteral("<%1Tri_SautLigne %1TriValue_SautLigne=\"0\"/>").arg(p);
    for (int l = 0; l < levels; ++l)
        x += QStringLiteral("<%1Tri %1TriValue=\"0\"><%1TriOrdre>0</%1TriOrdre></%1Tri>").arg(p);
    return x + QStringLiteral("</Board>");
}
} // namespace

// The title's position, the margins and the sort levels go under the family's own names, each to
// its place; a sort level missing from the document stops the writing or is noted (the level and
// its order), as the family chooses.
TEST(StoredElements, TitleMarginsAndSortLevelsGoUnderTheFamilysNames)
{
    stored::TitleMarginsAndSort v;
    v.titlePosition = 2;
    v.margins = {11, 12, 13, 14, 5, 6};
    v.breaks = {1, 0, 2, 1}; // a greyed box (2) is not ticked
    v.columns = {3, 1, 0, 4};
    v.orders = {0, 1, 0, 1};
    const struct {
        const char *prefix;
        stored::Writer::Missing onMissing;
        int levels; // sort levels in the document
        bool stops;
        QStringList noted;
    } cases[] = {
        {"PDF", stored::Writer::Missing::Note, 4, false, {}},
        {"PRINT", stored::Writer::Missing::Stop, 4, false, {}},
        {"PDF", stored::Writer::Missing::Note, 3, false, {"PDFTri", "PDFTriOrdre"}},
        {"PRINT", stored::Writer::Missing::Stop, 3, true, {}},
    };
    for (const auto &c : cases) {
        const QString p = QString::fromUtf8(c.prefix);
        SCOPED_TRACE(p.toStdString() + " with " + std::to_string(c.levels) + " levels");
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(titleMarginsAndSortDoc(p, c.levels)));
        QStringList noted;
        bool stopped = false;
        try {
            stored::Writer w(doc, QString(), c.onMissing);
            stored::writeTitleMarginsAndSort(w, p, v);
            noted = w.missing();
        } catch (...) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stops);
        EXPECT_EQ(noted, c.noted);
        if (c.stops)
            continue;
        EXPECT_EQ(stored::leafText(doc, p + "Titre_Position"), "2");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(stored::leafAttribute(doc, p + "Marge", p + "MargeValue", i), QString::number(v.margins[size_t(i)]));
        EXPECT_EQ(stored::leafAttribute(doc, p + "Tri_ChangePage", p + "TriValue_ChangePage"), "1");
        const QStringList lineBreaks = {"0", "0", "1"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stored::leafAttribute(doc, p + "Tri_SautLigne", p + "TriValue_SautLigne", i), lineBreaks[i]);
        for (int l = 0; l < c.levels; ++l) {
            EXPECT_EQ(stored::leafAttribute(doc, p + "Tri", p + "TriValue", l), QString::number(v.columns[size_t(l)])) << l;
            EXPECT_EQ(stored::childLeafText(stored::item(doc, p + "Tri", l), p + "TriOrdre"), v.orders[size_t(l)] ? "1" : "0")
                << l;
        }
    }
}
