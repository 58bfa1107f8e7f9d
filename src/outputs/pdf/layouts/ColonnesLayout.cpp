// COLONNES: a table with one row per person ("NOM Prénom", "Photo", then one column per shown
// field), cut into sections at sort breaks, each section opening with a header row.
#include "outputs/pdf/layouts/Layouts.h"

#include "outputs/pdf/layouts/TableLayouts.h"
#include "platform/grid/FlexGrid.h"

namespace ombrix::pdflayouts {

namespace {

class ColonnesJob : public TableJob {
public:
    using TableJob::TableJob;

protected:
    QString procedure() const override { return QStringLiteral("PDF_Export_Modele2"); }
    int planAcross() const override { return 0; }
    int planDown() const override { return down; }

    void prepare() override
    {
        Nbr_Colonnes = int(shownFields(s).size()) + 2;
        Largeur_Colonne = (W - L - R) / Nbr_Colonnes;
    }

    // One header row at y, moving y below it (nothing on a page that is not drawn).
    void PDF_Entete_Colonnes_Modele2(double &y)
    {
        if (!published)
            return;
        pdf->PDFSetTextColor(colourNumber(s.picColor[1]));
        pdf->PDFSetFont(0, 10, 2);
        Hauteur_Entete = pdf->PDFTextHeight() * 1.4;
        headerBackground(L, y, Nbr_Colonnes * Largeur_Colonne, Hauteur_Entete);
        double cx = L;
        for (const QString &caption : captions()) {
            int size = 10;
            pdf->PDFSetFont(0, size, 2);
            double wd = pdf->PDFGetStringWidth(caption);
            // A caption shrinks until it is 2 points narrower than its column, never below 1 point.
            while (wd + 2 >= Largeur_Colonne && size > 1) {
                --size;
                pdf->PDFSetFont(0, size, 2);
                wd = pdf->PDFGetStringWidth(caption);
            }
            pdf->PDFTextOut(caption, cx + (Largeur_Colonne - wd) / 2, y + (10 + pdf->PDFTextHeight()) / 2);
            cx += Largeur_Colonne;
        }
        setFrameLines();
        pdf->PDFDrawRectangle(L, y, Nbr_Colonnes * Largeur_Colonne, Hauteur_Entete);
        y += Hauteur_Entete;
    }

    void columnLines()
    {
        if (!published)
            return;
        setFrameLines();
        for (int i = 1; i < Nbr_Colonnes; ++i)
            pdf->PDFDrawLine(L + i * Largeur_Colonne, sectionTop, L + i * Largeur_Colonne, y);
    }

    void endPage(bool lastEntry)
    {
        pageBookmarks();
        if (!lastEntry && published)
            pdf->PDFEndPage();
    }

    void personRowAt(int row, const OrderedEntry &e, const PersonTexts &t)
    {
        const double yr = y;
        const int S = s.fontPoints(1);
        if (published) {
            writeNameBlocks(t, L, yr, Largeur_Colonne, h);
            double xf = L + 2 * Largeur_Colonne;
            for (const QString &field : t.fieldTexts) {
                double yf = roundEven(yr);
                writeLabel(field, S, 0, Largeur_Colonne, h, xf, yf);
                xf += Largeur_Colonne;
            }
        }
        placePhoto(row, t, L + Largeur_Colonne, yr, Largeur_Colonne, h);
        if (published) {
            setFrameLines();
            pdf->PDFDrawRectangle(L, yr, Nbr_Colonnes * Largeur_Colonne, h);
        }
        Q_UNUSED(e);
        y = yr + h;
    }

    void placeEntries() override
    {
        // Page and line breaks are the page planner's (`plan`, one person a line), the rule the
        // printed COLONNES places its lines by; a sort change within a page opens a new block
        // (a gap, the level-1 band when titles are shown, a header row). A person missing from the
        // grid keeps an empty line.
        const bool lineOnLevel2 = groups2 && s.chkTri[1] == 1;
        const bool frames = s.chkOption[4] == 1;
        OrderedEntry previous;
        for (int i = 0; i < n; ++i) {
            progress(i, true);
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            const QString &cur1 = e.levels[0];
            const QString &cur2 = e.levels[1];
            const int row = personRow(e);
            const print::PlannedCell &place = plan.cells[i];
            const bool change1 = i > 0 && groups1 && !sameLower(previous.levels[0], cur1);
            const bool change2 = i > 0 && lineOnLevel2 && !sameLower(previous.levels[1], cur2);
            if (place.startsPage) {
                if (i > 0) {
                    if (!change1 || frames)
                        columnLines();
                    endPage(false);
                }
                startPagePublishing();
                indexCategory(cur1);
                startPageFurniture(y, cur1, cur2);
                sectionTop = y;
                PDF_Entete_Colonnes_Modele2(y);
                const double t = furniture->PDF_HtTotal_Titres_TRI(fc, i, 1, down, 2);
                h = std::max(H - y - B - t, 10.0) / down;
            } else if (change1 || change2) {
                if (frames)
                    columnLines();
                if (place.sortTitleBefore) {
                    double yb = y + Sv;
                    groupBand(yb, e);
                    y = yb + Sv;
                } else {
                    y += Sv;
                }
                if (lineOnLevel2)
                    level2TitleOnChange(y, cur1, cur2);
                indexCategory(cur1);
                sectionTop = y;
                PDF_Entete_Colonnes_Modele2(y);
            }
            if (row >= 0) {
                const PersonTexts t = textsOf(row, e.valueIndex);
                lstOrdreAlpha.append(nameIndexEntry(t, pageCounter));
                addPageCell(t, cur1, y, true);
                const int cutBefore = labels.blocksCut;
                personRowAt(row, e, t);
                labelsCut.note(t, row, cutBefore, labels.blocksCut);
            } else {
                y += h;
            }
            previous = e;

            if (cancelRequested()) {
                cancelled = true;
                if (frames)
                    columnLines();
                pageBookmarks();
                return;
            }
            if (i == n - 1) {
                indexCategory(cur1);
                columnLines();
                endPage(true);
                return;
            }
            closeGroupBeforeNext(i, cur1, cur2);
        }
    }

private:
    int Nbr_Colonnes = 2;
    double Largeur_Colonne = 0;
    double Hauteur_Entete = 14;
    double h = 10;
    double y = 0;
    double sectionTop = 0;
};

} // namespace

PdfJobResult PDF_Export_Modele2(const PdfJobInput &in)
{
    ColonnesJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
