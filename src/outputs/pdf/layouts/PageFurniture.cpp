/*
 * The page-choice test, and the page start shared by front and end pages.
 */
#include "outputs/pdf/layouts/PageFurniture.h"

#include "outputs/toolkit/PageSelection.h"
#include "outputs/pdf/writer/ZeltPDF.h"

namespace ombrix::pdflayouts {

bool FurnitureContext::published(int page) const
{
    return PDF_Page_Publiee(pageList, page, allPages, parity);
}

void openFurniturePage(FurnitureContext &c, bool &firstPage)
{
    // Clearing the flag here makes later calls add a page.
    if (firstPage)
        firstPage = false;
    else
        c.pdf->PDFNewPage();
}

} // namespace ombrix::pdflayouts
