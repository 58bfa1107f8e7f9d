#pragma once
// The header of a PDF board page (logo and address block, title picture, category image, title
// text, page title, frame), the edition cartouche in the top right corner and the page selection.
//
// Every routine reads the settings snapshot, the board document, the page size and the margins of
// the running job through its FurnitureContext; the measuring font is the context's `fontName`.
#include "outputs/pdf/furniture/FurnitureText.h"

namespace ombrix::pdffurniture {

// Whether page `Num_Page` of the document is written under the dialog's page selection.
bool PDF_Page_A_Publier(const FurnitureContext &c, int Num_Page);

// The company block at the top left: the logo, then the address lines right of it. The block is
// drawn on the cover page when a cover is made and `chkLogo(0)` is ticked, on other pages when
// `chkLogo(1)` is. `Largeur_Reservee` receives the room the block takes at the left (unchanged when
// the block is not drawn); the bottoms receive kUnset when there is no logo or no address.
void PDF_Entete_Logo_Adresse(FurnitureContext &c, double &Largeur_Reservee, double &Bas_Logo, double &Bas_Adresse,
                             int Page_Garde);

// Draws the header of a written page and moves `Bas_Entete` (set by the caller to the top margin)
// below it. `Page_Annexe` is 1 on index, cover and comments pages, `Page_Garde` 1 on the cover page.
// Nothing is drawn and `Bas_Entete` is kept when `Publier` is false.
void PDF_Entete_Page(FurnitureContext &c, double &Bas_Entete, const QString &Titre_Page, int Page_Annexe,
                     int Page_Garde, bool Publier);

// The edition cartouche of a written page: up to five lines ending 20 points from the right edge,
// from 14.175 points below the top edge. `Nbr_Pages` is the planned page total.
void PDF_PiedPage(FurnitureContext &c, int Num_Page, int Nbr_Pages, bool Publier);

} // namespace ombrix::pdffurniture
