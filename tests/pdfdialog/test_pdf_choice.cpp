// The entries of the choice window and the persons they select.
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "platform/grid/FlexGrid.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ombrix::pdfdialog;
using ombrix::FlexGridModel;

namespace {
const QChar k160(0x00A0);
const QChar k164(0x00A4);

// Grid columns: 0 name, 1 first name, 2 Classe, 3 Ville, 4 photo, 5 sort key, 6 Rentrée.
void fill(FlexGridModel &g, const QList<QStringList> &rows)
{
    g.setCols(7);
    g.setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setTextMatrix(r + 1, c, rows[r][c]);
}

PdfExportSettings settings()
{
    PdfExportSettings s;
    s.columnNames = {"Nom", "Prénom", "Classe", "Ville", "Photo", "Rentrée"};
    return s;
}
} // namespace

TEST(PdfChoiceList, ColumnModeListsTheLevelOrderAllTicked)
{
    PdfExportSettings s = settings();
    s.cboTri[0] = 3;
    s.flgTri[0] = {QStringLiteral("Sixième"), QStringLiteral("Cinquième")};
    const PdfChoiceList l = buildPdfChoiceList(s, nullptr);
    EXPECT_EQ(l.header, "Classe");
    ASSERT_EQ(l.entries.size(), 2);
    EXPECT_EQ(l.entries[0].text, QStringLiteral("Sixième"));
    EXPECT_EQ(l.entries[1].text, QStringLiteral("Cinquième"));
    EXPECT_TRUE(l.entries[0].ticked && l.entries[1].ticked);
}

TEST(PdfChoiceList, DatesGetFourDigitYearsOtherValuesStay)
{
    PdfExportSettings s = settings();
    s.cboTri[0] = 6;
    s.flgTri[0] = {"01/09/05", QStringLiteral("Rentrée"), "2024", "31/02/05"};
    const PdfChoiceList l = buildPdfChoiceList(s, nullptr);
    EXPECT_EQ(l.header, QStringLiteral("Rentrée"));
    QStringList texts;
    for (const auto &e : l.entries)
        texts << e.text;
    EXPECT_EQ(texts, (QStringList{"01/09/2005", QStringLiteral("Rentrée"), "2024", "31/02/05"}));
}

TEST(PdfChoiceList, NameModesListThePersonsInNameOrder)
{
    FlexGridModel g;
    fill(g, {{"martin", "Zoé"}, {"Durand", "Paul"}, {"Martin", "Anne"}});
    PdfExportSettings s = settings();
    s.cboTri[0] = 1;
    PdfChoiceList l = buildPdfChoiceList(s, &g);
    EXPECT_EQ(l.header, QStringLiteral("Nom et prénom"));
    ASSERT_EQ(l.entries.size(), 3);
    EXPECT_EQ(l.entries[0].text, QStringLiteral("Durand") + k160 + "Paul");
    EXPECT_EQ(l.entries[1].text, QStringLiteral("Martin") + k160 + "Anne");
    EXPECT_EQ(l.entries[2].text, QStringLiteral("martin") + k160 + QStringLiteral("Zoé"));

    s.cboTri[0] = 2;
    s.optTri[0] = 1;
    l = buildPdfChoiceList(s, &g);
    EXPECT_EQ(l.header, QStringLiteral("Prénom et nom"));
    EXPECT_EQ(l.entries[0].text, QStringLiteral("Zoé") + k160 + "martin");
    EXPECT_EQ(l.entries[2].text, QStringLiteral("Anne") + k160 + "Martin");
    // A ticked person is chosen by name and first name.
    l.tickAll(false);
    l.entries[1].ticked = true; // Paul Durand
    EXPECT_TRUE(isPdfPersonChosen(l, g, 2));
    EXPECT_FALSE(isPdfPersonChosen(l, g, 1));
}

