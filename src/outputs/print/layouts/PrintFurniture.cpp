#include "outputs/print/layouts/PrintFurniture.h"

#include "outputs/toolkit/PageSelection.h"
#include "outputs/toolkit/PrintText.h"

#include <algorithm>

namespace ombrix::printlayouts {

bool PrintFurnitureContext::published(int page) const
{
    return PRINT_Page_A_Publier(allPages, parity, pageList, page);
}

void PrintFurnitureContext::startSheet(bool &noPageYet) const
{
    // The first printed page uses the sheet already open; a newPage here would leave it blank.
    if (noPageYet)
        noPageYet = false;
    else if (canvas)
        canvas->newPage();
}

void EmptyPrintFurniture::PRINT_Page_Garde(PrintFurnitureContext &c, int &page, bool &)
{
    if (c.s && c.s->chkOption[0] == 1)
        ++page;
}

void EmptyPrintFurniture::PRINT_Page_Commentaires(PrintFurnitureContext &c, int &page, bool &)
{
    if (c.s && !print::trimBlanks(c.s->txtCommentaires).isEmpty())
        ++page;
}

double EmptyPrintFurniture::PRINT_HtTotal_Titres_TRI(PrintFurnitureContext &, int, int, int down, double vspacing,
                                                     int mode)
{
    // Three rows 2 mm apart give 4 mm; max keeps zero rows from going negative.
    return mode == 2 ? 0.0 : std::max(0, down - 1) * vspacing;
}

} // namespace ombrix::printlayouts
