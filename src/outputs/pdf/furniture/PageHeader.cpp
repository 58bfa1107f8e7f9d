/*
 * Builds the top of a page downwards, each step narrowing or moving the room left for the next.
 * The logo and address reserve width at the left, the cartouche is measured to reserve width at
 * the right, then the title picture, category image, title, page title and frame are placed
 * between them. One working record carries these widths and bottoms, so the order of the steps
 * matters. The cartouche itself is drawn by a separate call, which must use the same font size and
 * right gap as the measuring step.
 */
#include "outputs/pdf/furniture/PageHeader.h"

#include "outputs/toolkit/PageSelection.h"
#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/toolkit/PrintText.h"

#include <algorithm>

namespace ombrix::pdffurniture {

namespace {
constexpr double kTopGap = 14.175;     // 5 mm: the block's distance from the top edge and its right gap
constexpr double kLogoBase = 141.75;   // 50 mm: the logo's base width

// The working values of one header.
struct Header {
    double R = 0;                // room taken at the left by the logo and address block
    // kUnset marks something not drawn. It is compared with real positions and passed to std::max,
    // so it must stay lower than all of them.
    double logoBottom = kUnset;
    double addressBottom = kUnset;
    bool logo = false;
    double H = 0;                // height kept for the cartouche
    double G = 0;                // how far the cartouche reaches into the text area at the right
    double J = kUnset;           // bottom of the title picture
    double Wc = 0, Hc = 0;       // category image
    double L = kUnset;           // top of the title lines
    double O = kUnset;           // running baseline and bottom of the title lines

    // Below the logo (or below the address when there is no logo) the lines use the full width.
    void leftRoom(double y)
    {
        // With a logo bottom of 98, a line starting at 90 keeps its indent and one starting at 100
        // gets the full width.
        if (logo && y > logoBottom)
            R = 0;
        if (!logo && y > addressBottom)
            R = 0;
    }
};

// Draws a block of lines from O in a colour and a size, fitted to the room left beside the logo,
// the category image and the cartouche, placed by the title position.
void drawTitleLines(FurnitureContext &c, Header &h, const QString &text, quint32 colour, int size)
{
    ZeltPDF &pdf = *c.pdf;
    const double PW = c.pageDims.width();
    const QStringList lines = textLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        pdf.PDFSetTextColor(colourNumber(colour));
        // R, Wc and G are taken off the text area, so a long line is fitted to what lies between
        // the logo, the image and the cartouche.
        const double room = PW - c.left - c.right - h.R - h.Wc - h.G;
        double w = 0;
        fitLine(c, line, size, room, w);
        double x;
        if (c.s->optPosTitre == 0)
            x = h.R + c.left + 1 + h.Wc;
        else if (c.s->optPosTitre == 1)
            x = (PW - w + c.left + h.R - c.right - h.G + h.Wc) / 2;
        else
            x = PW - c.right - h.G - w - 1;
        const double th = pdf.PDFTextHeight();
        h.O += th;
        pdf.PDFTextOut(line, x, h.O);
        // O is moved to the baseline before drawing, then past a gap that is larger after the last
        // line. Two lines of height 20 starting from 100 have baselines 120 and 144 and leave O at
        // 152.
        h.O += (i == lines.size() - 1 ? 0.4 : 0.2) * th;
    }
}

// The page title text of the header.
QString pageTitleText(const FurnitureContext &c, const QString &T, int Page_Annexe)
{
    const auto &s = *c.s;
    QString S;
    // Annex pages take their title whatever the title option says; board pages need the option
    // ticked, and format 5 also needs the first sort box.
    if (!T.isEmpty() && Page_Annexe == 1)
        S = T;
    else if (!T.isEmpty() && s.chkTitre[1] == 1 && Page_Annexe == 0 && !(s.optFormat == 5 && s.chkTri[0] != 1))
        S = T;
    if (!S.isEmpty()) {
        S = print::trimBlanks(S);
        S.replace(print::kSepList, u' ');
    }
    return S;
}
} // namespace

bool PDF_Page_A_Publier(const FurnitureContext &c, int Num_Page)
{
    return PRINT_Page_A_Publier(c.allPages, c.parity, c.pageList, Num_Page);
}

