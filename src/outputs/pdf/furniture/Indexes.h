#pragma once
// The name and category indexes that end a PDF board. Each index page takes the next page number,
// is written only when the page selection keeps it, gets the page header (with the index title as
// its page title) and the cartouche, and one outline entry naming its first and last entry.
#include "outputs/pdf/furniture/FurnitureText.h"

namespace ombrix::pdffurniture {

// The names index ("Créer l'Index des noms"): `entries` holds one entry per person placed on the
// board, "sort key chr(159) display name chr(159) page"; they are listed in the order of their text
// (as a sorted list keeps them), under a heading per initial letter.
void PDF_Index_Noms(FurnitureContext &c, int &Num_Page, const QStringList &entries);

// The category index ("Créer l'Index des catégories de tri"): `entries` holds "value chr(159) page"
// in board order. When its first page is left out by the page selection the whole index is.
void PDF_Index_Categories(FurnitureContext &c, int &Num_Page, const QStringList &entries);

// The order of the names index: by the whole entry text, capitals and accents aside.
using print::sortedNameEntries;

} // namespace ombrix::pdffurniture
