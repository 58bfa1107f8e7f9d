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