void PDF_Entete_Logo_Adresse(FurnitureContext &c, double &Largeur_Reservee, double &Bas_Logo, double &Bas_Adresse,
                             int Page_Garde)
{
    const auto &s = *c.s;
    ZeltPDF &pdf = *c.pdf;
    Bas_Logo = kUnset;
    Bas_Adresse = kUnset;
    const QString A = print::trimBlanks(s.txtAdresse);
    const bool shown = (Page_Garde == 1 && s.chkOption[0] == 1 && s.chkLogo[0] == 1)
                       || (Page_Garde == 0 && s.chkLogo[1] == 1);
    if (!shown)
        return;
    const double PW = c.pageDims.width();
    const double PH = c.pageDims.height();
    const double ratio = pictureRatio(s.Chemin_Logo); // width / height
    if (ratio > 0) {
        const int r = s.logoScale();
        // The scale is a percentage added to the base: 0 gives 141.75 points, -50 gives 70.875.
        // The height is then capped at a tenth of the page, and the width follows to keep the
        // proportions: on a page 842 high, a square logo at scale 0 becomes 84.2 by 84.2.
        double w = (r / 100.0 + 1) * kLogoBase;
        double h = w / ratio;
        if (h > PH / 10) {
            h = PH / 10;
            w = h * ratio;
        }
        Bas_Logo = kTopGap;
        Largeur_Reservee = w + kTopGap;
        pdf.PDFImage(s.Chemin_Logo, c.left, kTopGap, w, h, QString());
        Bas_Logo = kTopGap + h;
    }
    if (!A.isEmpty()) {
        Bas_Adresse = kTopGap;
        double M = 0;
        for (const QString &line : textLines(s.txtAdresse)) {
            pdf.PDFSetTextColor(colourNumber(s.picColor[3]));
            double width = 0;
            // Largeur_Reservee already holds the logo's width here, or the caller's value when
            // there is no logo, so the caller must pass it in as 0.
            fitLine(c, line, s.fontPoints(3), PW - c.left - c.right - Largeur_Reservee, width);
            if (!line.isEmpty())
                M = width;
            const double th = pdf.PDFTextHeight();
            // Half the line pitch goes before the baseline and half after it, giving 1.2 text
            // heights per line.
            Bas_Adresse += 0.6 * th;
            pdf.PDFTextOut(line, c.left + Largeur_Reservee + 1, Bas_Adresse);
            Bas_Adresse += 0.6 * th;
        }
        Largeur_Reservee += M + kTopGap;
    }
}

