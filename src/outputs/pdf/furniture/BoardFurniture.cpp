/*
 * Connects the export job's furniture interface to the drawing functions of this namespace. Values
 * the interface does not pass, such as the page total, the page width and the vertical spacing,
 * are taken from the context. Each call names the namespace because the member hides the function
 * of the same name; without it, calls with identical arguments would call themselves endlessly.
 */
#include "outputs/pdf/furniture/BoardFurniture.h"

#include "outputs/pdf/furniture/CoverPages.h"
#include "outputs/pdf/furniture/Indexes.h"
#include "outputs/pdf/furniture/PageHeader.h"
#include "outputs/pdf/furniture/SortBands.h"

namespace ombrix::pdffurniture {

void BoardFurniture::PDF_Page_Garde(Context &c, int &pageCounter, bool &firstPage)
{
    pdffurniture::PDF_Page_Garde(c, pageCounter, firstPage);
}

void BoardFurniture::PDF_Page_Commentaires(Context &c, int &pageCounter, bool &firstPage)
{
    pdffurniture::PDF_Page_Commentaires(c, pageCounter, firstPage);
}

void BoardFurniture::PDF_Entete_Page(Context &c, double &y, const QString &level1, bool published)
{
    // The cover page passes 1, 1 in place of these zeros, and the comments page 1, 0.
    pdffurniture::PDF_Entete_Page(c, y, level1, 0, 0, published);
}

void BoardFurniture::PDF_PiedPage(Context &c, int page, bool published)
{
    pdffurniture::PDF_PiedPage(c, page, c.total, published);
}

void BoardFurniture::PDF_Titre_TRI(Context &c, double &y, const QString &value, bool published)
{
    pdffurniture::PDF_Titre_TRI(c, y, value, published);
}

void BoardFurniture::PDF_Image_Titre_TRI(Context &c, double &y, const QStringList &levels, double &bandHeight)
{
    // Only the first level selects the image; an empty list gives an empty value instead of an
    // invalid access.
    pdffurniture::PDF_Image_Titre_TRI(c, c.pageDims.width(), y, levels.value(0), bandHeight);
}

double BoardFurniture::PDF_HtTotal_Titres_TRI(Context &c, int first, int across, int down, int mode)
{
    return pdffurniture::PDF_HtTotal_Titres_TRI(c, first, across, down, c.vspace, mode);
}

void BoardFurniture::PDF_Index_Categories(Context &c, int &pageCounter, const QStringList &index)
{
    pdffurniture::PDF_Index_Categories(c, pageCounter, index);
}

void BoardFurniture::PDF_Index_Noms(Context &c, int &pageCounter, const QStringList &names)
{
    pdffurniture::PDF_Index_Noms(c, pageCounter, names);
}

} // namespace ombrix::pdffurniture
