/*
 * Draws the title bands that head the sort groups of a board page, and estimates beforehand how
 * much height such bands and the row gaps use. Both drawing functions place the category image
 * first, since its width shifts the text, then the lines, and frame the band last, once its height
 * is known. The vertical position travels through `Y_Courant`, which each of them moves down for
 * its caller. The estimate walks the ordered entries in pairs and draws nothing, but it changes
 * the current font of the shared PDF to measure text.
 */
#include "outputs/pdf/furniture/SortBands.h"

#include "sort/OrderedPersonList.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PrintText.h"

#include <exception>

namespace ombrix::pdffurniture {

namespace {

// Draws the lines of a band from y0 and returns the bottom of the last line; `lastEmpty` tells
// whether that line was empty.
double drawBandLines(FurnitureContext &c, const QString &text, quint32 colour, double y0, double Wc,
                     bool *lastEmpty = nullptr)
{
    ZeltPDF &pdf = *c.pdf;
    const double PW = c.pageDims.width();
    const QStringList lines = textLines(text);
    double O = y0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        pdf.PDFSetTextColor(colourNumber(colour));
        double w = 0;
        fitLine(c, line, c.s->fontPoints(2), PW - c.left - c.right - Wc, w);
        double x;
        // Position 0 is left, 1 centred, any other right. Centring uses the room the image leaves:
        // with PW 600, margins of 20, Wc 60 and w 100, x is 280, so the text is centred on 330,
        // midway between 80 and 580.
        if (c.s->optPosTitre == 0)
            x = c.left + 1 + Wc;
        else if (c.s->optPosTitre == 1)
            x = (PW - w + c.left - c.right + Wc) / 2;
        else
            x = PW - c.right - w - 1;
        const double th = pdf.PDFTextHeight();
        // The position goes down one text height before drawing, then by 0.2 of it between lines
        // or 0.4 after the last. Two lines of height 10 take 10 + 2 + 10 + 4 = 26.
        O += th;
        pdf.PDFTextOut(line, x, O);
        O += (i == lines.size() - 1 ? 0.4 : 0.2) * th;
        if (lastEmpty)
            *lastEmpty = line.isEmpty();
    }
    return O;
}

// Spans the context's page width between its margins, so a caller framing a narrower or wider page
// passes a context holding that width.
void bandFrame(FurnitureContext &c, double top, double height)
{
    ZeltPDF &pdf = *c.pdf;
    pdf.PDFSetLineColor(colourNumber(c.s->picColor[2]));
    pdf.PDFSetFill(true);
    pdf.PDFSetLineStyle(0);
    pdf.PDFSetDrawMode(0);
    pdf.PDFSetLineWidth(1.0);
    pdf.PDFDrawRectangle(c.left, top, c.pageDims.width() - c.left - c.right, height, QString());
}

// Positions 0, 1 and 2 never form groups; any other number does, negative ones included.
bool dataColumn(int position)
{
    return position != 0 && position != 1 && position != 2;
}

} // namespace

void PDF_Titre_TRI(FurnitureContext &c, double &Y_Courant, const QString &Valeur_Tri, bool Publier)
{
    const auto &s = *c.s;
    if (s.chkTitre[1] != 1 || !Publier)
        return;
    QString T = Valeur_Tri.isEmpty() ? kNonClasses : Valeur_Tri;
    QString S = print::trimBlanks(T);
    // Only the drawn text loses its separators; the image is looked up with the untouched value in
    // T.
    S.replace(print::kSepList, u' ');
    const double top = Y_Courant;
    double Wc = 0, Hc = 0;
    if (s.chkIMAGES_View == 1 && !S.isEmpty()) {
        Hc = categoryImageHeight(s);
        Wc = drawCategoryImage(c, sortColumnTitle(s, 1), T, c.left, top, Hc);
    }
    const double O = drawBandLines(c, S, s.picColor[5], top, Wc);
    // The taller of text and image decides: from top 100, text ending at 128 beside an image 40
    // high gives 140.
    const double bottom = std::max(O, top + Hc);
    const double B = bottom - top;
    if (B != 0 && s.chkTitre[0] == 1)
        bandFrame(c, top, B);
    if (bottom > Y_Courant)
        Y_Courant = bottom;
    Y_Courant += c.vspace;
}

