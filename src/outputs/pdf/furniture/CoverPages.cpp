/*
 * Writes the cover page and the comments page by the same steps: leave if there is nothing to
 * write, take a page number, ask whether that page is selected, then draw header, cartouche,
 * fitted text lines and outline entries. The number is taken before the selection is tested, so
 * later pages keep their numbers when one is left out. Both share the Page_Vierge flag: the first
 * page written uses the open page, the next starts a new one.
 */
#include "outputs/pdf/furniture/CoverPages.h"

#include "outputs/pdf/writer/PdfHelpers.h"
#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/furniture/PageHeader.h"
#include "outputs/toolkit/PrintText.h"

namespace ombrix::pdffurniture {

namespace {
// Starts the page of a cover or comments page.
void openPage(FurnitureContext &c, bool &Page_Vierge)
{
    if (Page_Vierge)
        Page_Vierge = false;
    else
        c.pdf->PDFNewPage();
}
} // namespace

void PDF_Page_Garde(FurnitureContext &c, int &Num_Page, bool &Page_Vierge)
{
    const auto &s = *c.s;
    if (s.chkOption[0] != 1)
        return;
    ++Num_Page;
    const bool p = PDF_Page_A_Publier(c, Num_Page);
    if (!p)
        return;
    openPage(c, Page_Vierge);
    ZeltPDF &pdf = *c.pdf;
    double y = c.top;
    PDF_Entete_Page(c, y, QString(), 1, 1, p);
    PDF_PiedPage(c, Num_Page, c.total, p);

    const double PW = c.pageDims.width();
    const double PH = c.pageDims.height();
    pdf.PDFSetTextColor(0);
    PDF_Police_Choisie(pdf, s.cboFontSel, 24, 0);
    // The first line stands one text height above mid-page and the others follow downwards, so the
    // block as a whole is not centred. This replaces the y left by the header.
    y = PH / 2 - pdf.PDFTextHeight();
    const double yb = y - pdf.PDFTextHeight();
    const QStringList lines = textLines(s.txtTitrePageGarde);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        double w = 0;
        // The font fitLine leaves set on the writer is the one measured and written below, so
        // nothing may change it in between.
        fitLine(c, line, 24, PW - c.left - c.right, w);
        // Centred by its width in the font written.
        const double written = line.isEmpty() ? 0 : pdf.PDFGetStringWidth(line);
        pdf.PDFTextOut(line, (PW - written) / 2, y);
        if (i < lines.size() - 1)
            y += pdf.PDFTextHeight();
    }
    pdf.PDFSetBookmark(QStringLiteral("Page de garde"), 0, 0);
    pdf.PDFSetBookmark(QStringLiteral("Titre"), 1, yb);
    pdf.PDFEndPage();
}

void PDF_Page_Commentaires(FurnitureContext &c, int &Num_Page, bool &Page_Vierge)
{
    const auto &s = *c.s;
    const QString Z = print::trimBlanks(s.txtCommentaires);
    if (Z.isEmpty())
        return;
    ++Num_Page;
    const bool p = PDF_Page_A_Publier(c, Num_Page);
    if (!p)
        return;
    openPage(c, Page_Vierge);
    ZeltPDF &pdf = *c.pdf;

    // The lines: blank lines between paragraphs stay.
    QStringList lines = print::splitNonEmpty(Z, QStringLiteral("\r"));
    // Line feeds go after the split: "A\r\n\r\nB" gives "A", "\n" and "\nB", so the middle piece
    // is not empty when split and survives as a blank line.
    for (QString &l : lines)
        l.remove(u'\n');
    // Without a carriage return the loop above has joined all lines into one, so they are split
    // again from Z.
    if (!Z.contains(u'\r')) // lines typed with bare line feeds
        lines = Z.split(u'\n');
    const int n = int(lines.size());
    const int s0 = s.fontPoints(4);

    double y = c.top;
    PDF_Entete_Page(c, y, QString(), 1, 0, p);
    PDF_PiedPage(c, Num_Page, c.total, p);

    const double PW = c.pageDims.width();
    const double PH = c.pageDims.height();
    pdf.PDFSetTextColor(0);
    PDF_Police_Choisie(pdf, s.cboFontSel, s0, 0);
    const double T0 = pdf.PDFTextHeight();
    const double Hb = n * T0;
    // Zones run in rows of three: 0 to 2 top, 3 to 5 middle, then bottom; within a row left,
    // centre, right.
    const int zone = s.picAlign;
    if (zone >= 0 && zone <= 2)
        ; // right below the header
    else if (zone >= 3 && zone <= 5)
        y = (PH - Hb) / 2;
    else
        y = PH - c.bottom - Hb;
    const double yb = y - T0;
    // Moves to the first line's position. With a page height of 842, a bottom margin of 30 and
    // four lines of 12, y starts at 764, the first line is at 776 and the last at 812, exactly on
    // the margin.
    y += T0;
    for (const QString &raw : lines) {
        const QString line = print::trimBlanks(raw);
        double w = 0;
        const int size = fitLine(c, line, s0, PW - c.left - c.right, w);
        double x;
        if (zone == 0 || zone == 3 || zone == 6)
            x = c.left;
        else if (zone == 1 || zone == 4 || zone == 7)
            x = (PW - (line.isEmpty() ? 0 : pdf.PDFGetStringWidth(line))) / 2;
        else
            x = PW - c.right - w;
        PDF_Police_Choisie(pdf, s.cboFontSel, size, 0);
        pdf.PDFTextOut(line, x, y);
        y += pdf.PDFTextHeight();
    }
    pdf.PDFSetBookmark(QStringLiteral("Commentaires"), 0, 0);
    pdf.PDFSetBookmark(QStringLiteral("Commentaires"), 1, yb);
    pdf.PDFEndPage();
}

} // namespace ombrix::pdffurniture
