#pragma once
// Sort-title bands of a PDF board: the band of a level-2 group, the band of a level-1 group that
// starts inside a page, and the height the bands and row gaps will take on a page.
#include "outputs/pdf/furniture/FurnitureText.h"

namespace ombrix::pdffurniture {

// The band of the level-2 group `Valeur_Tri` from `Y_Courant`, which moves below the band and the
// row gap. Nothing is drawn when the sort titles are hidden or the page is not written.
void PDF_Titre_TRI(FurnitureContext &c, double &Y_Courant, const QString &Valeur_Tri, bool Publier);

// The band of the level-1 group `Valeur_Tri` from `Y_Courant`, which moves to the band's bottom
// (no gap); `Hauteur_Bandeau` receives the band's height, 0 for an empty value.
void PDF_Image_Titre_TRI(FurnitureContext &c, double Largeur_Page, double &Y_Courant, const QString &Valeur_Tri,
                         double &Hauteur_Bandeau);

// The height that the bands and the gaps between rows will take on the page whose first person
// is entry `Index_Premier` of the ordered list (`c.entries`). `Modele` 2 is the table layout, whose
// rows have no gap between them and whose groups each start with a header row. An error is shown
// and the height counted so far is returned.
double PDF_HtTotal_Titres_TRI(FurnitureContext &c, int Index_Premier, int Cases_Par_Ligne, int Lignes_Par_Page,
                              double Espacement, int Modele);

} // namespace ombrix::pdffurniture
