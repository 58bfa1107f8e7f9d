#pragma once
// The cover page (page header of a cover, the cover title centred from 24 points) and the comments
// page (page header, the comments in one of nine zones) of a printed board. Each takes the next
// page number and is submitted to the page selection test.
#include "outputs/print/furniture/PrintFurnitureContext.h"

namespace ombrix::printfurniture {

// The cover page, when "Imprimer une page de garde" is ticked. `page` grows by one (also when the
// page selection leaves it out); a printed cover uses the printer's current sheet and clears
// `firstPage`.
void PRINT_Page_Garde(PrintFurnitureContext &c, int &page, bool &firstPage);

// The comments page, when the comments text is not blank (the page plan counts it so). It uses
// the printer's current sheet while `firstPage` is true, else starts a new one.
void PRINT_Page_Commentaires(PrintFurnitureContext &c, int &page, bool &firstPage);

} // namespace ombrix::printfurniture