void PDF_Entete_Page(FurnitureContext &c, double &Bas_Entete, const QString &Titre_Page, int Page_Annexe,
                     int Page_Garde, bool Publier)
{
    if (!Publier)
        return;
    const auto &s = *c.s;
    ZeltPDF &pdf = *c.pdf;
    const double PW = c.pageDims.width();
    const double PH = c.pageDims.height();

    QString T = Titre_Page;
    if (T.isEmpty() && Page_Annexe == 0 && Page_Garde == 0)
        T = kNonClasses;

    Header h;
    PDF_Entete_Logo_Adresse(c, h.R, h.logoBottom, h.addressBottom, Page_Garde);
    h.logo = pictureRatio(s.Chemin_Logo) > 0;

    // Room of the cartouche, measured on the lines that the cartouche will draw.
    if (s.chkCartouche[0] == 1) {
        double M = 0;
        for (const QString &line : cartoucheLines(s, 0, 0, true)) {
            // Set for PDFTextHeight below, so that H adds up the same line pitch as PDF_PiedPage
            // uses.
            PDF_Police_Choisie(pdf, s.cboFontSel, 6, 0);
            M = std::max(M, measure(pdf, line, QStringLiteral("arial"), 6));
            h.H += 1.25 * pdf.PDFTextHeight();
        }
        // The cartouche ends 20 points from the page edge, so only what exceeds the right margin
        // is lost to the text: M 100 with a margin of 30 gives 90, while M 5 gives 0.
        h.G = M + 20 > c.right ? M + 20 - c.right : 0;
    }

    const double titleRatio = pictureRatio(s.picTitre);
    if (titleRatio > 0) {
        const int r = s.titleScale();
        double w = (PW / 2) * (r / 100.0 + 1);
        double ht = w / titleRatio;
        const double room = PW - h.R - c.left - c.right;
        if (room < w) {
            // Without the minimum of 1, a wide logo block could leave a zero or negative width.
            // When the width does fit, the height is capped instead: 297.5 by 148.75 on a page 842
            // high becomes 168.4 by 84.2.
            w = std::max(room, 1.0);
            ht = w / titleRatio;
        } else if (ht > PH / 10) {
            ht = PH / 10;
            w = ht * titleRatio;
        }
        h.J = c.top;
        h.leftRoom(h.J);
        double x;
        if (s.optPosTitre == 0)
            x = h.R + c.left + 1;
        else if (s.optPosTitre == 1)
            x = (PW - w + c.left + h.R - c.right) / 2;
        else
            x = PW - c.right - w - 1;
        pdf.PDFImage(s.picTitre, x, h.J, w, ht, QString());
        h.J += ht;
    }

    QString S = pageTitleText(c, T, Page_Annexe);
    if (s.chkIMAGES_View == 1 && !S.isEmpty() && Page_Annexe == 0) {
        h.Hc = categoryImageHeight(s);
        h.L = std::max(c.top, h.J);
        h.leftRoom(h.L);
        // Starting below the cartouche, the content can use the full width at the right again.
        if (h.L > h.H)
            h.G = 0;
        // T is passed as received, whereas S has been trimmed and had its separators replaced by
        // spaces.
        h.Wc = drawCategoryImage(c, sortColumnTitle(s, 0), T, c.left + h.R, h.L, h.Hc);
    }

    const QString X = print::trimBlanks(s.txtTitre);
    // Cleared after the image step, so that L tells later whether the title was drawn.
    h.L = kUnset;
    h.O = kUnset;
    double B = 0;
    if (!X.isEmpty()) {
        h.L = std::max(c.top, h.J);
        h.leftRoom(h.L);
        if (h.L > h.H)
            h.G = 0;
        h.O = h.L;
        drawTitleLines(c, h, X, s.picColor[0], s.fontPoints(0));
        B = h.O - h.L;
    }

    const int p1 = s.cboTri[0];
    if (!S.isEmpty() && (Page_Garde == 1 || (p1 != 0 && p1 != 1 && p1 != 2))) {
        if (h.O < c.top)
            h.O = c.top;
        if (h.J > h.O)
            h.O = h.J;
        // Under a title set beside the logo, R is kept even below the logo: the frame starts at
        // the title's top and would otherwise run across the logo.
        if (X.isEmpty() && h.logo && h.O > h.logoBottom)
            h.R = 0;
        if (!h.logo && h.O > h.addressBottom)
            h.R = 0;
        // Without a title the frame starts at the page title; with one, L stays at the title's top
        // and the frame holds both.
        if (h.L == kUnset)
            h.L = h.O;
        if (h.L > h.H)
            h.G = 0;
        drawTitleLines(c, h, S, s.picColor[4], s.fontPoints(2));
        // Stretches the block to hold a category image taller than its text: L 40, Hc 60 and O 70
        // give O 100 and a frame 60 high.
        if (h.L + h.Hc > h.O)
            h.O = h.L + h.Hc;
        B = h.O - h.L;
    }

    if (B != 0 && s.chkTitre[0] == 1) {
        pdf.PDFSetLineColor(colourNumber(s.picColor[2]));
        pdf.PDFSetFill(true);
        pdf.PDFSetLineStyle(0);
        pdf.PDFSetDrawMode(0);
        pdf.PDFSetLineWidth(1.0);
        pdf.PDFDrawRectangle(c.left + h.R, h.L, PW - c.left - c.right - h.R - h.G, B, QString());
    }

    // Takes the lowest of all parts; unset ones drop out, and the caller's value is never reduced.
    Bas_Entete = std::max({Bas_Entete, c.top, h.logoBottom, h.H, h.addressBottom, h.O, h.J});
    if (titleRatio > 0 || !S.isEmpty() || !X.isEmpty())
        Bas_Entete += c.vspace;
}

void PDF_PiedPage(FurnitureContext &c, int Num_Page, int Nbr_Pages, bool Publier)
{
    const auto &s = *c.s;
    if (s.chkCartouche[0] != 1 || !Publier)
        return;
    ZeltPDF &pdf = *c.pdf;
    double y = kTopGap;
    for (const QString &line : cartoucheLines(s, Num_Page, Nbr_Pages, false)) {
        pdf.PDFSetTextColor(0);
        PDF_Police_Choisie(pdf, s.cboFontSel, 6, 0);
        const double width = measure(pdf, line, QStringLiteral("arial"), 6);
        // Each line is placed from its own width, which aligns their right ends.
        pdf.PDFTextOut(line, pdf.PDFGetPageWidth() - 20 - width, y);
        y += 1.25 * pdf.PDFTextHeight();
    }
}

} // namespace ombrix::pdffurniture
