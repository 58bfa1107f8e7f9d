/*
 * Turns a paper code into a label and a size in millimetres, then derives the paper and printable
 * dimensions for an orientation. The two steps communicate through the print state: the lookup
 * stores the size in table order, and the orientation step reads it, so the lookup must come
 * first. That stored size is never swapped in place, so switching orientation repeatedly always
 * starts from the same values.
 */
#include "outputs/toolkit/PaperSizes.h"

#include <array>

namespace ombrix::print {

namespace {
// A row carries no code of its own: its position gives it, so inserting or reordering rows changes
// the meaning of the codes after that point.
struct Row {
    const char16_t *label;
    double widthCm;
    double heightCm;
};

// Codes 1 to 41, in order. Codes 24 to 26 have a label and no size.
constexpr std::array<Row, 41> kTable = {{
    {u"Lettre US (21,59 x 27,94 cm)", 21.59, 27.94},
    {u"Petite lettre US (21,59 x 27,94 cm)", 21.59, 27.94},
    {u"Tabloïd US (27,94 x 43,18 cm)", 27.94, 43.18},
    {u"Ledger US (43,18 x 27,94 cm)", 43.18, 27.94},
    {u"Légal US (21,59 x 35,56 cm)", 21.59, 35.56},
    {u"Statement US (13,97 x 21,59 cm)", 13.97, 21.59},
    {u"Executive US (19,05 x 25,04 cm)", 19.05, 25.04},
    {u"A3 (29,7 x 42 cm)", 29.7, 42},
    {u"A4 (21 x 29,7 cm)", 21, 29.7},
    {u"Petit A4 (21 x 29,7 cm)", 21, 29.7},
    {u"A5 (14,8 x 21 cm)", 14.8, 21},
    {u"B4 (25 x 35,3 cm)", 25, 35.3},
    {u"B5 (17,65 x 25 cm)", 17.65, 25},
    {u"Folio US (21,59 x 33,02 cm)", 21.59, 33.02},
    {u"Quarto US (21,5 x 27,5 cm)", 21.5, 27.5},
    {u"25,4 x 35,56 cm", 25.4, 35.56},
    {u"27,94 x 43,18 cm", 27.94, 43.18},
    {u"Note US (21,59 x 27,94 cm)", 21.59, 27.94},
    {u"Enveloppe US  9 (9,84 x 22,54 cm)", 9.84, 22.54},
    {u"Enveloppe US  10 (10,48 x 24,13 cm)", 10.48, 24.13},
    {u"Enveloppe US  11 (11,43 x 26,35 cm)", 11.43, 26.35},
    {u"Enveloppe US  12 (12,38 x 27,94 cm)", 12.38, 27.94},
    {u"Enveloppe US  14 (12,7 x 29,21 cm)", 12.7, 29.21},
    {u"Feuille US de taille C", 0, 0},
    {u"Feuille US de taille D", 0, 0},
    {u"Feuille US de taille E", 0, 0},
    {u"Enveloppe DL (11 x 22 cm)", 11, 22},
    {u"Enveloppe C5 (16,2 x 22,9 cm)", 16.2, 22.9},
    {u"Enveloppe C3 (32,4 x 45,8 cm)", 32.4, 45.8},
    {u"Enveloppe C4 (22,9 x 32,4 cm)", 22.9, 32.4},
    {u"Enveloppe C6 (11,4 x 16,2 cm)", 11.4, 16.2},
    {u"Enveloppe C65 (11,4 x 22,9 cm)", 11.4, 22.9},
    {u"Enveloppe B4 (25,0 x 35,3 cm)", 25, 35.3},
    {u"Enveloppe B5 (17,6 x 25 cm)", 17.6, 25},
    {u"Enveloppe B6 (17,6 x 12,5 cm)", 17.6, 12.5},
    {u"Enveloppe (11 x 23 cm)", 11, 23},
    {u"Enveloppe Monarch (9,84 x 19,5 cm)", 9.84, 19.5},
    {u"Enveloppe (9,20 x 16,51 cm)", 9.2, 16.51},
    {u"Fanfold US (37,78 x 27,94 cm)", 37.78, 27.94},
    {u"Fanfold German (21,59 x 30,48 cm)", 21.59, 30.48},
    {u"Fanfold German Legal (21,59 x 33,02 cm)", 21.59, 33.02},
}};
} // namespace

PaperFormat paperFormat(int code)
{
    PaperFormat f;
    if (code < 1 || code > int(kTable.size()))
        return f;
    // Codes start at 1 and indexes at 0: code 9 reads index 8, the A4 row, and its 21 x 29.7 cm
    // become 210 x 297 mm.
    const Row &r = kTable[size_t(code - 1)];
    f.code = code;
    f.label = QString::fromUtf16(r.label);
    f.widthMm = r.widthCm * 10;
    f.heightMm = r.heightCm * 10;
    return f;
}

void PRINT_Format_Papier(PrintState &state, int code, QString &label)
{
    const PaperFormat f = paperFormat(code);
    if (f.code == 0)
        return;
    label = f.label;
    // For codes 24 to 26 the label is replaced but the state keeps whatever size an earlier lookup
    // stored.
    if (f.hasSize()) {
        state.Largeur_Format_Papier = f.widthMm;
        state.Hauteur_Format_Papier = f.heightMm;
    }
}

void PRINT_Zone_Imprimable(PrintState &state, PrintCanvas *canvas, bool portrait)
{
    if (state.Largeur_Format_Papier == 0 || state.Hauteur_Format_Papier == 0)
        return;
    // Portrait means the table's order, not necessarily the taller way: code 4 stays 431.8 mm wide
    // and 279.4 mm high. In landscape, A4 becomes 297 mm wide and 210 mm high.
    if (portrait) {
        state.Largeur_Papier = state.Largeur_Format_Papier;
        state.Hauteur_Papier = state.Hauteur_Format_Papier;
    } else {
        state.Largeur_Papier = state.Hauteur_Format_Papier;
        state.Hauteur_Papier = state.Largeur_Format_Papier;
    }
    if (canvas) {
        // The orientation is set before the scale is read, so that a canvas whose dimensions
        // follow it reports the turned page.
        canvas->setOrientation(portrait ? PageOrientation::Portrait : PageOrientation::Landscape);
        // The printer reports single-precision lengths.
        state.Largeur_Imprimable = double(float(canvas->scaleWidth()));
        state.Hauteur_Imprimable = double(float(canvas->scaleHeight()));
    } else {
        state.Largeur_Imprimable = state.Largeur_Papier;
        state.Hauteur_Imprimable = state.Hauteur_Papier;
    }
}

} // namespace ombrix::print
