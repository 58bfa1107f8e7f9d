/*
 * Checks the lookup of paper sizes by code and the paper and printable measures worked out from
 * them. PRINT_Format_Papier stores a size in the PrintState, and PRINT_Zone_Imprimable then reads
 * it, so the lookup has to come first. The stored size remains for later calls, which lets one
 * state be measured in both orientations.
 */
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace ombrix::print;

TEST(PaperSizes, TableRows)
{
    struct Case {
        int code;
        const char *label;
        double w;
        double h;
    } cases[] = {
        {1, "Lettre US (21,59 x 27,94 cm)", 215.9, 279.4},
        {4, "Ledger US (43,18 x 27,94 cm)", 431.8, 279.4},
        {7, "Executive US (19,05 x 25,04 cm)", 190.5, 250.4},
        {9, "A4 (21 x 29,7 cm)", 210, 297},
        {19, "Enveloppe US  9 (9,84 x 22,54 cm)", 98.4, 225.4},
        {35, "Enveloppe B6 (17,6 x 12,5 cm)", 176, 125},
        {41, "Fanfold German Legal (21,59 x 33,02 cm)", 215.9, 330.2},
    };
    for (const Case &c : cases) {
        // A new state for each row, since a code without a size would otherwise leave the previous
        // row's measures in place. Labels give centimetres and the state millimetres: 21,59 cm is
        // 215.9.
        PrintState state;
        QString label;
        PRINT_Format_Papier(state, c.code, label);
        EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.code;
        EXPECT_NEAR(state.Largeur_Format_Papier, c.w, 1e-9) << c.code;
        EXPECT_NEAR(state.Hauteur_Format_Papier, c.h, 1e-9) << c.code;
    }
    EXPECT_EQ(paperFormat(3).label, QStringLiteral("Tabloïd US (27,94 x 43,18 cm)"));
    EXPECT_EQ(paperFormat(5).label, QStringLiteral("Légal US (21,59 x 35,56 cm)"));
}

TEST(PaperSizes, CodesWithoutSizeOrOutsideTheTableKeepTheStoredSize)
{
    PrintState state;
    QString label;
    // A4 is looked up first so that there is a stored size for code 24 to leave alone; that code
    // has a label but no size.
    PRINT_Format_Papier(state, 9, label);
    PRINT_Format_Papier(state, 24, label);
    EXPECT_EQ(label, QStringLiteral("Feuille US de taille C"));
    EXPECT_DOUBLE_EQ(state.Largeur_Format_Papier, 210);
    EXPECT_DOUBLE_EQ(state.Hauteur_Format_Papier, 297);

    // Codes outside the table write no label either, and the A4 width from above must survive each
    // of them.
    for (int code : {0, 42, 256, -1}) {
        QString fresh;
        PRINT_Format_Papier(state, code, fresh);
        EXPECT_TRUE(fresh.isEmpty()) << code;
        EXPECT_DOUBLE_EQ(state.Largeur_Format_Papier, 210) << code;
    }
}

TEST(PaperSizes, PrintableAreaFollowsOrientation)
{
    // The canvas is 10 mm smaller than A4 each way, so paper and printable measures can't be
    // confused.
    RecordingCanvas canvas(200, 287);
    PrintState state;
    QString label;

    // No size looked up yet: nothing happens, the canvas stays as it was.
    canvas.setOrientation(PageOrientation::Landscape);
    // Portrait is asked for while the canvas is in landscape, so an unchanged orientation proves
    // that the call stopped early.
    PRINT_Zone_Imprimable(state, &canvas, true);
    EXPECT_EQ(canvas.orientation(), PageOrientation::Landscape);
    EXPECT_DOUBLE_EQ(state.Largeur_Papier, 0);
    EXPECT_DOUBLE_EQ(state.Largeur_Imprimable, 0);

    PRINT_Format_Papier(state, 9, label);
    PRINT_Zone_Imprimable(state, &canvas, true);
    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait);
    EXPECT_DOUBLE_EQ(state.Largeur_Papier, 210);
    EXPECT_DOUBLE_EQ(state.Hauteur_Papier, 297);
    EXPECT_DOUBLE_EQ(state.Largeur_Imprimable, 200);
    EXPECT_DOUBLE_EQ(state.Hauteur_Imprimable, 287);

    // No new lookup is needed: the stored 210 x 297 is swapped for the paper, and the printable
    // area becomes 287 x 200.
    PRINT_Zone_Imprimable(state, &canvas, false);
    EXPECT_EQ(canvas.orientation(), PageOrientation::Landscape);
    EXPECT_DOUBLE_EQ(state.Largeur_Papier, 297);
    EXPECT_DOUBLE_EQ(state.Hauteur_Papier, 210);
    EXPECT_DOUBLE_EQ(state.Largeur_Imprimable, 287);
    EXPECT_DOUBLE_EQ(state.Hauteur_Imprimable, 200);

    // Landscape swaps the sides without comparing them. Ledger is stored as 431.8 x 279.4, already
    // wider than tall, and so comes out as 279.4 x 431.8.
    PRINT_Format_Papier(state, 4, label);
    PRINT_Zone_Imprimable(state, &canvas, false);
    EXPECT_NEAR(state.Largeur_Papier, 279.4, 1e-9);
    EXPECT_NEAR(state.Hauteur_Papier, 431.8, 1e-9);
}

TEST(PaperSizes, WithoutPrinterThePrintableAreaIsThePaper)
{
    PrintState state;
    QString label;
    // Code 11 is stored as 148 x 210, which landscape turns into 210 x 148; with a null canvas the
    // same figures serve as the printable area.
    PRINT_Format_Papier(state, 11, label);
    PRINT_Zone_Imprimable(state, nullptr, false);
    EXPECT_DOUBLE_EQ(state.Largeur_Papier, 210);
    EXPECT_DOUBLE_EQ(state.Hauteur_Papier, 148);
    EXPECT_DOUBLE_EQ(state.Largeur_Imprimable, 210);
    EXPECT_DOUBLE_EQ(state.Hauteur_Imprimable, 148);
}
