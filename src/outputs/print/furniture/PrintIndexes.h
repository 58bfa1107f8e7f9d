#pragma once
// The two indexes that end a printed board: the category index (one line per level-1 value with
// the page where its group begins) and the names index (one line per cell, under a centred initial
// letter). Each index continues the board's page numbering; each of its pages is submitted to the
// page selection test and, when printed, gets the page header (with the index's heading) and the
// cartouche. Lines: the text at the left margin, a leader line, "p.<page>" in one column at the right.
#include "outputs/print/furniture/PrintFurnitureContext.h"

namespace ombrix::printfurniture {

// The names index, when "Imprimer l'Index des noms" is ticked. `entries`: one per cell laid out,
// "sort key chr(159) printed name chr(159) page", listed in the order of their text. `page` is the
// number of the last page begun and grows by one per index page; `firstPage` is true while no
// printer page was printed in the job.
void PRINT_Index_Noms(PrintFurnitureContext &c, int &page, bool &firstPage, const QStringList &entries);

// The category index, when "Imprimer l'Index des catégories de tri" is ticked, titled "INDEX "
// and the level-1 column. `entries`: "value chr(159) page" in board order.
void PRINT_Index_Categories(PrintFurnitureContext &c, int &page, bool &firstPage, const QStringList &entries);

} // namespace ombrix::printfurniture