void PDF_Image_Titre_TRI(FurnitureContext &c, double Largeur_Page, double &Y_Courant, const QString &Valeur_Tri,
                         double &Hauteur_Bandeau)
{
    const auto &s = *c.s;
    Hauteur_Bandeau = 0;
    const double top = Y_Courant;
    if (!Valeur_Tri.isEmpty()) {
        // A copy takes the caller's page width, cut to a whole number, so the shared context keeps
        // its own.
        FurnitureContext band = c;
        band.pageDims.setWidth(int(Largeur_Page));
        double Wc = 0, Hc = 0;
        if (s.chkIMAGES_View == 1) {
            Hc = categoryImageHeight(s);
            Wc = drawCategoryImage(band, sortColumnTitle(s, 0), Valeur_Tri, band.left, top, Hc);
        }
        bool lastEmpty = false;
        const double O = drawBandLines(band, Valeur_Tri, s.picColor[4], top, Wc, &lastEmpty);
        const double bottom = std::max(O, top + Hc);
        Hauteur_Bandeau = bottom - top;
        if (Hauteur_Bandeau != 0 && !lastEmpty && s.chkTitre[0] == 1)
            bandFrame(band, top, Hauteur_Bandeau);
    }
    Y_Courant = top + Hauteur_Bandeau;
}

double PDF_HtTotal_Titres_TRI(FurnitureContext &c, int Index_Premier, int Cases_Par_Ligne, int Lignes_Par_Page,
                              double Espacement, int Modele)
{
    // Declared outside the try so that the height counted before an exception can still be
    // returned.
    double total = 0;
    try {
        const auto &s = *c.s;
        ZeltPDF &pdf = *c.pdf;
        const int L1 = s.cboTri[0], L2 = s.cboTri[1];
        const int N1 = s.chkTri[0], N2 = s.chkTri[1];
        const bool titles = s.chkTitre[1] == 1;
        const qsizetype last = c.entries.size() - 1;
        qsizetype i = Index_Premier;
        int row = 1, cell = 0;

        // Height of a one-line title, 1.4 text heights as `drawBandLines` advances for it, or of
        // the image if taller. The font is set first because `headerRow` leaves another one
        // current.
        auto bandHeight = [&] {
            PDF_Police_Choisie(pdf, s.cboFontSel, s.fontPoints(2), 0);
            const double t = 1.4 * pdf.PDFTextHeight();
            const double hc = categoryImageHeight(s);
            return s.chkIMAGES_View == 1 && hc > t ? hc : t;
        };
        auto headerRow = [&] {
            pdf.PDFSetFont(0, 10, 2);
            return 1.4 * pdf.PDFTextHeight();
        };
        auto value = [&](const QStringList &levels, int level, int position) {
            return dataColumn(position) ? levels.value(level) : QString();
        };

        if (i < 0 || i > last)
            return 0;
        for (;;) {
            if (row >= Lignes_Par_Page)
                break;
            // A full row wraps here. With 3 cells, 3 rows, a gap of 10 and a long ungrouped list,
            // two wraps give 20 before the count stops.
            if (cell >= Cases_Par_Ligne) {
                cell = 0;
                ++row;
                if (Modele != 2)
                    total += Espacement;
                if (row >= Lignes_Par_Page)
                    break;
            }
            ++cell;
            const QStringList pi = OrderedEntry::read(c.entries.at(i)).levels;
            const QString P1 = value(pi, 0, L1), P2 = value(pi, 1, L2);
            if (i >= last)
                break;
            const QStringList qi = OrderedEntry::read(c.entries.at(i + 1)).levels;
            const QString Q1 = value(qi, 0, L1), Q2 = value(qi, 1, L2);
            bool change1 = false;
            // Groups are compared without regard to case, so "Paris" and "PARIS" stay together.
            if (dataColumn(L1) && Q1.toLower() != P1.toLower()) {
                change1 = true;
                total += Espacement;
                if (Modele == 2)
                    total += headerRow();
                if (N1 != 0)
                    break;
                ++row;
                if (titles)
                    total += bandHeight() + Espacement;
                // The new group starts a fresh row; a leftover full cell count would charge a
                // second row and gap at the next pass.
                cell = 0;
            }
            // A level-1 change also opens a level-2 band, even when the level-2 value is the same.
            // `change1` keeps the gap and row from counting twice: outside the table layout, with
            // a gap of 10 and bands of 24, both levels add 10 + 34 + 34 = 78.
            if (N2 == 1 && dataColumn(L2)
                && (Q1.toLower() != P1.toLower() || Q2.toLower() != P2.toLower())) {
                if (!change1) {
                    total += Espacement;
                    if (Modele == 2)
                        total += headerRow();
                    ++row;
                }
                if (titles)
                    total += bandHeight() + Espacement;
                cell = 0;
            }
            ++i;
            if (i >= last)
                break;
        }
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("Erreur dans la procédure PDF_HtTotal_Titres_TRI."), vbCritical);
    }
    return total;
}

} // namespace ombrix::pdffurniture
