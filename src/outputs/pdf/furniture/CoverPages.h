#pragma once
// The cover page (its title typed in the dialog) and the comments page (its text in one of nine
// zones) of a PDF board, each with the page header, the cartouche and two outline entries.
#include "outputs/pdf/furniture/FurnitureText.h"

namespace ombrix::pdffurniture {

// Writes the cover page when "Créer une page de garde" is ticked: `Num_Page` takes one number (also
// when the page selection leaves the page out). The cover uses the open page while `Page_Vierge`
// is true and a new one otherwise; a written cover ends its page and clears `Page_Vierge`.
void PDF_Page_Garde(FurnitureContext &c, int &Num_Page, bool &Page_Vierge);

// Writes the comments page when the comments text is not blank, in the same way.
void PDF_Page_Commentaires(FurnitureContext &c, int &Num_Page, bool &Page_Vierge);

} // namespace ombrix::pdffurniture
