// The wizard's empty board as logic: the file name, the column list and the document.
#include <gtest/gtest.h>

#include "ImportTestUtil.h"
#include "boardfiles/EmptyBoard.h"
#include "persons/BoardPersons.h"

using namespace ombrix;
using namespace ombrix::import;
using namespace importtest;

// Checks, with tables of inputs and exact expected results, the three functions behind an empty
// board. boardBaseName reduces typed text to a file name, columnNameList splits a multi-line text
// into column names, and emptyBoardDocument builds the XML from such names. The last test passes
// its name lists directly, so it does not depend on the text splitting.
TEST(EmptyBoardName, BaseNameOfTheTypedName)
{
    struct Case {
        const char *typed;
        const char *base;
    } cases[] = {
        {"Classe A", "Classe A"},
        {"Classe A.obz", "Classe A"},
        {"/home/moi/Classe A.obz", "Classe A"},
        {"C:\\Visageries\\Classe A.obz", "Classe A"},
        {"Classe.5A", "Classe"},
        {"Classe.sixieme", "Classe.sixieme"}, // an ending of five characters is no extension
        {"Cla?ss*e:\"6<>|", "Classe6"},
        {"   ", ""},
        {"", ""},
        {"?*:", ""},
        {"dossier/", ""},
    };
    // The folder part must go before the forbidden characters do: stripping ":" and "\" first
    // would turn "C:\Visageries\Classe A.obz" into "CVisageriesClasse A".
    for (const Case &c : cases)
        EXPECT_EQ(boardBaseName(u(c.typed)), u(c.base)) << c.typed;
}

TEST(EmptyBoardColumns, OneNamePerLine)
{
    struct Case {
        const char *text;
        QStringList names;
    } cases[] = {
        {"", {u("Colonne n°3"), u("Colonne n°4")}},
        {"  \r\n \r\n", {u("Colonne n°3"), u("Colonne n°4")}},
        {"Classe", {u("Classe"), u("Colonne n°4")}},
        {"Classe\r\nVille\r\nTéléphone", {u("Classe"), u("Ville"), u("Téléphone")}},
        {"Classe\r\nVille\r\nTéléphone\r\n", {u("Classe"), u("Ville"), u("Téléphone")}},
        {"Classe\n\nVille", {u("Classe"), u("Ville")}},
        {"Classe\r\n\r\nVille\r\n\r\n", {u("Classe"), u("Ville")}},
    };
    // Blank lines yield no name, and a list shorter than two is padded by position: "Classe" alone
    // takes the first place, so the filler is "Colonne n°4", not "Colonne n°3".
    for (const Case &c : cases)
        EXPECT_EQ(columnNameList(u(c.text)), c.names) << c.text;
}

TEST(EmptyBoardDocument, NamedColumnsWithTheirSettingsAndValueOrders)
{
    struct Case {
        QStringList names;
        QStringList cols;
    } cases[] = {
        {{u("Colonne n°3"), u("Colonne n°4")},
         {u("Nom"), u("Prénom"), u("Colonne n°3"), u("Colonne n°4"), u("Répertoire photographie")}},
        {{u("Classe"), u("Ville"), u("Téléphone")},
         {u("Nom"), u("Prénom"), u("Classe"), u("Ville"), u("Répertoire photographie"), u("Téléphone")}},
        {{u("A"), u("B"), u("C"), u("D")},
         {u("Nom"), u("Prénom"), u("A"), u("B"), u("Répertoire photographie"), u("C"), u("D")}},
    };
    // The photo column stays fifth whatever the number of names: A, B, C, D gives A and B before
    // it, C and D after it.
    for (const Case &c : cases) {
        const QDomDocument doc = emptyBoardDocument(fixedInputs(), c.names);
        EXPECT_EQ(attributes(doc, u("COL"), u("NameCOL")), c.cols);
        EXPECT_EQ(attributes(doc, u("PRINTCOL"), u("PRINTNameCOL")), c.cols);
        EXPECT_EQ(attributes(doc, u("PDFCOL"), u("PDFNameCOL")), c.cols);
        EXPECT_EQ(attributes(doc, u("HTMLCOL"), u("HTMLNameCOL")), c.cols);
        // One value order per column: none points at a missing column.
        EXPECT_EQ(attributes(doc, u("HIERARCol"), u("HIERARValue")), QStringList(c.cols.size(), QString()));
        EXPECT_EQ(persons::personCount(doc), 0);
    }
    // An added column's elements, as the new board's own ones are.
    const QDomDocument doc = emptyBoardDocument(fixedInputs(), {u("A"), u("B"), u("C")});
    // Index 5 counts from zero: Nom, Prénom, A, B and the photo column come first, so this is C.
    const QDomElement col = doc.elementsByTagName(u("COL")).at(5).toElement();
    // Splitting on the closing tag removes it, hence its return on the sixth piece.
    EXPECT_EQ(fragment(doc, u("COL")).section(u("</COL>"), 5, 5) + u("</COL>"),
              u("<COL NameCOL=\"C\"><CheckedCOL>þ</CheckedCOL><WidthCOL>1500</WidthCOL><SaisieCOL/></COL>"));
    EXPECT_EQ(col.parentNode().nodeName(), u("COLONNES"));
    const QDomElement pc = doc.elementsByTagName(u("PDFCOL")).at(5).toElement();
    // A missing element would read as empty text, so this also proves that it exists.
    EXPECT_EQ(pc.firstChildElement(u("PDFCheckedCOL")).text(), u("þ"));
    EXPECT_TRUE(pc.firstChildElement(u("PDFTextIntro")).text().isEmpty());
}
