// RANGEES: a table with one column per person; its rows hold the name, the photo and the shown
// fields, with a header column of captions at the left of every page.
#include "outputs/pdf/layouts/Layouts.h"

#include "outputs/pdf/layouts/TableLayouts.h"

namespace ombrix::pdflayouts {

namespace {

class RangeesJob : public TableJob {
public:
    using TableJob::TableJob;

protected:
    QString procedure() const override { return QStringLiteral("PDF_Export_Modele3"); }
    int planAcross() const override { return Nbr_Personnes_Page; }
    int planDown() const override { return 1; }

    void prepare() override
    {
        Nbr_Personnes_Page = across;
        Largeur_Personne = (W - L - R) / (Nbr_Personnes_Page + 0.5);
        Nbr_Lignes = int(shownFields(s).size()) + 2;
    }

    // The header column at x, moving x past it.
    void PDF_Entete_Lignes_Modele3(double &x, double y)
    {
        const double h = 0.5 * Largeur_Personne;
        pdf->PDFSetTextColor(colourNumber(s.picColor[1]));
        if (published)
            headerBackground(x, y, h, Nbr_Lignes * Hauteur_Ligne);
        const QStringList caps = captions();
        for (int r = 0; r < caps.size(); ++r) {
            double yy = y + r * Hauteur_Ligne;
            if (published)
                writeLabel(caps[r], 10, 2, h, Hauteur_Ligne, x, yy);
        }
        setFrameLines();
        if (published)
            pdf->PDFDrawRectangle(x, y, h, Nbr_Lignes * Hauteur_Ligne);
        x += h;
    }

    void personColumn(int row, const PersonTexts &t)
    {
        const int S = s.fontPoints(1);
        if (published) {
            writeNameBlocks(t, xc, y0, Largeur_Personne, Hauteur_Ligne);
            double yf = y0 + 2 * Hauteur_Ligne;
            for (const QString &field : t.fieldTexts) {
                double yy = yf;
                writeLabel(field, S, 0, Largeur_Personne, Hauteur_Ligne, xc, yy);
                yf += Hauteur_Ligne;
            }
        }
        placePhoto(row, t, xc, y0 + Hauteur_Ligne, Largeur_Personne, Hauteur_Ligne);
        if (published) {
            setFrameLines();
            pdf->PDFDrawRectangle(xc, y0, Largeur_Personne, Nbr_Lignes * Hauteur_Ligne);
        }
        xc += Largeur_Personne;
    }

    void endPage()
    {
        if (published) {
            setFrameLines();
            for (int k = 1; k < Nbr_Lignes; ++k)
                pdf->PDFDrawLine(L, y0 + k * Hauteur_Ligne, xc, y0 + k * Hauteur_Ligne);
        }
        pageBookmarks();
    }

    void placeEntries() override
    {
        // Pages are the page planner's (`plan`: Nbr_Personnes_Page persons a page, a new page at a
        // level-1 change when asked), the rule the printed RANGEES places its columns by. A person
        // missing from the grid keeps an empty column.
        for (int i = 0; i < n; ++i) {
            progress(i, true);
            const OrderedEntry e = OrderedEntry::read(in.entries[i]);
            const QString &cur1 = e.levels[0];
            const int row = personRow(e);
            if (plan.cells[i].startsPage) {
                if (i > 0)
                    endPage();
                startPagePublishing();
                indexCategory(cur1);
                double x = L;
                y0 = T;
                furniture->PDF_Entete_Page(fc, y0, cur1, published);
                furniture->PDF_PiedPage(fc, pageCounter, published);
                Hauteur_Ligne = (H - B - y0) / Nbr_Lignes;
                PDF_Entete_Lignes_Modele3(x, y0);
                xc = x;
            }
            if (row >= 0) {
                const PersonTexts t = textsOf(row, e.valueIndex);
                lstOrdreAlpha.append(nameIndexEntry(t, pageCounter));
                addPageCell(t, cur1, y0, true);
                const int cutBefore = labels.blocksCut;
                personColumn(row, t);
                labelsCut.note(t, row, cutBefore, labels.blocksCut);
            } else {
                xc += Largeur_Personne;
            }
            indexCategory(cur1);

            if (cancelRequested()) {
                cancelled = true;
                endPage();
                return;
            }
            if (i == n - 1) {
                endPage();
                return;
            }
        }
    }

private:
    int Nbr_Personnes_Page = 1;
    double Largeur_Personne = 0;
    int Nbr_Lignes = 2;
    double Hauteur_Ligne = 0;
    double y0 = 0;
    double xc = 0;
};

} // namespace

PdfJobResult PDF_Export_Modele3(const PdfJobInput &in)
{
    RangeesJob job(in);
    return job.run();
}

} // namespace ombrix::pdflayouts
