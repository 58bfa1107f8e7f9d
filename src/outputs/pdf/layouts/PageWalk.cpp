// The steps that the layouts walking the persons by the page plan (the cells of PORTRAIT and
// PAYSAGE, the rows of COLONNES) share: a page's furniture, the sort-group bands and titles, the
// category index, and the frames' pen.
#include "outputs/pdf/layouts/ExportJob.h"

namespace ombrix::pdflayouts {

void ExportJob::setFrameLines()
{
    pdf->PDFSetLineColor(colourNumber(s.picColor[2]));
    pdf->PDFSetFill(true);
    pdf->PDFSetLineStyle(0);
    pdf->PDFSetDrawMode(0);
    pdf->PDFSetLineWidth(1);
}

void ExportJob::startPageFurniture(double &y, const QString &level1, const QString &level2)
{
    y = T;
    furniture->PDF_Entete_Page(fc, y, level1, published);
    furniture->PDF_PiedPage(fc, pageCounter, published);
    if (s.chkTri[1] == 1) {
        if (groups2)
            furniture->PDF_Titre_TRI(fc, y, level2, published);
        lastLevel2 = level2;
    }
}

void ExportJob::groupBand(double &y, const OrderedEntry &e)
{
    if (published) {
        double band = 0;
        furniture->PDF_Image_Titre_TRI(fc, y, e.levels, band);
    }
}

void ExportJob::level2TitleOnChange(double &y, const QString &level1, const QString &level2)
{
    if (level2 != lastLevel2 || level1 != lastLevel1) {
        furniture->PDF_Titre_TRI(fc, y, level2, published);
        lastLevel2 = level2;
    }
}

void ExportJob::closeLastGroup(const QString &level1, const QString &level2)
{
    indexCategory(level1);
    if (level2 != lastLevel2 && s.chkTri[1] == 1)
        lastLevel2 = level2;
}

void ExportJob::closeGroupBeforeNext(int i, const QString &level1, const QString &level2)
{
    const OrderedEntry next = OrderedEntry::read(in.entries[i + 1]);
    if (groups1 && !sameLower(next.levels[0], level1))
        closeLastGroup(level1, level2);
}

} // namespace ombrix::pdflayouts