TEST(PdfChoiceList, AGroupIsChosenWhenItsValueEqualsATickedEntry)
{
    FlexGridModel g;
    fill(g, {{"A", "a", "6A"}, {"B", "b", "6A bis"}, {"C", "c", "5B" + QString(k164) + " 6a "}, {"D", "d", ""}});
    PdfExportSettings s = settings();
    s.cboTri[0] = 3;
    s.flgTri[0] = {"6A", "6A bis", "5B"};
    PdfChoiceList l = buildPdfChoiceList(s, &g);
    l.tickAll(false);
    EXPECT_FALSE(l.anyTicked());
    l.entries[0].ticked = true;
    EXPECT_TRUE(l.anyTicked());
    EXPECT_EQ(l.tickedEntries(), QStringList{"6A"});
    EXPECT_TRUE(isPdfPersonChosen(l, g, 1));
    EXPECT_FALSE(isPdfPersonChosen(l, g, 2)); // "6A bis" holds "6A" but is another group
    EXPECT_TRUE(isPdfPersonChosen(l, g, 3));  // one of its values is "6a"
    EXPECT_FALSE(isPdfPersonChosen(l, g, 4));
    // Past the hidden sort-key column: position 6 is grid column 6.
    EXPECT_EQ(gridColumnOfSortPosition(3), 2);
    EXPECT_EQ(gridColumnOfSortPosition(5), 4);
    EXPECT_EQ(gridColumnOfSortPosition(6), 6);
}

TEST(PdfChoiceList, MissingPhotosOfTheChosenPersonsOnly)
{
    QTemporaryDir dir;
    const QString present = dir.filePath("a.jpg");
    QFile f(present);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    FlexGridModel g;
    fill(g, {{"A", "a", "6A", "", present},
             {"B", "b", "6A", "", dir.filePath("b.jpg")},
             {"C", "c", "5B", "", dir.filePath("c.jpg")},
             {"D", "d", "6A", "", ""}});
    PdfExportSettings s = settings();
    s.cboTri[0] = 3;
    s.flgTri[0] = {"6A", "5B"};
    PdfChoiceList l = buildPdfChoiceList(s, &g);
    l.entries[1].ticked = false;
    EXPECT_EQ(pdfMissingPhotoPaths(l, g), QStringList{dir.filePath("b.jpg")});
}

// Two persons of one name and first name (a class list appended to another) are two entries, each
// of its own row: unticking one leaves that one out, of the export and of the missing-photo check.
// An entry whose row now holds someone else (the grid sorted again) is found by its text.
TEST(PdfChoiceList, TwoPersonsOfOneNameAreChosenApart)
{
    QTemporaryDir dir;
    FlexGridModel g;
    fill(g, {{"Martin", QStringLiteral("Léa"), "6e B", "", dir.filePath("lea6.jpg")},
             {"Bernard", QStringLiteral("Zoé"), "5e A", "", ""},
             {"Martin", QStringLiteral("Léa"), "5e A", "", dir.filePath("lea5.jpg")}});
    PdfExportSettings s = settings();
    s.cboTri[0] = 1;
    PdfChoiceList l = buildPdfChoiceList(s, &g);
    ASSERT_EQ(l.entries.size(), 3);
    EXPECT_EQ(l.entries[1].row, 1);
    EXPECT_EQ(l.entries[2].row, 3);
    EXPECT_EQ(l.entries[1].text, l.entries[2].text);
    l.entries[2].ticked = false;
    EXPECT_TRUE(isPdfPersonChosen(l, g, 1));
    EXPECT_FALSE(isPdfPersonChosen(l, g, 3));
    EXPECT_EQ(pdfMissingPhotoPaths(l, g), QStringList{dir.filePath("lea6.jpg")});
    EXPECT_EQ(l.rows().value(2).row, 3) << "the jobs get each entry's row";
    // Row 1 now holds Bernard Zoé: her entry (of row 2) no longer names her row, she is found by name.
    g.setTextMatrix(1, 0, "Bernard");
    g.setTextMatrix(1, 1, QStringLiteral("Zoé"));
    g.setTextMatrix(2, 0, "Martin");
    g.setTextMatrix(2, 1, QStringLiteral("Léa"));
    EXPECT_TRUE(isPdfPersonChosen(l, g, 1));
    EXPECT_TRUE(isPdfPersonChosen(l, g, 2));
}
