#pragma once
// Sort-title bands of a printed board: the band above the first cell of a new level-1 or level-2
// value, and the height the bands and the gaps between rows take on a page of cells.
#include "outputs/print/furniture/PrintFurnitureContext.h"

namespace ombrix::printfurniture {

// The band of a sort value at `y`, which moves below it and the vertical gap: the value ("<Non
// classés>" when empty) in font record `fontRecord` (4 level 1, 5 level 2), the level-1 column's
// category picture at its left, a frame when "Encadrer les titres" is ticked. Nothing is done when
// "Afficher les titres de tri" is not ticked; on a page that is not printed (`publish` false) the
// position moves and nothing is drawn. `left` and `right` are the page's margins corrected by the
// printer's offset, `gap` the vertical spacing between cells.
void PRINT_Titre_TRI(PrintFurnitureContext &c, double left, double right, double gap, double &y,
                     const QString &value, int fontRecord, bool publish);

// The height (mm) to keep for bands and row gaps on the page that starts with entry `first` of the
// ordered list. It walks the entries the planner put on that page (`c.plan`), so that it counts
// exactly the line breaks and bands the job draws: a gap per new line (mode 0; mode 2, the table
// layout, has none), a level-1 band with its gap where the planner put one, a level-2 band with
// its gap where "Aller à la ligne au changement de champ" breaks the line, and in mode 2 a gap and a
// table line (font record 1) at each change of value; a band counts the height its value's lines
// take when that is more than the rounded line height; with "Changer de page au changement de
// champ" the change that ends the page counts its gap too. Bands count only while "Afficher les
// titres de tri" is ticked. An error is shown and the height counted so far returned.
double PRINT_HtTotal_Titres_TRI(PrintFurnitureContext &c, int first, int across, int down, double gap, int mode);

// The height of the band of `value` in font record n: its line height ("the_TEXT" + 0.8 mm, to the
// whole mm), or the height the band's own lines take when that is more (a value of several lines,
// lines that are not whole millimetres), or the category picture's height when pictures are shown
// and it is taller.
double bandHeight(PrintFurnitureContext &c, int n, const QString &value);
// The height of one line of font record n.
double recordLineHeight(PrintFurnitureContext &c, int n);

} // namespace ombrix::printfurniture
