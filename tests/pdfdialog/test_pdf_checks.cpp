// The page list, the target file name, the cell-size check and the refusals of Create.
#include "outputs/pdf/dialog/PdfCreateChecks.h"
#include "platform/boxes/MsgBox.h"

#include <gtest/gtest.h>

using namespace ombrix::pdfdialog;

TEST(PdfPageList, ValidAndRefusedLists)
{
    const QList<QPair<QString, bool>> cases = {
        {"5; 8; 13-19; 21", true},
        {" 4 - 4 ;  7 ", true},
        {"3;;5", true},          // nothing between two semicolons is dropped
        {"1;", true},
        {"", false},
        {"   ", false},
        {"3-1", false},
        {"3-1,x", false},
        {"x", false},
        {"-4", false},
        {"4-", false},
        {"2; ; 3", false},       // a piece made of spaces only
        {"1-2-3", false},
        {"10-9", false},
        {"9-10", true},          // compared as numbers, not as texts
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPageListValid(c.first), c.second) << c.first.toStdString();
    EXPECT_EQ(pageListNumbers("5; 8; 13-15; 21"), (QStringList{"5", "8", "13", "14", "15", "21"}));
}

TEST(PdfTargetFile, PathIsTheFileTheExportWrites)
{
    EXPECT_EQ(pdfTargetPath("/d/pdf", "Classe.pdf"), "/d/pdf/Classe.pdf");
    EXPECT_EQ(pdfTargetPath("/d/pdf/", "Classe"), "/d/pdf/Classe.pdf");
    EXPECT_EQ(pdfTargetPath("/d/pdf", " Classe 6A.obz "), "/d/pdf/Classe 6A.pdf");
    EXPECT_EQ(pdfTargetPath("/d/pdf", "Rapport.final2"), "/d/pdf/Rapport.final2.pdf");
    // Nothing typed can lead outside the chosen folder.
    EXPECT_EQ(pdfTargetPath("/d/pdf", "../../etc/x.pdf"), "/d/pdf/x.pdf");

    EXPECT_TRUE(isFileNameEmpty(""));
    EXPECT_TRUE(isFileNameEmpty("   "));
    EXPECT_TRUE(isFileNameEmpty(".pdf"));
    EXPECT_FALSE(isFileNameEmpty("a.pdf"));

    EXPECT_EQ(firstForbiddenChar("a?b:c"), QChar('?'));
    EXPECT_TRUE(firstForbiddenChar("Classe 6A.pdf").isNull());
    EXPECT_EQ(withoutForbiddenChars("a\\b/c:d*e?f\"g<h>i|j"), "abcdefghij");
    EXPECT_EQ(forbiddenCharMessage('?'), QStringLiteral("Le caractère ? n'est pas autorisé dans le nom de fichier."));
}

TEST(PdfCellCheck, TenMillimetreCells)
{
    // Portrait, 6 cells down, 20 mm top and bottom, logo in the headers and sort titles shown:
    // a vertical spacing of 22 mm passes, 23 mm does not.
    PdfCellCheck c;
    c.down = 6;
    c.logoInHeader = true;
    c.sortTitles = true;
    c.marges = {20, 20, 20, 20, 22, 5};
    EXPECT_TRUE(c.valide());
    c.marges[4] = 23;
    EXPECT_FALSE(c.valide());
    // Landscape takes 297 mm across.
    PdfCellCheck l;
    l.across = 12;
    l.marges = {20, 20, 20, 20, 5, 10};
    EXPECT_FALSE(l.valide());
    l.portrait = false;
    EXPECT_TRUE(l.valide());
}

TEST(PdfCellCheck, CentringRoundsHalvesToEven)
{
    EXPECT_EQ(centredMargins({21, 24, 23, 24, 5, 5}), (std::array<int, 6>{22, 22, 24, 24, 5, 5}));
}

TEST(PdfCreateRefusal, RefusalsInTheirOrder)
{
    PdfExportSettings s;
    s.columnNames = {"Nom", "Prénom", "Classe", "Ville", "Photo"};
    s.txtNamePDF = "Classe.pdf";
    s.cboTri[0] = 3;
    EXPECT_FALSE(pdfCreateRefusal(s, false));

    // "Tout" chosen: the page text is not looked at.
    s.txtPages = "3-1,x";
    EXPECT_FALSE(pdfCreateRefusal(s, false));
    s.optPages = 1;
    PdfCreateRefusal r = pdfCreateRefusal(s, false);
    EXPECT_EQ(r.kind, PdfCreateRefusal::Pages);
    EXPECT_EQ(r.text, QStringLiteral("Le groupe de pages à publier n'est pas valide."));
    EXPECT_EQ(r.title, "Ombrix");
    EXPECT_EQ(r.style, ombrix::vbInformation);
    EXPECT_EQ(r.tab, 7);
    s.txtPages = "1-3";

    s.cboTri = {0, 3, 4, 0};
    r = pdfCreateRefusal(s, false);
    EXPECT_EQ(r.kind, PdfCreateRefusal::Tri);
    EXPECT_EQ(r.text, QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri."));
    EXPECT_EQ(r.title, "OMBRIX - Tri");
    EXPECT_EQ(r.tab, 4);
    EXPECT_FALSE(r.tabBeforeMessage);
    s.cboTri[0] = 1;

    s.txtNamePDF = "Cl|asse.pdf";
    r = pdfCreateRefusal(s, false);
    EXPECT_EQ(r.kind, PdfCreateRefusal::CarInterdit);
    EXPECT_EQ(r.text, forbiddenCharMessage('|'));
    s.txtNamePDF = "  ";
    EXPECT_EQ(pdfCreateRefusal(s, false).kind, PdfCreateRefusal::NomVide);
    s.txtNamePDF = "Classe";

    s.vsbMarge = {100, 100, 20, 20, 5, 5};
    EXPECT_EQ(pdfCreateRefusal(s, false).kind, PdfCreateRefusal::Cases);
    s.optFormat = 6; // one card per page
    EXPECT_FALSE(pdfCreateRefusal(s, false));
}
